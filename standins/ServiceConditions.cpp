#include "standins/ServiceConditions.h"

namespace ravelmoor {

std::optional<ServicesMode> ParseServicesMode(std::string_view text) {
  if (text == "online") return ServicesMode::Online;
  if (text == "offline") return ServicesMode::Offline;
  if (text == "flaky") return ServicesMode::Flaky;
  return std::nullopt;
}

std::string_view ServicesModeName(ServicesMode mode) {
  switch (mode) {
    case ServicesMode::Online:
      return "online";
    case ServicesMode::Offline:
      return "offline";
    case ServicesMode::Flaky:
      return "flaky";
  }
  return "online";
}

// Mixed into the seed so the services' draws differ from the game's for the same --seed.
constexpr std::uint64_t kServicesSalt = 0x5e4a1ce5d00dULL;

ServiceConditions::ServiceConditions(ServicesMode mode, std::uint64_t seed)
    : mode_(mode), random_(seed ^ kServicesSalt) {}

ServiceConditions::Answer ServiceConditions::Draw(double shortest, double longest) {
  switch (mode_) {
    case ServicesMode::Online:
      return {random_.Range(static_cast<float>(shortest), static_cast<float>(longest)), true};
    case ServicesMode::Offline:
      // No network: the request gives up after a short wait.
      return {random_.Range(0.05f, 0.2f), false};
    case ServicesMode::Flaky: {
      const bool ok = random_.Range(0, 3) != 0;
      return {random_.Range(static_cast<float>(shortest), static_cast<float>(3 * longest)), ok};
    }
  }
  return {shortest, true};
}

}  // namespace ravelmoor
