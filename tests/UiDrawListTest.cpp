/*
 * Builds the draw list of a small screen and checks its quads: how many there are, where they lie,
 * their colours and their texture coordinates. QuadsOf builds a new list on each call and picks
 * out the quads of one object, so a test can change a component and see the effect at once,
 * without running a frame. BoundsOf then joins those quads into one rectangle. Positions are in
 * screen units with y going up, and the screen is 1640 x 740 unless a test asks for another size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// A 600 x 200 panel at (100, 100) with a label filling it, and a meter (an image) beside it.
constexpr std::string_view kScreen = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
          "anchoredPosition": [100, 100, 0], "sizeDelta": [600, 200, 0] },
        { "type": "Image", "color": [0, 0, 0, 0.5] },
        { "type": "Button" } ], "children": [
      { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
          { "type": "Text", "text": "Cash : 750", "fontSize": 60, "color": [0.2, 0.4, 0.6, 0.5] } ] } ] },
    { "name": "Meter", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
          "anchoredPosition": [800, 100, 0], "sizeDelta": [400, 100, 0] },
        { "type": "Image", "color": "#FF0000" } ] } ] } ] })";

class UiDrawListTest : public EngineFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadScene(kScreen)); }
  Text& Label() { return *Find("Canvas/Panel/Label").GetComponent<Text>(); }
  Image& Meter() { return *Find("Canvas/Meter").GetComponent<Image>(); }

  std::vector<UiQuad> QuadsOf(std::string_view path, int width = 1640, int height = 740) {
    // Quads point back to the object they were drawn for, so they are matched by address and not
    // by name.
    const GameObject* source = &Find(path);
    std::vector<UiQuad> quads;
    for (const UiQuad& quad : GetEngine().GetUi().BuildDrawList(width, height).Quads()) {
      if (quad.source == source) quads.push_back(quad);
    }
    return quads;
  }
  static UiRect BoundsOf(const std::vector<UiQuad>& quads) {
    // Starting from the first quad keeps the origin out of the union; an empty rectangle at (0, 0)
    // would stretch it. at() throws when there are no quads, so callers need at least one.
    UiRect all = quads.at(0).Bounds();
    for (const UiQuad& quad : quads) {
      const UiRect b = quad.Bounds();
      // Edges are joined, not sizes: quads at x = 100 and x = 200, each 50 wide, give left 100 and
      // right 250, so a width of 150.
      const float left = std::min(all.x, b.x), bottom = std::min(all.y, b.y);
      const float right = std::max(all.Right(), b.Right()), top = std::max(all.Top(), b.Top());
      all = {left, bottom, right - left, top - bottom};
    }
    return all;
  }
};

TEST_F(UiDrawListTest, LabelDrawsOneGlyphQuadPerVisibleCharacterInItsColour) {
  const std::vector<UiQuad> glyphs = QuadsOf("Canvas/Panel/Label");
  // Four letters, the colon and three digits make eight; the two blanks get no quad.
  ASSERT_EQ(glyphs.size(), 8u) << "\"Cash : 750\" has eight characters that are not blanks";
  for (const UiQuad& glyph : glyphs) {
    EXPECT_EQ(glyph.kind, UiQuad::Kind::Glyph);
    EXPECT_EQ(glyph.color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_GT(glyph.corners[1].u, glyph.corners[0].u) << "each glyph samples its own part of the atlas";
  }
  // Left to right, centred in the panel (centre 400, 200), about as tall as the font size.
  for (std::size_t i = 1; i < glyphs.size(); ++i) EXPECT_GT(glyphs[i].Bounds().x, glyphs[i - 1].Bounds().x);
  const UiRect text = BoundsOf(glyphs);
  // The bounds enclose the glyph quads alone, whose extent depends on the letters and the font, so
  // the centre may be off by a few units.
  EXPECT_NEAR(text.CenterX(), 400, 6);
  EXPECT_NEAR(text.CenterY(), 200, 12);
  EXPECT_GT(text.height, 35);
  EXPECT_LT(text.height, 60);
  EXPECT_GT(text.width, 200);
  EXPECT_LT(text.width, 600);
}

TEST_F(UiDrawListTest, AlignmentPlacesTheLineInsideTheRectangle) {
  struct Case {
    TextAnchor anchor;
    float expectedEdge;  // where the text's left, centre or right edge should be
    int column;          // 0 left, 1 centre, 2 right
    int row;             // 0 top, 2 bottom
  };
  // The panel spans 100..700 across and 100..300 up, which gives the edges 100, 400 and 700 and
  // the heights checked below.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 100, 0, 0}, {TextAnchor::MiddleCenter, 400, 1, 1}, {TextAnchor::LowerRight, 700, 2, 2}};
  for (const Case& c : cases) {
    Label().alignment = c.anchor;
    const UiRect text = BoundsOf(QuadsOf("Canvas/Panel/Label"));
    const float edge = c.column == 0 ? text.x : c.column == 1 ? text.CenterX() : text.Right();
    EXPECT_NEAR(edge, c.expectedEdge, 8) << "anchor " << static_cast<int>(c.anchor);
    // The middle row has no edge to compare; for it, only the check below that the text stays
    // inside the panel applies.
    if (c.row == 0) {
      EXPECT_NEAR(text.Top(), 300, 20) << "anchor " << static_cast<int>(c.anchor);
    }
    if (c.row == 2) {
      EXPECT_NEAR(text.y, 100, 20) << "anchor " << static_cast<int>(c.anchor);
    }
    EXPECT_GE(text.y, 100 - 1) << "anchor " << static_cast<int>(c.anchor);
    EXPECT_LE(text.Top(), 300 + 1) << "anchor " << static_cast<int>(c.anchor);
  }
}

TEST_F(UiDrawListTest, LabelsScaleWithTheScreenAndBreakLines) {
  const UiRect full = BoundsOf(QuadsOf("Canvas/Panel/Label"));
  // 820 x 370 is half the usual screen in both directions, so widths and positions have to come
  // out halved as well.
  const UiRect half = BoundsOf(QuadsOf("Canvas/Panel/Label", 820, 370));
  EXPECT_NEAR(half.width, full.width / 2, 0.5);
  EXPECT_NEAR(half.CenterX(), full.CenterX() / 2, 0.5);

  Label().text = "Bank\n12";
  const std::vector<UiQuad> glyphs = QuadsOf("Canvas/Panel/Label");
  // "Bank" gives four quads and "12" two; the line break gives none. Index 4 is therefore the "1"
  // that opens the second line.
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_LT(glyphs[4].Bounds().Top(), glyphs[0].Bounds().y + 10) << "the second line sits below the first";
}

TEST_F(UiDrawListTest, ImagesFillTheirFraction) {
  struct Case {
    FillMethod method;
    float fill;
    UiRect expected;  // bounds of what is drawn
    std::size_t quads;
  };
  // The meter is 400 x 100 at (800, 100). A quarter across is 100 wide, and half upward is 50 high
  // from the bottom edge. The radial fill starts at the top centre, x = 1000, and goes clockwise
  // in eighths: 0.5 takes four, while 0.3 takes 2.4, so two whole ones and a part of the third.
  const Case cases[] = {
      {FillMethod::Horizontal, 0.25f, {800, 100, 100, 100}, 1}, {FillMethod::Vertical, 0.5f, {800, 100, 400, 50}, 1},
      {FillMethod::Horizontal, 1.5f, {800, 100, 400, 100}, 1},  // clamped
      {FillMethod::Radial, 0.5f, {1000, 100, 200, 100}, 4},     // the right half, in four eighths
      {FillMethod::Radial, 0.3f, {1000, 100, 200, 100}, 3},     // past the right edge's middle
  };
  for (const Case& c : cases) {
    Meter().fillMethod = c.method;
    Meter().fillAmount = c.fill;
    const std::vector<UiQuad> quads = QuadsOf("Canvas/Meter");
    // The count is asserted because BoundsOf and quads[0] below both need at least one quad.
    ASSERT_EQ(quads.size(), c.quads) << "method " << static_cast<int>(c.method) << " fill " << c.fill;
    const UiRect bounds = BoundsOf(quads);
    EXPECT_NEAR(bounds.x, c.expected.x, 1e-3) << "method " << static_cast<int>(c.method) << " fill " << c.fill;
    EXPECT_NEAR(bounds.width, c.expected.width, 1e-3) << "method " << static_cast<int>(c.method) << " fill " << c.fill;
    // The height is left out for the radial fill: at 0.3 it stops partway down the right side and
    // does not reach the bottom.
    if (c.method != FillMethod::Radial) {
      EXPECT_NEAR(bounds.height, c.expected.height, 1e-3) << "method " << static_cast<int>(c.method);
    }
    EXPECT_EQ(quads[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(quads[0].kind, UiQuad::Kind::Solid);
  }
  // An empty meter gives no quads at all, rather than one without area. The method is still the
  // radial one from the last case.
  Meter().fillAmount = 0;
  EXPECT_TRUE(QuadsOf("Canvas/Meter").empty());
}

TEST_F(UiDrawListTest, ParentsDrawBeforeChildrenAndAButtonOutOfUseIsTinted) {
  const UiDrawList& list = GetEngine().GetUi().BuildDrawList(1640, 740);
  ASSERT_FALSE(list.Quads().empty());
  // Later quads cover earlier ones. With the panel first and the meter last, the label's quads lie
  // between them and so on top of their panel.
  EXPECT_EQ(list.Quads().front().source, &Find("Canvas/Panel"));
  EXPECT_EQ(list.Quads().back().source, &Find("Canvas/Meter"));

  // The tint multiplies the alpha by 0.4, so 0.5 becomes 0.2 for the panel and for the label. The
  // label's red, green and blue stay as they were, which the black panel could not show.
  Find("Canvas/Panel").GetComponent<Button>()->interactable = false;
  const std::vector<UiQuad> panel = QuadsOf("Canvas/Panel");
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0].color, (Color{0, 0, 0, 0.2f})) << "the panel's colour times the disabled tint";
  const std::vector<UiQuad> label = QuadsOf("Canvas/Panel/Label");
  ASSERT_FALSE(label.empty());
  EXPECT_EQ(label[0].color, (Color{0.2f, 0.4f, 0.6f, 0.2f})) << "the label inside fades with its button";
}

TEST_F(UiDrawListTest, AMissingFontIsNamedOnceAndLabelsDrawNothing) {
  GetEngine().GetUi().SetFontFile("/nonexistent/NoSuchFont.ttf");
  EXPECT_TRUE(QuadsOf("Canvas/Panel/Label").empty());
  EXPECT_EQ(QuadsOf("Canvas/Meter").size(), 1u) << "images still draw";
  // Two lists have been built with the missing font by now, so a single error shows that it is not
  // reported again for each list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("/nonexistent/NoSuchFont.ttf"));
  EXPECT_THAT(errors[0], ::testing::HasSubstr("it ships in the content folder"));
}

struct PictureShapeCase {
  int width, height;            // pixels of the picture, on the 400 x 100 meter
  // v goes up from the bottom of the picture to its top.
  float u0, u1, vBottom, vTop;  // the part of it that shows
};

// A picture covers its image with its shape kept: a narrower one loses its top and bottom, a
// wider one its sides, evenly; fill does not cut it.
TEST_F(UiDrawListTest, APictureCoversItsImageWithItsShapeKept) {
  // The meter is 4 : 1. A 2 x 1 picture made 400 wide is 200 high, so the middle half of its
  // height shows: 0.25..0.75. An 8 x 1 picture made 100 high is 800 wide and loses a quarter at
  // each side. At 4 x 1 the whole picture fits.
  for (const PictureShapeCase& c : {PictureShapeCase{2, 1, 0, 1, 0.25f, 0.75f},
                                    PictureShapeCase{8, 1, 0.25f, 0.75f, 0, 1}, PictureShapeCase{4, 1, 0, 1, 0, 1}}) {
    Sprite picture;
    // Four bytes for each pixel, all at 255. The cast comes first so that the product is worked
    // out as a size and not as an int.
    picture.SetPicture(c.width, c.height,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(c.width) * c.height * 4, 255));
    Meter().picture = &picture;
    // A solid meter would be cut to 200 wide by this; the bounds below must still be the full 400
    // x 100.
    Meter().fillAmount = 0.5f;
    const std::vector<UiQuad> quads = QuadsOf("Canvas/Meter");
    ASSERT_EQ(quads.size(), 1u) << c.width << " x " << c.height;
    const UiQuad& quad = quads[0];
    EXPECT_EQ(quad.kind, UiQuad::Kind::Picture);
    EXPECT_EQ(quad.picture, &picture);
    const UiRect bounds = quad.Bounds();
    EXPECT_FLOAT_EQ(bounds.width, 400);
    EXPECT_FLOAT_EQ(bounds.height, 100);
    // Corners counter-clockwise from the bottom-left.
    EXPECT_FLOAT_EQ(quad.corners[0].u, c.u0) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(quad.corners[2].u, c.u1) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(quad.corners[0].v, c.vBottom) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(quad.corners[2].v, c.vTop) << c.width << " x " << c.height;
    // The image holds a plain pointer to a sprite that lives for one pass of the loop, so it has
    // to let go before the pass ends.
    Meter().picture = nullptr;
  }
}

}  // namespace
}  // namespace ravelmoor::testing
