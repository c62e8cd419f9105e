#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "screens/PursuitMilestone.h"

namespace ravelmoor {

// The news ticker's milestones of a pursuit, and how long each headline stays up.
struct PursuitNews : DataAsset {
  std::vector<PursuitMilestone> milestones;
  float secondsShown = 4;  // game time; a milestone that comes meanwhile waits its turn

  static void Describe(TypeBuilder<PursuitNews>& type);
};

}  // namespace ravelmoor
