#pragma once

#include "platform/core/Component.h"
#include "platform/maths/Vector3.h"
#include "platform/ui/UiRect.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Where a user-interface element sits inside its parent's rectangle, in canvas units (pixels of
// the canvas's reference resolution). Only x and y of each vector are used.
//
// The anchors are fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right). Equal
// anchors pin the pivot to one point; differing anchors stretch the element with the parent.
// The element's size is the anchor box plus sizeDelta; its pivot (a fraction of its own size)
// sits at the anchor point moved by anchoredPosition. The object's local scale scales the
// element and its children about the pivot, which is how an animator's "Pop" shows.
class RectTransform : public Component {
 public:
  Vector3 anchorMin{0.5f, 0.5f, 0};
  Vector3 anchorMax{0.5f, 0.5f, 0};
  Vector3 pivot{0.5f, 0.5f, 0};
  Vector3 anchoredPosition;              // canvas units from the anchor point to the pivot
  Vector3 sizeDelta{100.0f, 100.0f, 0};  // canvas units added to the anchor box; the size for equal anchors

  // The rectangle of the last layout, in screen pixels.
  const UiRect& ScreenRect() const { return screenRect_; }
  // Screen pixels per canvas unit at the last layout, the object's scale included (1 at the
  // reference resolution, 0.5 for a 1640 x 740 layout shown at 820 x 370).
  float PixelScale() const { return pixelScale_; }

  // Layout of this element inside `parent` (canvas units), before the object's scale.
  UiRect LocalRectIn(const UiRect& parent) const;
  void SetLaidOut(const UiRect& screenRect, float pixelScale) {
    screenRect_ = screenRect;
    pixelScale_ = pixelScale;
  }

  // The interface lays out again after an element appears, disappears or goes away.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(TypeBuilder<RectTransform>& type);

 private:
  UiRect screenRect_;
  float pixelScale_ = 1;
};

}  // namespace ravelmoor
