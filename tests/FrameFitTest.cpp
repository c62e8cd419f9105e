/*
 * Checks how a frame of one size is fitted into a window of another, and how window points are
 * mapped back into the frame. Every frame is paired with every window, and the fit is held to
 * rules on size, shape and centring instead of fixed numbers. A second test covers the choice of
 * the frame's own size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/render/FrameFit.h"

namespace ravelmoor {
namespace {

// Each of the settings' three frames shown in windows of several shapes: the picture keeps its
// shape, fills the window one way, and sits in the middle with equal bars.
TEST(FrameFitTest, TheFrameFillsTheWindowOneWayAndKeepsItsShape) {
  const Viewport frames[] = {{1640, 740}, {1230, 555}, {820, 370}};
  const Viewport windows[] = {{1640, 740}, {1920, 1080}, {800, 800}, {3000, 740}, {1280, 578}, {640, 480}};
  for (const Viewport& frame : frames) {
    for (const Viewport& window : windows) {
      const FrameFit fit = FrameFit::Of(frame, window);
      // Names the pair in each failure message, since the loops share the same checks.
      const std::string what = std::to_string(frame.width) + "x" + std::to_string(frame.height) + " in " +
                               std::to_string(window.width) + "x" + std::to_string(window.height);
      EXPECT_TRUE(fit.width == window.width || fit.height == window.height) << what;
      EXPECT_LE(fit.width, window.width) << what;
      EXPECT_LE(fit.height, window.height) << what;
      // Whole pixels cannot keep the ratio exactly, hence the tolerance. A 1640x740 frame in an
      // 800x800 window becomes 800 wide and about 361 high, and both ratios are near 2.216.
      EXPECT_NEAR(static_cast<double>(fit.width) / fit.height, static_cast<double>(frame.width) / frame.height, 0.01)
          << what;
      // Equal bars would make this sum zero; an odd number of spare pixels leaves it one off. With
      // 361 rows in 800, 439 are spare, so the bars are 219 and 220.
      EXPECT_LE(std::abs(2 * fit.x + fit.width - window.width), 1) << what << ": centred across";
      EXPECT_LE(std::abs(2 * fit.y + fit.height - window.height), 1) << what << ": centred up and down";

      // The frame's corners and centre land where the window shows them.
      float x = 0, y = 0;
      fit.ToFrame(fit.offsetX + fit.scale * frame.width * 0.5f, fit.offsetY + fit.scale * frame.height * 0.5f, x, y);
      EXPECT_NEAR(x, frame.width * 0.5f, 0.01f) << what;
      EXPECT_NEAR(y, frame.height * 0.5f, 0.01f) << what;
      fit.ToFrame(-50, -50, x, y);
      EXPECT_EQ(x, 0) << what << ": beyond the corner, the corner";
      EXPECT_EQ(y, 0) << what;
      fit.ToFrame(window.width + 50.0f, window.height + 50.0f, x, y);
      // The far limit is the last pixel, not the size: 1639 for a frame 1640 wide.
      EXPECT_EQ(x, frame.width - 1) << what;
      EXPECT_EQ(y, frame.height - 1) << what;
    }
  }
}

TEST(FrameFitTest, TheFrameIsTheChosenResolutionElseTheWindow) {
  const Viewport window{1920, 1080};
  const Viewport chosen = FrameFit::FrameSize(ScreenResolution{820, 370, true}, window);
  EXPECT_EQ(chosen.width, 820);
  EXPECT_EQ(chosen.height, 370);
  const Viewport own = FrameFit::FrameSize(std::nullopt, window);
  EXPECT_EQ(own.width, 1920);
  EXPECT_EQ(own.height, 1080);
  // Each side is raised to at least 1, so the frame never has an empty side.
  const Viewport minimised = FrameFit::FrameSize(std::nullopt, {0, 0});
  EXPECT_EQ(minimised.width, 1) << "a minimised window still gets a frame to draw";
  EXPECT_EQ(minimised.height, 1);
}

}  // namespace
}  // namespace ravelmoor
