#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ravelmoor {

enum class SignInStatus { Success, InternalError, Canceled };

struct LeaderboardScore {
  std::int64_t score = 0;
  std::string tag;
};

// The game-services client: sign-in and leaderboards. Callbacks come once each, on the client's
// own thread.
class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual void Activate() = 0;
  virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
  // The server-side access code; a secret, never to be logged, shown or saved.
  virtual void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string)> done) = 0;
  // Dropped while a replay plays, whose best score was reported when it was played; `done` does
  // not come then.
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, const std::string& tag,
                           std::function<void(bool)> done) = 0;
  // The leaderboard's best scores, best first; `ok` is false when it could not be reached.
  virtual void LoadScores(const std::string& leaderboardId,
                          std::function<void(bool ok, std::vector<LeaderboardScore>)> done) = 0;
};

}  // namespace ravelmoor
