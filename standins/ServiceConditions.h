#pragma once

#include <optional>
#include <string_view>

#include "platform/maths/Random.h"

namespace ravelmoor {

// How the outside world behaves for the stand-ins: reachable, unreachable, or a seeded mix.
enum class ServicesMode { Online, Offline, Flaky };

std::optional<ServicesMode> ParseServicesMode(std::string_view text);
std::string_view ServicesModeName(ServicesMode mode);

// The delay and outcome of each request to an outside service, drawn on the main thread from a
// random source of the services' own (so the game's own draws stay as they were).
class ServiceConditions {
 public:
  ServiceConditions(ServicesMode mode, std::uint64_t seed);

  struct Answer {
    double delay = 0;  // seconds until the service answers
    bool ok = true;
  };
  // Online: answers after a delay in [shortest, longest]. Offline: fails once a short timeout
  // is over. Flaky: one in three fails, and any may take up to three times as long.
  Answer Draw(double shortest, double longest);

  ServicesMode Mode() const { return mode_; }
  Random& GetRandom() { return random_; }

  // While a replay plays, the services post nothing, show no advert and report no score; the
  // recorded run did all that when it was played.
  void SetReplaying(bool replaying) { replaying_ = replaying; }
  bool Replaying() const { return replaying_; }

 private:
  ServicesMode mode_;
  Random random_;
  bool replaying_ = false;
};

}  // namespace ravelmoor
