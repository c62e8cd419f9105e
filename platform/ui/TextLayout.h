#pragma once

#include "platform/maths/Color.h"
#include "platform/ui/UiRect.h"

namespace ravelmoor {

class FontAtlas;
class Text;
class UiDrawList;

// Turns a label into glyph quads: lines split at '\n', each placed by the label's alignment
// inside its screen rectangle, at the font size times the element's pixel scale.
class TextLayout {
 public:
  static void Append(const Text& text, const UiRect& screenRect, float pixelScale, Color color, const FontAtlas& font,
                     UiDrawList& drawList);
  // Width of one line in pixels at this pixel height, for alignment and for tests.
  static float LineWidth(const char* begin, const char* end, float pixelHeight, const FontAtlas& font);
};

}  // namespace ravelmoor
