#include "standins/LocalGameServices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/threads/RemoteWorker.h"
#include "standins/ServiceConditions.h"

namespace ravelmoor {

namespace {

// One line per score: the whole number, a space, the tag.
std::vector<LeaderboardScore> ReadScores(const std::filesystem::path& file) {
  std::vector<LeaderboardScore> scores;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    LeaderboardScore entry;
    if (fields >> entry.score >> entry.tag && entry.score >= 0) scores.push_back(std::move(entry));
  }
  return scores;
}

bool WriteScores(const std::filesystem::path& file, const std::vector<LeaderboardScore>& scores) {
  const std::filesystem::path partial = file.string() + ".part";
  {
    std::ofstream out(partial, std::ios::trunc);
    for (const LeaderboardScore& entry : scores) out << entry.score << ' ' << entry.tag << '\n';
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, file, error);
  return !error;
}

bool SafeName(const std::string& name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

}  // namespace

LocalGameServices::LocalGameServices(RemoteWorker& worker, ServiceConditions& conditions,
                                     std::filesystem::path dataFolder)
    : worker_(worker), conditions_(conditions), dataFolder_(std::move(dataFolder)) {}

std::filesystem::path LocalGameServices::LeaderboardFile(const std::string& leaderboardId) const {
  if (dataFolder_.empty() || !SafeName(leaderboardId)) return {};
  return dataFolder_ / ("leaderboard-" + leaderboardId + ".txt");
}

void LocalGameServices::Authenticate(std::function<void(SignInStatus)> done) {
  const ServiceConditions::Answer answer = conditions_.Draw(0.4, 1.2);
  SignInStatus status = answer.ok ? SignInStatus::Success : SignInStatus::InternalError;
  if (!answer.ok && conditions_.Mode() == ServicesMode::Flaky && conditions_.GetRandom().Range(0, 2) == 0) {
    status = SignInStatus::Canceled;
  }
  if (!activated_) status = SignInStatus::InternalError;
  if (scriptedSignIn_) status = *std::exchange(scriptedSignIn_, std::nullopt);
  signedIn_ = status == SignInStatus::Success;
  worker_.Post(answer.delay, [done = std::move(done), status] { done(status); });
}

void LocalGameServices::RequestServerSideAccess(bool, std::function<void(std::string)> done) {
  // A fresh code every time: 32 hexadecimal digits.
  std::string code = "4/";
  for (int i = 0; i < 4; ++i) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(conditions_.GetRandom().NextUint32()));
    code += digits;
  }
  worker_.Post(conditions_.Draw(0.1, 0.3).delay, [done = std::move(done), code = std::move(code)] { done(code); });
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, const std::string& tag,
                                    std::function<void(bool)> done) {
  if (conditions_.Replaying()) return;
  const ServiceConditions::Answer answer = conditions_.Draw(0.2, 0.6);
  const std::filesystem::path file = LeaderboardFile(leaderboardId);
  const bool accepted = answer.ok && signedIn_ && !file.empty() && score >= 0 && SafeName(tag);
  worker_.Post(answer.delay, [done = std::move(done), file, accepted, entry = LeaderboardScore{score, tag}] {
    bool ok = false;
    if (accepted) {
      std::vector<LeaderboardScore> scores = ReadScores(file);
      scores.push_back(entry);
      std::stable_sort(scores.begin(), scores.end(),
                       [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.score > b.score; });
      if (scores.size() > kScoresKept) scores.resize(kScoresKept);
      ok = WriteScores(file, scores);
    }
    if (done) done(ok);
  });
}

void LocalGameServices::LoadScores(const std::string& leaderboardId,
                                   std::function<void(bool, std::vector<LeaderboardScore>)> done) {
  const ServiceConditions::Answer answer = conditions_.Draw(0.2, 0.5);
  const std::filesystem::path file = LeaderboardFile(leaderboardId);
  const bool reachable = answer.ok && signedIn_ && !file.empty();
  worker_.Post(answer.delay, [done = std::move(done), file, reachable] {
    if (!reachable) {
      done(false, {});
      return;
    }
    done(true, ReadScores(file));
  });
}

}  // namespace ravelmoor
