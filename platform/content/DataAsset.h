#pragma once

#include <string>

namespace ravelmoor {

// Shared designer data loaded once from content/data and changed in place at run time; never
// written back. Subclasses declare their fields with a static Describe.
class DataAsset {
 public:
  virtual ~DataAsset() = default;
  const std::string& AssetName() const { return assetName_; }

 private:
  friend class ContentStore;
  std::string assetName_;
};

}  // namespace ravelmoor
