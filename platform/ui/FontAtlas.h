#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ravelmoor {

class Log;

// One TrueType font baked once into a single-channel atlas (coverage 0 to 255) for Latin-1,
// with a small white block that solid quads sample, so the whole user interface draws from one
// texture. Glyph metrics are in pixels of the bake size and scale to any font size.
class FontAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;
  static constexpr float kBakePixelHeight = 64;  // ascender to descender, in atlas pixels

  struct Glyph {
    // Offsets from the pen on the baseline, y up, in bake pixels.
    float left = 0, right = 0, bottom = 0, top = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the glyph's top row
    float advance = 0;
  };

  // Bakes the font file, an installed file (see InstalledFiles). On failure logs one error
  // naming the file and stays empty: text then draws nothing.
  bool Load(const std::filesystem::path& fontFile, Log& log);
  bool IsLoaded() const { return loaded_; }

  // The glyph of a Latin-1 code point; others give '?'.
  const Glyph& Find(char32_t codePoint) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative: below the baseline
  float LineGap() const { return lineGap_; }
  // Atlas coordinates of the middle of the white block.
  float WhiteU() const { return whiteU_; }
  float WhiteV() const { return whiteV_; }

  const std::vector<unsigned char>& Pixels() const { return pixels_; }
  // Grows at every successful load, so a GL texture knows when to upload again.
  int Version() const { return version_; }

 private:
  static constexpr char32_t kFirst = 32;
  static constexpr char32_t kLast = 255;

  std::vector<unsigned char> pixels_;
  std::vector<Glyph> glyphs_;  // kFirst..kLast
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float whiteU_ = 0, whiteV_ = 0;
  bool loaded_ = false;
  int version_ = 0;
};

}  // namespace ravelmoor
