#include "platform/render/ShaderSources.h"

#include <string>

namespace ravelmoor::shaders {

// Per vertex: position and face normal; per instance: the model matrix's four columns and a
// tint. Merged scenery is already in world space (identity model, white tint) and names its
// material's palette slot per vertex; instanced meshes read −1 there. A model's vertex names its
// part and whether the part casts (aPart; others read −1): the part's placement and colour are
// five texels of uParts, from uPartFirst, uPartCount parts a copy.
#define RAVELMOOR_INSTANCED_INPUTS             \
  "layout(location = 0) in vec3 aPosition;\n"  \
  "layout(location = 1) in vec3 aNormal;\n"    \
  "layout(location = 2) in vec4 aModel0;\n"    \
  "layout(location = 3) in vec4 aModel1;\n"    \
  "layout(location = 4) in vec4 aModel2;\n"    \
  "layout(location = 5) in vec4 aModel3;\n"    \
  "layout(location = 6) in vec4 aTint;\n"      \
  "layout(location = 7) in float aMaterial;\n" \
  "layout(location = 8) in vec2 aPart;\n"      \
  "uniform highp sampler2D uParts;\n"          \
  "uniform int uPartCount;\n"                  \
  "uniform int uPartFirst;\n"                  \
  "vec4 PartTexel(int i) { return texelFetch(uParts, ivec2(i % 1024, i / 1024), 0); }\n"

const char* const kLitVertex = RAVELMOOR_INSTANCED_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uPalette[64];  // MergedScenery::kPaletteSize
out vec3 vNormal;
out vec4 vLightPosition;
out vec4 vTint;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 tint = aTint;
  if (aPart.x >= 0.0) {
    int base = uPartFirst + (gl_InstanceID * uPartCount + int(aPart.x)) * 5;
    model = mat4(PartTexel(base), PartTexel(base + 1), PartTexel(base + 2), PartTexel(base + 3));
    tint = PartTexel(base + 4);
  }
  vec4 world = model * vec4(aPosition, 1.0);
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vLightPosition = uLightViewProjection * world;
  vTint = aMaterial < 0.0 ? tint : uPalette[int(aMaterial)];
  gl_Position = uViewProjection * world;
}
)";

// uShadowMode: 0 none, 1 hard (one comparison), 2 soft: 16 filtered comparisons spread over a disc
// of 2.5 texels on a golden-angle spiral, so an edge fades over about five texels and, the taps
// lying on no grid, a slanted edge shows neither steps nor bands.
const char* const kLitFragment = R"(precision highp float;
in vec3 vNormal;
in vec4 vLightPosition;
in vec4 vTint;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;
const vec2 kSoftTaps[16] = vec2[16](
    vec2(0.442, 0.000), vec2(-0.564, 0.517), vec2(0.086, -0.984), vec2(0.711, 0.928),
    vec2(-1.306, -0.231), vec2(1.237, -0.787), vec2(-0.414, 1.539), vec2(-0.789, -1.519),
    vec2(1.712, 0.625), vec2(-1.781, 0.735), vec2(0.858, -1.834), vec2(0.634, 2.022),
    vec2(-1.912, -1.108), vec2(2.243, -0.493), vec2(-1.369, 1.947), vec2(-0.316, -2.440));

float Unshadowed() {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  p.z -= 0.0005;
  if (uShadowMode == 1) return texture(uShadowMap, p);
  float sum = 0.0;
  for (int i = 0; i < 16; ++i) sum += texture(uShadowMap, vec3(p.xy + kSoftTaps[i] * uShadowTexel, p.z));
  return sum / 16.0;
}

void main() {
  vec3 normal = normalize(vNormal);
  float diffuse = max(dot(normal, uToLight), 0.0);
  float lit = diffuse > 0.0 ? mix(1.0, Unshadowed(), uShadowStrength) : 1.0;
  vec3 rgb = uColor.rgb * vTint.rgb * (uAmbient + uLightColor * diffuse * lit);
  fragColor = vec4(rgb, uColor.a * vTint.a);
}
)";

const char* const kDepthVertex = RAVELMOOR_INSTANCED_INPUTS R"(
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  if (aPart.x >= 0.0) {
    int base = uPartFirst + (gl_InstanceID * uPartCount + int(aPart.x)) * 5;
    model = mat4(PartTexel(base), PartTexel(base + 1), PartTexel(base + 2), PartTexel(base + 3));
  }
  // A part that throws no shadow lands outside the light's view and is clipped away.
  gl_Position = aPart.y < 0.5 ? vec4(2.0, 2.0, 2.0, 1.0) : uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Depth is written without any fragment output, so the body stays empty.
const char* const kDepthFragment = R"(
void main() {}
)";

// A corner coordinate of −0.5 becomes texture coordinate 0 and 0.5 becomes 1, so a unit square
// centred on the origin shows the whole picture.
const char* const kSpriteVertex = R"(layout(location = 0) in vec2 aCorner;
uniform mat4 uModelViewProjection;
out vec2 vUv;
void main() {
  vUv = aCorner + 0.5;
  gl_Position = uModelViewProjection * vec4(aCorner, 0.0, 1.0);
}
)";

// GLSL ES gives floats in fragment shaders no default precision, so it is stated; desktop GLSL
// accepts the statement without effect.
const char* const kSpriteFragment = R"(precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = texture(uPicture, vUv) * uColor;
}
)";

#undef RAVELMOOR_INSTANCED_INPUTS

// A program needs both its rows here, or a check that walks the table would miss a stage.
const ShaderSource kAll[] = {
    {"lit", ShaderStage::Vertex, kLitVertex},       {"lit", ShaderStage::Fragment, kLitFragment},
    {"depth", ShaderStage::Vertex, kDepthVertex},   {"depth", ShaderStage::Fragment, kDepthFragment},
    {"sprite", ShaderStage::Vertex, kSpriteVertex}, {"sprite", ShaderStage::Fragment, kSpriteFragment},
};
// Counted here because the header declares kAll without a bound, so its size is unknown to other
// files.
const std::size_t kAllCount = std::size(kAll);

// The version directive has to come before any other code, which is why it goes in front of the
// body.
std::string WithProfile(const char* body, ShaderProfile profile) {
  // The newline ends the directive; without it the first declaration of a body such as
  // kSpriteVertex would run into the version line.
  return std::string(profile == ShaderProfile::Es300 ? "#version 300 es\n" : "#version 330 core\n") + body;
}

}  // namespace ravelmoor::shaders
