/*
 * Lays out a label as glyph quads, from UTF-8 bytes to boxes in a UiDrawList. Append uses the
 * height of all lines to place the first baseline, then measures each line with LineWidth before
 * drawing it, since centring and right alignment need the width first. Both decode through
 * NextCodePoint and scale bake pixels by the same ratio, so measured and drawn widths agree.
 */
#include "platform/ui/TextLayout.h"

#include <string_view>

#include "platform/ui/FontAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace ravelmoor {

namespace {

// The next code point of UTF-8 text; a malformed byte reads as itself so that Latin-1 bytes
// written straight into content still show.
char32_t NextCodePoint(const char*& cursor, const char* end) {
  // Reads before any bounds check, so callers must keep cursor below end.
  const auto lead = static_cast<unsigned char>(*cursor++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || end - cursor < extra) return lead;
  // Keeps the payload bits of the lead byte: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
  // gives 0xE9.
  char32_t value = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(cursor[i]);
    // The cursor has moved past the lead alone, so the bytes after it are decoded afresh.
    if ((next & 0xC0) != 0x80) return lead;
    value = (value << 6) | (next & 0x3F);
  }
  cursor += extra;
  return value;
}

// Both rely on TextAnchor listing its values row by row: MiddleRight is 5, so column 2 and row 1.
int Column(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

float TextLayout::LineWidth(const char* begin, const char* end, float pixelHeight, const FontAtlas& font) {
  const float scale = pixelHeight / FontAtlas::kBakePixelHeight;
  float width = 0;
  for (const char* cursor = begin; cursor < end;) width += font.Find(NextCodePoint(cursor, end)).advance * scale;
  return width;
}

void TextLayout::Append(const Text& text, const UiRect& screenRect, float pixelScale, Color color,
                        const FontAtlas& font, UiDrawList& drawList) {
  if (!font.IsLoaded() || text.text.empty() || color.a <= 0) return;
  const float pixelHeight = text.fontSize * pixelScale;
  const float scale = pixelHeight / FontAtlas::kBakePixelHeight;
  const float ascent = font.Ascent() * scale;
  const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
  const float textHeight = (font.Ascent() - font.Descent()) * scale;

  const std::string_view all = text.text;
  int lines = 1;
  for (char c : all) lines += c == '\n' ? 1 : 0;
  // The line gap counts between lines only: three lines take two line heights and one text height.
  const float blockHeight = lineHeight * static_cast<float>(lines - 1) + textHeight;
  float blockTop = screenRect.Top();
  if (Row(text.alignment) == 1) blockTop = screenRect.CenterY() + blockHeight * 0.5f;
  if (Row(text.alignment) == 2) blockTop = screenRect.y + blockHeight;

  float baseline = blockTop - ascent;
  const char* lineBegin = all.data();
  const char* const textEnd = all.data() + all.size();
  for (;;) {
    const char* lineEnd = lineBegin;
    while (lineEnd < textEnd && *lineEnd != '\n') ++lineEnd;
    const float width = LineWidth(lineBegin, lineEnd, pixelHeight, font);
    float pen = screenRect.x;
    if (Column(text.alignment) == 1) pen = screenRect.CenterX() - width * 0.5f;
    if (Column(text.alignment) == 2) pen = screenRect.Right() - width;
    for (const char* cursor = lineBegin; cursor < lineEnd;) {
      const FontAtlas::Glyph& glyph = font.Find(NextCodePoint(cursor, lineEnd));
      // A glyph without width adds no quad, but its advance still moves the pen.
      if (glyph.right > glyph.left) {
        const UiRect box{pen + glyph.left * scale, baseline + glyph.bottom * scale, (glyph.right - glyph.left) * scale,
                         (glyph.top - glyph.bottom) * scale};
        drawList.AddRect(box, glyph.u0, glyph.v0, glyph.u1, glyph.v1, color, UiQuad::Kind::Glyph, &text.Object());
      }
      pen += glyph.advance * scale;
    }
    // Tested after drawing, so text ending in a line break gets a final empty line, matching the
    // count above.
    if (lineEnd == textEnd) break;
    baseline -= lineHeight;
    lineBegin = lineEnd + 1;
  }
}

}  // namespace ravelmoor
