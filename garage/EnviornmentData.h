#pragma once

#include <vector>

#include "garage/Environments.h"
#include "platform/content/DataAsset.h"

namespace ravelmoor {

// The environment catalogue; entries are matched by list position everywhere.
struct EnviornmentData : DataAsset {
  std::vector<Environments> enviornments;

  static void Describe(TypeBuilder<EnviornmentData>& type);
};

}  // namespace ravelmoor
