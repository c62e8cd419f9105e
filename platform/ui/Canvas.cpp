#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  // Blending the logarithms keeps the scale the same for a screen twice as wide as for one
  // twice as tall, which a plain average of the two ratios would not.
  const float widthLog = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float heightLog = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float blended = std::exp2(widthLog + (heightLog - widthLog) * matchWidthOrHeight);
  if (narrowestWidth <= 0) return blended;
  return std::min(blended, static_cast<float>(screenWidth) / (referenceResolution.x * narrowestWidth));
}

void Canvas::OnEnable() { GetEngine().GetUi().AddCanvas(*this); }

void Canvas::OnDisable() { GetEngine().GetUi().RemoveCanvas(*this); }

void Canvas::Describe(TypeBuilder<Canvas>& type) {
  type.Field("referenceResolution", &Canvas::referenceResolution);
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  type.Field("narrowestWidth", &Canvas::narrowestWidth);
  type.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace ravelmoor
