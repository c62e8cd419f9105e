#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Color.h"
#include "platform/render/Sprite.h"

namespace ravelmoor {

// A flat picture in the object's x–y plane, facing −z (toward a camera in front of it), drawn
// unlit: a background. Without a sprite it is a plain rectangle of `color`.
class SpriteRenderer : public Component {
 public:
  Sprite* sprite = nullptr;
  Color color{1, 1, 1, 1};  // multiplies the picture
  float width = 1;          // world units, before the object's scale
  float height = 1;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<SpriteRenderer>& type);
};

}  // namespace ravelmoor
