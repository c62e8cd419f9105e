#pragma once

namespace ravelmoor::shaders {

// GLSL 3.30 core that keeps to what GLSL ES 3.00 also has, so a phone build only swaps the
// version line: no geometry shaders, no desktop-only built-ins.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace ravelmoor::shaders
