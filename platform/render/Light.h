#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

// The shadows one light casts; the render settings' quality can only lower them.
enum class LightShadows { None, Hard, Soft };

template <>
struct EnumNames<LightShadows> {
  static constexpr std::array<std::string_view, 3> names{"None", "Hard", "Soft"};
};

// Sunlight: a directional light shining along its object's forward (+z), with a shadow map.
class Light : public Component {
 public:
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;  // 1 for daylight
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.8f;                // 0 no darkening, 1 shadowed surfaces get ambient light only
  Color ambientColor{0.36f, 0.4f, 0.48f, 1};  // the sky's light on every surface

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Light>& type);
};

}  // namespace ravelmoor
