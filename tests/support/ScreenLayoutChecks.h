#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace ravelmoor::testing {

struct ScreenSize {
  int width;
  int height;
};

inline void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

// Phones' and desktops' shapes, from the game's own three resolutions to a tall 5:4, and windows
// taller than they are wide (a phone held upright, a desktop window dragged narrow).
inline auto ScreensOfEveryShape() {
  return ::testing::Values(ScreenSize{1640, 740}, ScreenSize{1230, 555}, ScreenSize{820, 370}, ScreenSize{1920, 1080},
                           ScreenSize{1280, 800}, ScreenSize{2400, 1080}, ScreenSize{1024, 768}, ScreenSize{1280, 1024},
                           ScreenSize{740, 1640}, ScreenSize{1080, 2400}, ScreenSize{768, 1024});
}

inline bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top();
}

// Every glyph drawn lies inside its label's box (within a pixel) and on the screen; returns how
// many glyphs there were, so that a screen drawing nothing cannot pass.
inline int ExpectEveryGlyphInsideItsBox(const UiDrawList& drawn, ScreenSize screen) {
  constexpr float kTolerance = 1;
  int glyphs = 0;
  for (const UiQuad& quad : drawn.Quads()) {
    if (quad.kind != UiQuad::Kind::Glyph || !quad.source) continue;
    const UiRect box = quad.source->GetComponent<RectTransform>()->ScreenRect();
    const UiRect glyph = quad.Bounds();
    ++glyphs;
    EXPECT_TRUE(glyph.x >= box.x - kTolerance && glyph.Right() <= box.Right() + kTolerance &&
                glyph.y >= box.y - kTolerance && glyph.Top() <= box.Top() + kTolerance)
        << quad.source->Path() << " \"" << quad.source->GetComponent<Text>()->text << "\" spills out of its box: glyph "
        << glyph.x << ".." << glyph.Right() << " x " << glyph.y << ".." << glyph.Top() << " in " << box.x << ".."
        << box.Right() << " x " << box.y << ".." << box.Top();
    EXPECT_TRUE(glyph.x >= 0 && glyph.Right() <= screen.width && glyph.y >= 0 && glyph.Top() <= screen.height)
        << quad.source->Path() << " is cut by the screen's edge";
  }
  return glyphs;
}

// No two of the named objects' rectangles overlap on screen.
inline void ExpectApart(std::span<const char* const> paths,
                        const std::function<GameObject&(const std::string&)>& find) {
  for (const char* a : paths) {
    for (const char* b : paths) {
      if (std::string_view(a) < std::string_view(b)) {
        EXPECT_FALSE(Overlap(find(a).GetComponent<RectTransform>()->ScreenRect(),
                             find(b).GetComponent<RectTransform>()->ScreenRect()))
            << a << " and " << b;
      }
    }
  }
}

}  // namespace ravelmoor::testing
