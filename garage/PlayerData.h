#pragma once

#include <vector>

#include "garage/Players.h"
#include "platform/content/DataAsset.h"

namespace ravelmoor {

// The vehicle catalogue; entries are matched by list position everywhere.
struct PlayerData : DataAsset {
  std::vector<Players> players;

  static void Describe(TypeBuilder<PlayerData>& type);
};

}  // namespace ravelmoor
