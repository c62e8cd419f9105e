/*
 * Makes the RGBA bytes of a sprite, either by storing a supplied picture or by computing a pattern
 * from two colours. The two paths are separate: GeneratePixels ignores a stored picture, so a
 * caller asks HasPicture first to choose between them.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ravelmoor {
namespace {

// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t Byte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

Color Blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void Sprite::Describe(TypeBuilder<Sprite>& type) {
  type.Field("pattern", &Sprite::pattern);
  type.Field("color", &Sprite::color);
  type.Field("secondColor", &Sprite::secondColor);
  type.Field("tiles", &Sprite::tiles);
}

// A size that does not match the bytes exactly, or is not positive, drops any earlier picture too,
// so HasPicture turns false and the size and bytes never disagree.
void Sprite::SetPicture(int width, int height, std::vector<std::uint8_t> rgba) {
  const bool fits = width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
  pictureWidth_ = fits ? width : 0;
  pictureHeight_ = fits ? height : 0;
  picture_ = fits ? std::move(rgba) : std::vector<std::uint8_t>{};
}

void Sprite::GeneratePixels(int size, std::vector<std::uint8_t>& rgba) const {
  size = std::max(size, 1);
  const int bands = std::max(tiles, 1);
  rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      // Row 0 is the bottom; the gradient runs from `color` at the top.
      const int bandRow = row * bands / size, bandColumn = column * bands / size;
      Color pixel = color;
      switch (pattern) {
        case SpritePattern::Solid:
          break;
        case SpritePattern::Gradient:
          // Row 0 gets secondColor and the last row `color`; a single-pixel picture takes `color`,
          // which avoids dividing by zero.
          pixel = Blend(secondColor, color, size > 1 ? static_cast<float>(row) / (size - 1) : 1.0f);
          break;
        case SpritePattern::Checker:
          // With size 64 and 8 tiles, row 8, column 0 lies in band row 1 and band column 0; the
          // sum is odd, so it gets secondColor.
          if ((bandRow + bandColumn) % 2 == 1) pixel = secondColor;
          break;
        case SpritePattern::Stripes:
          if (bandRow % 2 == 1) pixel = secondColor;
          break;
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(row) * size + column) * 4];
      out[0] = Byte(pixel.r);
      out[1] = Byte(pixel.g);
      out[2] = Byte(pixel.b);
      out[3] = Byte(pixel.a);
    }
  }
}

}  // namespace ravelmoor
