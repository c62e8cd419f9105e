#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/FieldType.h"
#include "platform/ui/Graphic.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Where the lines of a label sit inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                         "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// A text label. UTF-8; '\n' breaks lines; characters outside Latin-1 show as '?'. Lines are not
// wrapped or clipped: the rectangle only places them.
class Text : public Graphic {
 public:
  std::string text;
  // Canvas units from the lowest descender to the highest ascender; 40 is a HUD label.
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  Text() { raycastTarget = false; }

  static void Describe(TypeBuilder<Text>& type);
};

}  // namespace ravelmoor
