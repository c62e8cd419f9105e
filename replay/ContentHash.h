#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace ravelmoor {

// A hash of the content a run scene is built from: project.json, the scene's file and every
// template and data asset it can reach (all of templates/ and data/), by relative path and bytes.
// A replay plays back only on the content it was recorded with.
class ContentHash {
 public:
  static std::uint64_t Of(const std::filesystem::path& contentDir, std::string_view sceneName);
};

}  // namespace ravelmoor
