/*
 * Bakes a font file into one coverage bitmap with stb_truetype and converts the packer's boxes
 * into metrics that text layout can scale. Load works in local buffers and touches the members
 * only after packing has succeeded, so a failed call leaves the atlas as it was. Find reads the
 * glyph table that Load built.
 */
#include "platform/ui/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <string>

#include "platform/Log.h"
#include "platform/host/InstalledFiles.h"

namespace ravelmoor {

namespace {
// Rows kept free at the bottom of the atlas for the white block.
constexpr int kWhiteRows = 4;
// Static storage lets Find return a reference to it while no font is loaded; its zero size and
// zero advance draw nothing.
constexpr FontAtlas::Glyph kNoGlyph{};
}  // namespace

bool FontAtlas::Load(const std::filesystem::path& fontFile, Log& log) {
  std::vector<unsigned char> file;
  std::string error;
  stbtt_fontinfo font;
  if (!InstalledFiles::Read(fontFile, file, error) || file.empty()) {
    log.Error("FontAtlas: cannot read the font " + fontFile.string() + (error.empty() ? "" : " (" + error + ")") +
              "; it ships in the content folder, fonts/");
    return false;
  }
  // Index 0 picks the first face of the file, the same one packed below, so line metrics and
  // glyphs agree.
  if (!stbtt_InitFont(&font, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    log.Error("FontAtlas: " + fontFile.string() + " is not a TrueType font");
    return false;
  }

  std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
  // 255 - 32 + 1 = 224 entries; entry i belongs to code point 32 + i.
  std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
  stbtt_pack_context pack;
  // The packer sees a shorter atlas, which leaves the bottom rows for the white block.
  if (!stbtt_PackBegin(&pack, pixels.data(), kWidth, kHeight - kWhiteRows, kWidth, 1, nullptr)) {
    log.Error("FontAtlas: cannot start packing " + fontFile.string());
    return false;
  }
  const int packedAll = stbtt_PackFontRange(&pack, file.data(), 0, kBakePixelHeight, static_cast<int>(kFirst),
                                            static_cast<int>(packed.size()), packed.data());
  // Ends before the result is checked, so the packer's memory is released on the failing path too.
  stbtt_PackEnd(&pack);
  if (!packedAll) {
    log.Error("FontAtlas: the glyphs of " + fontFile.string() + " do not fit the atlas");
    return false;
  }
  for (int row = kHeight - kWhiteRows; row < kHeight; ++row) {
    for (int column = 0; column < kWhiteRows; ++column) pixels[static_cast<std::size_t>(row) * kWidth + column] = 255;
  }

  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&font, kBakePixelHeight);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(lineGap) * scale;

  glyphs_.assign(packed.size(), Glyph{});
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const stbtt_packedchar& source = packed[i];
    Glyph& glyph = glyphs_[i];
    glyph.left = source.xoff;
    glyph.right = source.xoff2;
    // The packer measures y downward from the baseline, glyphs here upward, hence the flipped
    // signs: a yoff of -45 becomes a top of 45.
    glyph.top = -source.yoff;
    glyph.bottom = -source.yoff2;
    glyph.u0 = static_cast<float>(source.x0) / kWidth;
    glyph.u1 = static_cast<float>(source.x1) / kWidth;
    glyph.v0 = static_cast<float>(source.y0) / kHeight;
    glyph.v1 = static_cast<float>(source.y1) / kHeight;
    glyph.advance = source.xadvance;
  }
  // The middle of the 4 x 4 block, texel (2, 1022), lies two texels from its edges, so filtered
  // sampling still reads pure white.
  whiteU_ = (kWhiteRows * 0.5f) / kWidth;
  whiteV_ = (kHeight - kWhiteRows * 0.5f) / kHeight;
  pixels_ = std::move(pixels);
  loaded_ = true;
  ++version_;
  return true;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint) const {
  if (!loaded_) return kNoGlyph;
  // '?' is 63, so control characters and anything past 255 end up at index 31.
  if (codePoint < kFirst || codePoint > kLast) codePoint = U'?';
  return glyphs_[codePoint - kFirst];
}

}  // namespace ravelmoor
