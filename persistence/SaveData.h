#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ravelmoor {

// The one record of the save file, member for member in file order; an array member that is
// absent in the file (an object null) is an empty optional.
struct SaveData {
  bool policyAccepted = false;
  std::int32_t adCounter = 0;
  double currency = 0;
  std::int32_t modifyCoupon = 0;
  std::int32_t gemCount = 0;
  std::int32_t selectedGameMusic = 0;
  float highestScore = 0;
  float adTimer = 0;
  std::int32_t numberOfVehiclesUnlocked = 0;
  std::int32_t numberOfEnvUnlocked = 0;
  std::int32_t numberOfPoliceCarsDestroyed = 0;
  std::int32_t numberOfPoliceVansDestroyed = 0;
  std::optional<std::vector<bool>> purchased;
  std::optional<std::vector<std::int32_t>> carPrimaryColor;
  std::optional<std::vector<std::int32_t>> carSecondaryColor;
  std::optional<std::vector<bool>> achieved;
  std::optional<std::vector<bool>> activeAch;
  std::optional<std::vector<bool>> selected;
  std::optional<std::vector<bool>> envPurchased;
  std::optional<std::vector<bool>> selectedEnv;
  bool firstTime = false;
  bool tutorialComplete = false;
  std::optional<std::vector<bool>> enviornments;
  bool thirdPersonCamera = false;

  bool operator==(const SaveData&) const = default;
};

}  // namespace ravelmoor
