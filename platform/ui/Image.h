#pragma once

#include <array>
#include <string_view>

#include "platform/core/FieldType.h"
#include "platform/ui/Graphic.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Sprite;

// How a partly filled image shows its fraction: growing rightward, upward, or clockwise from
// twelve o'clock like a dial.
enum class FillMethod { Horizontal, Vertical, Radial };

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial"};
};

// A solid rectangle of one colour, filled to a fraction (a meter, a stat bar, a panel), or a
// picture tinted by the colour that covers the rectangle, its shape kept and its overhang cut.
class Image : public Graphic {
 public:
  float fillAmount = 1;  // 0 to 1; values outside are clamped when drawn
  FillMethod fillMethod = FillMethod::Horizontal;
  const Sprite* picture = nullptr;  // one read from a file (Sprite::HasPicture), set in code; kept alive by its owner

  static void Describe(TypeBuilder<Image>& type);
};

}  // namespace ravelmoor
