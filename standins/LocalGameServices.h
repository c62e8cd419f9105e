#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/GameServicesClient.h"

namespace ravelmoor {

class Log;
class MainThreadQueue;
class RemoteWorker;
class ServiceConditions;

// The game-services client on this machine. Sign-in succeeds, fails or is cancelled as the
// services mode says; the leaderboards keep their best scores in a file per leaderboard in the
// data folder, read and written on the services' thread only.
class LocalGameServices : public GameServicesClient {
 public:
  static constexpr std::size_t kScoresKept = 10;

  // A leaderboard file that cannot be read or written is reported once, through the main thread,
  // to the log.
  LocalGameServices(RemoteWorker& worker, MainThreadQueue& mainThread, Log& log, ServiceConditions& conditions,
                    std::filesystem::path dataFolder);

  void Activate() override { activated_ = true; }
  void Authenticate(std::function<void(SignInStatus)> done) override;
  void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string)> done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, const std::string& tag,
                   std::function<void(bool)> done) override;
  void LoadScores(const std::string& leaderboardId,
                  std::function<void(bool ok, std::vector<LeaderboardScore>)> done) override;

  // The next sign-in ends this way, whatever the mode (a player cancelling, in tests).
  void ScriptNextSignIn(SignInStatus status) { scriptedSignIn_ = status; }

  // The file that keeps a leaderboard's scores.
  std::filesystem::path LeaderboardFile(const std::string& leaderboardId) const;

 private:
  // Services' thread: hands the line over to the main thread.
  static void ReportFileProblem(MainThreadQueue& mainThread, Log& log, std::string problem);

  RemoteWorker& worker_;
  MainThreadQueue& mainThread_;
  Log& log_;
  ServiceConditions& conditions_;
  std::filesystem::path dataFolder_;
  bool activated_ = false;
  std::optional<SignInStatus> scriptedSignIn_;
  // Main thread: whether the last sign-in succeeded (what the service would know of the player).
  bool signedIn_ = false;
};

}  // namespace ravelmoor
