#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/core/FieldType.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

// How a picture is generated: one colour, a top-to-bottom blend, squares or horizontal bands.
enum class SpritePattern { Solid, Gradient, Checker, Stripes };

template <>
struct EnumNames<SpritePattern> {
  static constexpr std::array<std::string_view, 4> names{"Solid", "Gradient", "Checker", "Stripes"};
};

// A picture made in code from two colours (content/data/NAME.json, {"type": "Sprite", ...}),
// for background pictures, or one read from an image file (SetPicture); the renderer turns it
// into a texture the first time it draws it.
class Sprite : public DataAsset {
 public:
  SpritePattern pattern = SpritePattern::Solid;
  Color color{1, 1, 1, 1};        // the top of a gradient, the first squares or bands
  Color secondColor{0, 0, 0, 1};  // the bottom of a gradient, the other squares or bands
  int tiles = 8;                  // squares or bands across the picture

  // RGBA bytes of a size × size picture, first row at the bottom.
  void GeneratePixels(int size, std::vector<std::uint8_t>& rgba) const;

  // Pixels given in code instead of the pattern: width × height RGBA bytes, first row at the
  // bottom. Set before the sprite is first drawn; the renderer keeps the texture it made.
  void SetPicture(int width, int height, std::vector<std::uint8_t> rgba);
  bool HasPicture() const { return pictureWidth_ > 0 && pictureHeight_ > 0; }
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }
  const std::vector<std::uint8_t>& PicturePixels() const { return picture_; }

  static void Describe(TypeBuilder<Sprite>& type);

 private:
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::vector<std::uint8_t> picture_;
};

}  // namespace ravelmoor
