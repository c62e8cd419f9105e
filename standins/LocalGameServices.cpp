/*
 * Plays sign-in and leaderboards on top of small text files. Each request draws its delay on the
 * calling thread, settles there whatever depends on the sign-in state, and posts a task carrying
 * copies of what it needs. Authenticate sets signedIn_, which ReportScore and LoadScores both
 * require. Posting a score reads the whole file, adds the entry, sorts, trims and replaces the
 * file; as file work stays on the services' thread, two such updates do not overlap.
 */
#include "standins/LocalGameServices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <utility>

#include "platform/Log.h"
#include "platform/host/DataFile.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/threads/RemoteWorker.h"
#include "standins/ServiceConditions.h"

namespace ravelmoor {

namespace {

// Ten short lines; a file past this is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

// One line per score: the whole number, a space, the tag. A missing file holds none.
std::optional<std::vector<LeaderboardScore>> ReadScores(const std::filesystem::path& file, std::string& error) {
  DataFile::ReadResult read = DataFile::Read(file, kMaxFileBytes);
  std::vector<LeaderboardScore> scores;
  if (read.missing) return scores;
  if (!read.ok) {
    error = read.error;
    return std::nullopt;
  }
  std::istringstream in(std::string(read.bytes.begin(), read.bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    LeaderboardScore entry;
    // A line that does not parse or has a negative score is skipped without an error: "120 ann" is
    // kept, "-5 ann" and "ann" are not. It is also gone from the file after the next accepted
    // post, which writes back only what was read here.
    if (fields >> entry.score >> entry.tag && entry.score >= 0) scores.push_back(std::move(entry));
  }
  return scores;
}

// Returns the problem, or an empty string on success, which is how ReportScore tells that the
// score was kept.
std::string WriteScores(const std::filesystem::path& file, const std::vector<LeaderboardScore>& scores) {
  std::ostringstream out;
  for (const LeaderboardScore& entry : scores) out << entry.score << ' ' << entry.tag << '\n';
  return DataFile::Replace(file, out.str(), ".part", "leaderboard");
}

// Used for leaderboard ids and tags alike. Allowing no dots or slashes keeps an id inside the data
// folder, and allowing no spaces keeps a tag whole when ReadScores splits the line at white space:
// "a b" would come back as "a".
bool SafeName(const std::string& name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

}  // namespace

LocalGameServices::LocalGameServices(RemoteWorker& worker, MainThreadQueue& mainThread, Log& log,
                                     ServiceConditions& conditions, std::filesystem::path dataFolder)
    : worker_(worker),
      mainThread_(mainThread),
      log_(log),
      conditions_(conditions),
      dataFolder_(std::move(dataFolder)) {}

void LocalGameServices::ReportFileProblem(MainThreadQueue& mainThread, Log& log, std::string problem) {
  // Read and write problems share one fixed key, so whichever comes first is the one logged.
  mainThread.Post(
      [&log, problem = std::move(problem)] { log.ErrorOnce("leaderboard file", "leaderboard: " + problem); });
}

std::filesystem::path LocalGameServices::LeaderboardFile(const std::string& leaderboardId) const {
  // An empty path stands for "no such leaderboard"; both callers test for it and fail the request.
  if (dataFolder_.empty() || !SafeName(leaderboardId)) return {};
  return dataFolder_ / ("leaderboard-" + leaderboardId + ".txt");
}

void LocalGameServices::Authenticate(std::function<void(SignInStatus)> done) {
  const ServiceConditions::Answer answer = conditions_.Draw(0.4, 1.2);
  SignInStatus status = answer.ok ? SignInStatus::Success : SignInStatus::InternalError;
  // The second draw is made only for a failed flaky sign-in. It turns half of those failures into
  // cancellations, about one flaky sign-in in six.
  if (!answer.ok && conditions_.Mode() == ServicesMode::Flaky && conditions_.GetRandom().Range(0, 2) == 0) {
    status = SignInStatus::Canceled;
  }
  if (!activated_) status = SignInStatus::InternalError;
  // Comes last so that a scripted status overrides both the draw and a missing Activate. The
  // exchange empties it, so the following sign-in is drawn as usual.
  if (scriptedSignIn_) status = *std::exchange(scriptedSignIn_, std::nullopt);
  signedIn_ = status == SignInStatus::Success;
  worker_.Post(answer.delay, [done = std::move(done), status] { done(status); });
}

void LocalGameServices::RequestServerSideAccess(bool, std::function<void(std::string)> done) {
  // A fresh code every time: 32 hexadecimal digits.
  std::string code = "4/";
  for (int i = 0; i < 4; ++i) {
    // Eight digits and the terminating null. The zero padding keeps the length fixed: 0x2a gives
    // "0000002a".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(conditions_.GetRandom().NextUint32()));
    code += digits;
  }
  worker_.Post(conditions_.Draw(0.1, 0.3).delay, [done = std::move(done), code = std::move(code)] { done(code); });
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, const std::string& tag,
                                    std::function<void(bool)> done) {
  // The callback is dropped here without being called, so a caller must not wait for it during a
  // replay.
  if (conditions_.Replaying()) return;
  const ServiceConditions::Answer answer = conditions_.Draw(0.2, 0.6);
  const std::filesystem::path file = LeaderboardFile(leaderboardId);
  // Decided before posting, so the task reads no member that the main thread may change meanwhile.
  const bool accepted = answer.ok && signedIn_ && !file.empty() && score >= 0 && SafeName(tag);
  worker_.Post(answer.delay, [done = std::move(done), file, accepted, entry = LeaderboardScore{score, tag},
                              &mainThread = mainThread_, &log = log_] {
    bool ok = false;
    std::string error;
    // Scores that cannot be read are not written over: the post fails and the file stays.
    std::optional<std::vector<LeaderboardScore>> scores = accepted ? ReadScores(file, error) : std::nullopt;
    if (scores) {
      scores->push_back(entry);
      // The new entry was added last and the sort is stable, so it ranks below earlier equal
      // scores. With ten scores of 50 kept, another 50 comes eleventh and is cut, yet the post
      // still reports success.
      std::stable_sort(scores->begin(), scores->end(),
                       [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.score > b.score; });
      if (scores->size() > kScoresKept) scores->resize(kScoresKept);
      error = WriteScores(file, *scores);
      ok = error.empty();
    }
    if (!error.empty()) ReportFileProblem(mainThread, log, "the score is not kept: " + error);
    if (done) done(ok);
  });
}

void LocalGameServices::LoadScores(const std::string& leaderboardId,
                                   std::function<void(bool, std::vector<LeaderboardScore>)> done) {
  const ServiceConditions::Answer answer = conditions_.Draw(0.2, 0.5);
  const std::filesystem::path file = LeaderboardFile(leaderboardId);
  const bool reachable = answer.ok && signedIn_ && !file.empty();
  worker_.Post(answer.delay, [done = std::move(done), file, reachable, &mainThread = mainThread_, &log = log_] {
    if (!reachable) {
      done(false, {});
      return;
    }
    std::string error;
    std::optional<std::vector<LeaderboardScore>> scores = ReadScores(file, error);
    if (!scores) ReportFileProblem(mainThread, log, "the scores cannot be read: " + error);
    // A missing file gives true with an empty list; a file that cannot be read gives false with an
    // empty list.
    done(scores.has_value(), scores.value_or(std::vector<LeaderboardScore>{}));
  });
}

}  // namespace ravelmoor
