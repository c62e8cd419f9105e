#pragma once

#include <cstddef>
#include <string>

namespace ravelmoor::shaders {

// The shader bodies keep to what both GLSL 3.30 core and GLSL ES 3.00 have (no geometry
// shaders, no desktop-only built-ins, precision stated where ES needs it), so the desktop and the
// phone differ only in the version line that WithProfile puts in front.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

enum class ShaderProfile { Desktop330, Es300 };
enum class ShaderStage { Vertex, Fragment };

struct ShaderSource {
  const char* program;
  ShaderStage stage;
  const char* body;
};

// Every shader body the renderer builds, for checking them all against both profiles.
extern const ShaderSource kAll[];
extern const std::size_t kAllCount;

std::string WithProfile(const char* body, ShaderProfile profile);

}  // namespace ravelmoor::shaders
