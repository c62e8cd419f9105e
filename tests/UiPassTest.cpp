#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/Engine.h"
#include "platform/render/OverlayPass.h"
#include "platform/ui/UiPass.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

constexpr int kWidth = 410;
constexpr int kHeight = 185;  // a quarter of 1640 x 740 in each direction

// A red panel on the left and a large white "HI" on the right, laid out for 1640 x 740.
constexpr std::string_view kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [0.5, 1, 0], "sizeDelta": [0, 0, 0] },
        { "type": "Image", "color": [1, 0, 0, 1] } ] },
    { "name": "Label", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0] },
        { "type": "Text", "text": "HI", "fontSize": 400 } ] } ] } ] })";

// An OpenGL 3.3 core context of SDL's offscreen video driver: real drawing without a display.
class OffscreenContext {
 public:
  OffscreenContext() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL's offscreen video driver does not start: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow("UiPassTest", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) error_ = std::string("no OpenGL 3.3 context in the offscreen driver: ") + SDL_GetError();
  }
  ~OffscreenContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up: quitting it unloads the GL driver, and the driver's few
    // lifetime allocations would then show as leaks that no suppression can name.
  }
  const std::string& Error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

struct Pixel {
  int r, g, b;
};

class UiPassTest : public EngineFixture {
 protected:
  Pixel At(const std::vector<unsigned char>& pixels, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};

TEST_F(UiPassTest, DrawsPanelsAndLabelsWhereTheLayoutPutsThem) {
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver keeps a few allocations (context, shader compiler) for the life of the
  // process; they are not ours, and the draw list's own code is leak-checked by the other tests.
  __lsan::ScopedDisabler driverAllocations;
#endif
  OffscreenContext gl;
  if (!gl.Error().empty()) GTEST_SKIP() << gl.Error();
  ASSERT_TRUE(LoadScene(kScene));
  RunFrames(1);

  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  UiPass& pass = static_cast<UiPass&>(GetEngine().GetUi().Pass());
  pass.Draw(Viewport{kWidth, kHeight});
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(pass.LastQuadCount(), 3);

  const Pixel panel = At(pixels, 50, 90);
  EXPECT_GT(panel.r, 240);
  EXPECT_LT(panel.g, 10);
  // The label's half: white where the letters are, black between them and around them.
  int white = 0, black = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = kWidth / 2 + 2; x < kWidth; ++x) {
      const Pixel p = At(pixels, x, y);
      if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
      if (p.r < 10 && p.g < 10 && p.b < 10) ++black;
    }
  }
  const int half = (kWidth / 2 - 2) * kHeight;
  EXPECT_GT(white, half / 30) << "the letters cover part of their half (white " << white << " of " << half << ")";
  EXPECT_GT(black, half / 3) << "but not all of it (black " << black << " of " << half << ")";
  const Pixel corner = At(pixels, kWidth - 2, kHeight - 2);
  EXPECT_LT(corner.r + corner.g + corner.b, 10) << "nothing is drawn in the top-right corner";
  pass.ReleaseGl();
}

}  // namespace
}  // namespace ravelmoor::testing
