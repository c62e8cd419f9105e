#pragma once

#include "platform/core/Component.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The root of a screen-space user interface: its object's active children are laid out against
// the whole screen and drawn over the 3D frame, parents before children, canvases by
// sortingOrder. A canvas inside another canvas is drawn as its own root.
class Canvas : public Component {
 public:
  // The screen size the layout was designed for, in pixels; x or y at 0 keeps one canvas unit
  // per pixel. The game's screens are made for 1640 x 740.
  Vector3 referenceResolution{1640.0f, 740.0f, 0};
  // 0 scales with the screen width, 1 with the height, between them a geometric blend.
  float matchWidthOrHeight = 0.5f;
  // The canvas is never narrower than this share of the reference width, so a screen taller
  // than it is wide gets the layout of a 5:4 one with room to spare above and below, rather
  // than rows squeezed into each other. 0 leaves the blend alone.
  float narrowestWidth = 0.75f;
  // Higher orders draw later (on top) and take the pointer first.
  int sortingOrder = 0;

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFactor(int screenWidth, int screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Canvas>& type);
};

}  // namespace ravelmoor
