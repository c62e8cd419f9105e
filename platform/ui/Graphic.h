#pragma once

#include "platform/core/Component.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// What Text and Image share: a colour (alpha included) and whether the element catches the
// pointer. A graphic draws inside its object's RectTransform.
class Graphic : public Component {
 public:
  Color color;
  // Catches taps, so they neither fall through to the scene nor reach elements beneath it.
  bool raycastTarget = true;

  static void DescribeGraphic(auto& type) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace ravelmoor
