/*
 * Computes an element's rectangle from its parent's, and tells the UI system that the layout is
 * stale whenever an element is enabled, disabled or destroyed.
 */
#include "platform/ui/RectTransform.h"

#include "platform/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

UiRect RectTransform::LocalRectIn(const UiRect& parent) const {
  const float anchorLeft = parent.x + anchorMin.x * parent.width;
  const float anchorRight = parent.x + anchorMax.x * parent.width;
  const float anchorBottom = parent.y + anchorMin.y * parent.height;
  const float anchorTop = parent.y + anchorMax.y * parent.height;
  // With a parent 1000 wide at x = 0, anchors 0 and 1, sizeDelta.x -40 and a centred pivot, the
  // width is 960, the pivot lies at 500 and the left edge at 20.
  const float width = anchorRight - anchorLeft + sizeDelta.x;
  const float height = anchorTop - anchorBottom + sizeDelta.y;
  const float pivotX = anchorLeft + (anchorRight - anchorLeft) * pivot.x + anchoredPosition.x;
  const float pivotY = anchorBottom + (anchorTop - anchorBottom) * pivot.y + anchoredPosition.y;
  // Steps back from the pivot to the bottom-left corner, so a change of size grows the element
  // around its pivot.
  return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

void RectTransform::OnEnable() { GetEngine().GetUi().MarkLayoutStale(); }
void RectTransform::OnDisable() { GetEngine().GetUi().MarkLayoutStale(); }
void RectTransform::OnDestroy() { GetEngine().GetUi().MarkLayoutStale(); }

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchorMin);
  type.Field("anchorMax", &RectTransform::anchorMax);
  type.Field("pivot", &RectTransform::pivot);
  type.Field("anchoredPosition", &RectTransform::anchoredPosition);
  type.Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace ravelmoor
