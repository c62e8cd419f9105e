#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayPass.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
// The cast comes before the division, since 320 / 180 in integers would give 1 instead of about
// 1.78.
constexpr float kAspect = static_cast<float>(kWidth) / kHeight;

// Channels are kept as int so that they print as numbers, where a byte would stream as a
// character, and so that sums and differences have room.
struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return r + g + b; }
};

// It stands in the same namespace as Rgb, which is how the test framework's messages find it by
// argument lookup.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A sun shining down at 45 degrees toward +x, a white ground, a red 2 × 2 × 2 box standing on
// the origin and an orthographic camera looking straight down with +z at the top of the frame.
// The box's shadow therefore lies on the ground from x = 1 to x = 3, for z from −1 to 1.
constexpr std::string_view kBoxScene = R"({ "objects": [
  { "name": "Sun", "rotation": [45, 90, 0], "components": [ { "type": "Light", "shadowStrength": 1 } ] },
  { "name": "Camera", "position": [0, 20, 0], "rotation": [90, 0, 0],
    "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
  { "name": "Ground", "scale": [40, 1, 40], "components": [ { "type": "MeshRenderer", "mesh": "Plane", "isStatic": true } ] },
  { "name": "Box", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [ { "type": "MeshRenderer" } ] }
] })";

// Renders offscreen into a small frame; skips when this machine cannot make an offscreen GL
// context at all.
class RenderPixelsTest : public EngineFixture {
 protected:
  void SetUp() override {
    std::string error;
    // The window comes first because the renderer needs its GL context. Failing to get one depends
    // on the machine and skips the test, whereas a renderer that cannot initialise on a working
    // context fails it. Either way the test body does not run, so it can rely on renderer_ being
    // set.
    if (!window_.Open("RenderPixelsTest", kWidth, kHeight, false, WindowMode::Offscreen, error)) {
      GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << error;
    }
    renderer_ = std::make_unique<Renderer>(GetEngine().GetRender());
    ASSERT_TRUE(renderer_->Initialise(error)) << error;
    GetEngine().GetInput().SetScreenSize(kWidth, kHeight);
  }

  // Reading back follows each render at once, so pixels_ holds the latest frame. Rgb values taken
  // from an earlier frame are copies and can still be compared with the new one.
  void Draw() {
    renderer_->RenderFrame({kWidth, kHeight}, 0);
    renderer_->ReadPixels(pixels_);
  }

  Rgb PixelAt(int x, int y) const {
    // Four bytes make a pixel and rows count from the bottom of the frame, so pixel (2, 2) starts
    // at byte (2 × 320 + 2) × 4 = 2568. The row length is fixed at kWidth, so this suits frames
    // drawn by Draw and not those of another size. Coordinates must lie inside the frame, as
    // nothing is clamped.
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }

  // The pixel showing ground point (x, z) through the top-down camera of kBoxScene.
  Rgb GroundPixel(float x, float z, float orthographicSize = 5) const {
    // The ground position is scaled to −1 to 1 across the view, then to 0 to 1, then to pixels.
    // With size 5 the half width is about 8.89, so x = 2 gives 0.225, then 0.6125, and lands at
    // about column 196; z = 0 lands on row 90. Points must stay inside the view, or the pixel
    // index leaves the frame.
    const int px = static_cast<int>((x / (orthographicSize * kAspect) + 1) / 2 * kWidth);
    const int py = static_cast<int>((z / orthographicSize + 1) / 2 * kHeight);
    return PixelAt(px, py);
  }

  void ShowRedBox() {
    // The component receives the material's address, so the material is a fixture member and lasts
    // through all draws of a test body.
    red_.color = {1, 0, 0, 1};
    Find("Box").GetComponent<MeshRenderer>()->SetMaterial(&red_);
  }

  // Members are destroyed in reverse order, so the renderer goes while the window and its GL
  // context still exist. Both go before the base fixture, whose render world the renderer was
  // built on.
  Window window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  Material red_;
};

TEST_F(RenderPixelsTest, TheLitBoxAndItsShadowLieWhereTheSunPutsThem) {
  ASSERT_TRUE(LoadScene(kBoxScene));
  ShowRedBox();
  Draw();

  const Rgb boxTop = GroundPixel(0, 0);
  EXPECT_GT(boxTop.r, 140) << "box top " << boxTop;
  EXPECT_LT(boxTop.g, 40) << "box top " << boxTop;

  const Rgb shadow = GroundPixel(2, 0);
  // The lit spots surround the shadow: one on the sunward side, one beyond its end at x = 3 and
  // one beside its edge at z = 1. A shadow thrown the wrong way, too long or too wide would darken
  // one of them.
  const Rgb litBeforeBox = GroundPixel(-3, 0);
  const Rgb litPastShadow = GroundPixel(4, 0);
  const Rgb besideShadow = GroundPixel(2, 2.5f);
  // Multiplying by 10 and 7 asks for less than 70 percent of the lit brightness in whole numbers:
  // against lit ground of 600, the shadow has to be below 420.
  EXPECT_LT(shadow.Brightness() * 10, litBeforeBox.Brightness() * 7)
      << "shadow " << shadow << " against lit ground " << litBeforeBox;
  for (const Rgb& lit : {litPastShadow, besideShadow}) {
    EXPECT_NEAR(lit.Brightness(), litBeforeBox.Brightness(), 6) << lit << " against " << litBeforeBox;
  }

  const std::filesystem::path file = DataFolder() / "box.png";
  ASSERT_TRUE(WritePng(file, kWidth, kHeight, pixels_));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
}

TEST_F(RenderPixelsTest, ShadowQualityDecidesWhetherTheShadowIsDrawn) {
  struct Case {
    ShadowQuality quality;
    LightShadows lightShadows;
    bool shadowed;
  };
  // The light and the settings must both allow a shadow. HardOnly still draws one for a Soft
  // light, while Disable in the settings or None on the light is enough to remove it.
  const Case cases[] = {
      {ShadowQuality::All, LightShadows::Soft, true},  {ShadowQuality::HardOnly, LightShadows::Soft, true},
      {ShadowQuality::All, LightShadows::Hard, true},  {ShadowQuality::Disable, LightShadows::Soft, false},
      {ShadowQuality::All, LightShadows::None, false},
  };
  ASSERT_TRUE(LoadScene(kBoxScene));
  RenderSettings& settings = GetEngine().GetRender().Settings();
  // The scene is loaded once and the settings and the light are changed between draws, so each
  // case also shows that the change takes effect on the next frame.
  for (const Case& c : cases) {
    settings.SetShadowQuality(c.quality);
    Find("Sun").GetComponent<Light>()->shadows = c.lightShadows;
    Draw();
    const Rgb shadow = GroundPixel(2, 0), lit = GroundPixel(-3, 0);
    const bool darker = shadow.Brightness() * 10 < lit.Brightness() * 7;
    EXPECT_EQ(darker, c.shadowed) << "quality " << static_cast<int>(c.quality) << ", light "
                                  << static_cast<int>(c.lightShadows) << ": " << shadow << " against " << lit;
    EXPECT_EQ(renderer_->LastFrameStats().shadowDrawCalls > 0, c.shadowed)
        << "without shadows the shadow pass is not drawn at all";
  }
  settings.SetShadowQuality(ShadowQuality::All);
  settings.SetShadowDistance(0);
  Draw();
  EXPECT_NEAR(GroundPixel(2, 0).Brightness(), GroundPixel(-3, 0).Brightness(), 6) << "a shadow distance of 0";
}

TEST_F(RenderPixelsTest, ChangingAMaterialsColourRecoloursEveryRendererUsingIt) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Camera", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
    { "name": "Left", "position": [-3, 0, 0], "components": [ { "type": "MeshRenderer", "isStatic": true } ] },
    { "name": "Right", "position": [3, 0, 0], "components": [ { "type": "MeshRenderer" } ] }
  ] })"));
  // A static and a movable renderer share this one material. Its colour has to be read afresh at
  // each draw; if it were baked into the static geometry, Left would stay red after the change
  // below.
  Material paint;
  paint.color = {1, 0, 0, 1};
  Find("Left").GetComponent<MeshRenderer>()->SetMaterial(&paint);
  Find("Right").GetComponent<MeshRenderer>()->SetMaterial(&paint);
  Draw();
  for (float x : {-3.0f, 3.0f}) {
    const Rgb c = GroundPixel(x, 0);
    EXPECT_TRUE(c.r > 200 && c.b < 30) << "red at x " << x << ": " << c;
  }

  paint.color = {0, 0, 1, 1};
  Draw();
  for (float x : {-3.0f, 3.0f}) {
    const Rgb c = GroundPixel(x, 0);
    EXPECT_TRUE(c.b > 200 && c.r < 30) << "blue at x " << x << ": " << c;
  }
}

// Two cars of a body, a turned wheel and glass that throws no shadow, under a low sun: drawn as
// models, one call for both cars in each pass, or with every part an object of its own.
std::string CarsScene(bool asModels) {
  std::string scene = R"({ "objects": [
    { "name": "Sun", "rotation": [40, 60, 0], "components": [ { "type": "Light", "shadowStrength": 1 } ] },
    { "name": "Camera", "position": [0, 12, -12], "rotation": [45, 0, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
    { "name": "Ground", "scale": [40, 1, 40], "components": [ { "type": "MeshRenderer", "mesh": "Plane", "isStatic": true } ] })";
  struct Part {
    const char* name;
    float x, y, turn;
    const char* mesh;
    bool casts;
  };
  const Part parts[] = {{"Body", 0, 0.8f, 0, "Box", true},
                        {"Wheel", 1, 0.4f, 30, "Cylinder", true},
                        {"Glass", 0, 1.6f, 0, "Sphere", false}};
  for (const float carX : {-2.5f, 2.5f}) {
    const std::string car = carX < 0 ? "Left" : "Right";
    const float turn = carX < 0 ? 1 : 2;  // the wheels of the two cars stand at their own angles
    if (asModels)
      scene += R"(, { "name": ")" + car + R"(", "position": [)" + std::to_string(carX) + R"(, 0, 0], "children": [ )";
    for (std::size_t i = 0; i < std::size(parts); ++i) {
      const Part& part = parts[i];
      const float x = asModels ? part.x : carX + part.x;
      scene += std::string(asModels && i == 0 ? "" : ", ") + R"({ "name": ")" + (asModels ? "" : car) + part.name +
               R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(part.y) +
               R"(, 0], "rotation": [0, 0, )" + std::to_string(part.turn * turn) +
               R"(], "components": [ { "type": "MeshRenderer", "mesh": ")" + part.mesh + R"(", "castShadows": )" +
               (part.casts ? "true" : "false") + " } ] }";
    }
    if (asModels) scene += " ] }";
  }
  return scene + " ] }";
}

TEST_F(RenderPixelsTest, AModelDrawsAsItsPartsWouldEachAlone) {
  // Models go first, without shadows first: the renderer's very first frame, with no shadow pass
  // before its models, must not lean on state a later one leaves.
  for (const ShadowQuality quality : {ShadowQuality::Disable, ShadowQuality::All}) {
    SCOPED_TRACE(quality == ShadowQuality::All ? "with shadows" : "without shadows");
    std::vector<std::uint8_t> models;
    for (const bool asModels : {true, false}) {
      ASSERT_TRUE(LoadScene(CarsScene(asModels)));
      GetEngine().GetRender().Settings().SetShadowQuality(quality);
      Material paint;
      paint.color = {0.9f, 0.1f, 0.1f, 1};
      Find(asModels ? "Left/Body" : "LeftBody").GetComponent<MeshRenderer>()->SetMaterial(&paint);
      Find(asModels ? "Right/Body" : "RightBody").GetComponent<MeshRenderer>()->SetMaterial(&paint);
      Draw();
      if (!asModels) {
        ASSERT_EQ(pixels_.size(), models.size());
        int differing = 0;
        for (std::size_t at = 0; at < pixels_.size(); ++at) differing += std::abs(pixels_[at] - models[at]) > 1;
        EXPECT_EQ(differing, 0) << "of " << pixels_.size() << " channels";
        continue;
      }
      models = pixels_;
      EXPECT_EQ(renderer_->LastFrameStats().shadowDrawCalls > 0, quality == ShadowQuality::All);
      const int calls = renderer_->LastFrameStats().drawCalls;
      auto bodyPixels = [this](bool red) {
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            const Rgb c = PixelAt(x, y);
            count += red ? c.r > 100 && c.b < 60 : c.b > 100 && c.r < 60;
          }
        }
        return count;
      };
      EXPECT_GT(bodyPixels(true), 0);
      paint.color = {0.1f, 0.1f, 0.9f, 1};
      Draw();
      EXPECT_EQ(renderer_->LastFrameStats().drawCalls, calls);
      EXPECT_EQ(bodyPixels(true), 0) << "a model reads its materials when drawn";
      EXPECT_GT(bodyPixels(false), 0);
      paint.color = {0.9f, 0.1f, 0.1f, 1};
      Draw();
    }
  }
}

TEST_F(RenderPixelsTest, OnlyTheEnabledCameraRendersAndItsOrthographicSizeZooms) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Near", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 2.5, "backgroundColor": [0, 1, 0] } ] },
    { "name": "Far", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "backgroundColor": [0, 0, 1], "enabled": false } ] },
    { "name": "Box", "scale": [2, 2, 2], "components": [ { "type": "MeshRenderer" } ] }
  ] })"));
  ShowRedBox();
  // The box's width in pixels along the middle row.
  auto boxWidth = [this] {
    int red = 0;
    // The backgrounds are pure green and pure blue, so a red value over 100 marks the box. The
    // middle row passes through the box, which is centred under both cameras.
    for (int x = 0; x < kWidth; ++x) red += PixelAt(x, kHeight / 2).r > 100 ? 1 : 0;
    return red;
  };
  Camera& nearCamera = *Find("Near").GetComponent<Camera>();
  Camera& farCamera = *Find("Far").GetComponent<Camera>();

  Draw();
  EXPECT_GT(PixelAt(2, 2).g, 200) << "the near camera's background " << PixelAt(2, 2);
  // The view is 2 × 2.5 × 1.78 = 8.89 units across, so the 2-unit box covers about 72 of the 320
  // pixels. Doubling the size to 5 and then to 10 should give about 36 and 18.
  const int nearWidth = boxWidth();
  // 2 units of a view 2 × 2.5 × aspect units across.
  EXPECT_NEAR(nearWidth, kWidth * 2 / (2 * 2.5f * kAspect), 2);

  // One camera is disabled before the other is enabled, so each draw has a single candidate and
  // neither depth nor enabling order plays a part.
  nearCamera.SetEnabled(false);
  farCamera.SetEnabled(true);
  Draw();
  EXPECT_GT(PixelAt(2, 2).b, 200) << "the far camera's background " << PixelAt(2, 2);
  EXPECT_NEAR(boxWidth(), nearWidth / 2.0, 2);

  farCamera.orthographicSize = 10;
  Draw();
  EXPECT_NEAR(boxWidth(), nearWidth / 4.0, 2);
}

// Notes each call with the frame size it was given.
class RecordingOverlay : public OverlayPass {
 public:
  // The list is held by reference and shared between overlays, so that their calls form one
  // sequence whose order can be checked. It must outlive them.
  RecordingOverlay(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
  void Draw(const Viewport& viewport) override {
    calls_.push_back(name_ + " " + std::to_string(viewport.width) + "x" + std::to_string(viewport.height));
  }

 private:
  std::vector<std::string>& calls_;
  std::string name_;
};

// Blended smoke writes its own alpha into the frame; a screenshot must not turn see-through there.
TEST_F(RenderPixelsTest, TheReadFrameIsOpaqueUnderBlendedEffects) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Camera", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
    { "name": "Smoke", "components": [ { "type": "ParticleEmitter", "looping": false, "burstCount": 40, "rateOverTime": 0,
        "startLifetime": 5, "startSpeed": 0.5, "startSize": 3, "endSize": 3, "spreadAngle": 90,
        "color": [0.2, 0.2, 0.2, 0.4], "maxParticles": 40 } ] }
  ] })"));
  // The burst comes from the simulation, so frames have to run before the draw for there to be any
  // smoke.
  RunFrames(2);
  Draw();
  // An empty or short buffer would let the loop below pass without looking at the whole frame. The
  // full size is 320 × 180 × 4 = 230400 bytes.
  ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
  int smokePixels = 0;
  for (std::size_t at = 0; at < pixels_.size(); at += 4) {
    ASSERT_EQ(pixels_[at + 3], 255) << "pixel " << at / 4;
    // The first pixel, in the bottom left corner, serves as the background colour, and each pixel
    // that differs from it adds 1. The total guards against opaque alpha passing merely because no
    // smoke was drawn.
    smokePixels += pixels_[at] != pixels_[0] || pixels_[at + 1] != pixels_[1] || pixels_[at + 2] != pixels_[2];
  }
  EXPECT_GT(smokePixels, 100) << "the smoke was drawn";
}

// One white, still block of `size` at `depth` before a camera on a black background, looking along +z.
std::string OneBlockScene(bool orthographic, float size, float depth) {
  return std::string(R"({ "objects": [
    { "name": "Camera", "components": [ { "type": "Camera", "fieldOfView": 60, "orthographicSize": 5,
        "backgroundColor": [0, 0, 0], "orthographic": )") +
         (orthographic ? "true" : "false") + R"( } ] },
    { "name": "Block", "position": [0, 0, )" +
         std::to_string(depth) +
         R"(], "components": [ { "type": "ParticleEmitter", "looping": false, "burstCount": 1, "rateOverTime": 0,
        "startLifetime": 100, "startSpeed": 0, "startSize": )" +
         std::to_string(size) + R"(, "endSize": )" + std::to_string(size) +
         R"(, "color": [1, 1, 1, 1], "maxParticles": 1 } ] }
  ] })";
}

// Rows of the middle column the block lights.
int LitRows(const std::vector<std::uint8_t>& rgba) {
  int rows = 0;
  for (int y = 0; y < kHeight; ++y) rows += rgba[(static_cast<std::size_t>(y) * kWidth + kWidth / 2) * 4] > 8 ? 1 : 0;
  return rows;
}

// Blended blocks right before a chase camera would fill the frame many times over: they fade out
// as they come near and are not drawn at all nearer still.
TEST_F(RenderPixelsTest, ParticlesNearAPerspectiveCameraFadeAndThenMakeNoFragments) {
  struct Case {
    float depth;
    int least, most;  // brightness of the middle pixel, of 765
  };
  const Case cases[] = {{0.5f, 0, 0}, {0.8f, 0, 0}, {2, 150, 600}, {6, 750, 765}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadScene(OneBlockScene(false, 0.5f, c.depth)));
    RunFrames(1);
    renderer_->CountFragments(true);
    Draw();
    const int brightness = PixelAt(kWidth / 2, kHeight / 2).Brightness();
    EXPECT_GE(brightness, c.least) << "a block " << c.depth << " m ahead";
    EXPECT_LE(brightness, c.most) << "a block " << c.depth << " m ahead";
    if (c.most == 0) {
      EXPECT_EQ(renderer_->LastFrameStats().fragments, 0) << "a block " << c.depth << " m ahead";
    }
  }
}

// However big a block grows, its edge covers at most half the view's height (a little more for
// the face nearest a perspective camera), so one block of smoke is never a wall.
TEST_F(RenderPixelsTest, AParticlesBlockIsCappedToHalfTheViewsHeight) {
  struct Case {
    bool orthographic;
    float size, depth;
    int least, most;  // rows of the middle column
  };
  const Case cases[] = {
      {false, 8, 10, 115, 135},  // 208 rows uncapped
      {false, 2, 10, 30, 36},    // small enough to keep its size
      {true, 8, 10, 88, 92},     // 144 rows uncapped
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadScene(OneBlockScene(c.orthographic, c.size, c.depth)));
    RunFrames(1);
    Draw();
    const int rows = LitRows(pixels_);
    const char* view = c.orthographic ? "orthographic" : "perspective";
    EXPECT_GE(rows, c.least) << view << ", a block of " << c.size << " m";
    EXPECT_LE(rows, c.most) << view << ", a block of " << c.size << " m";
  }
}

// Sixty blocks of fire on top of each other right before the camera would shade the same pixels
// sixty times; an emitter is thinned to a few blocks, more opaque, still plainly drawn.
TEST_F(RenderPixelsTest, AnEmitterCoveringTheFrameManyTimesOverIsThinnedToAFewBlocks) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Camera", "components": [ { "type": "Camera", "fieldOfView": 60, "backgroundColor": [0, 0, 0] } ] },
    { "name": "Fire", "position": [0, 0, 6], "components": [ { "type": "ParticleEmitter", "looping": false,
        "burstCount": 60, "rateOverTime": 0, "startLifetime": 100, "startSpeed": 0, "startSize": 2, "endSize": 2,
        "color": [1, 0.5, 0, 0.5], "maxParticles": 60 } ] }
  ] })"));
  RunFrames(1);
  renderer_->CountFragments(true);
  Draw();
  const std::int64_t fragments = renderer_->LastFrameStats().fragments;
  const int rows = LitRows(pixels_);
  ASSERT_GT(rows, 30) << "the block is drawn at its size";
  const std::int64_t oneBlock = std::int64_t{rows} * rows * 2;  // its hexagon's area, and some
  EXPECT_LE(fragments, 4 * oneBlock) << "fragments for one block's " << rows << " rows";
  EXPECT_GT(PixelAt(kWidth / 2, kHeight / 2).r, 150) << "about as solid as the sixty would be";
}

TEST_F(RenderPixelsTest, OverlaysDrawAfterTheSceneInTheOrderAddedAtTheFramesSize) {
  ASSERT_TRUE(LoadScene(kBoxScene));
  std::vector<std::string> calls;
  RecordingOverlay interface(calls, "interface"), touchControls(calls, "touch");
  renderer_->AddOverlayPass(interface);
  renderer_->AddOverlayPass(touchControls);
  // Adding the pass again must neither make it draw twice per frame nor move it behind the touch
  // pass; the four calls from two draws show both.
  renderer_->AddOverlayPass(interface);  // once is enough
  Draw();
  Draw();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"interface 320x180", "touch 320x180", "interface 320x180", "touch 320x180"}));
  calls.clear();
  renderer_->RemoveOverlayPass(interface);
  Draw();
  EXPECT_EQ(calls, (std::vector<std::string>{"touch 320x180"}));
  // The overlays are locals while the renderer lives on in the fixture, so each one is taken out
  // before the body ends.
  renderer_->RemoveOverlayPass(touchControls);
}

TEST_F(RenderPixelsTest, TheInterfaceIsDrawnOverTheLitScene) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Sun", "rotation": [45, 90, 0], "components": [ { "type": "Light", "shadowStrength": 1 } ] },
    { "name": "Camera", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5 } ] },
    { "name": "Ground", "scale": [40, 1, 40], "components": [ { "type": "MeshRenderer", "mesh": "Plane", "isStatic": true } ] },
    { "name": "Box", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [ { "type": "MeshRenderer" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Title", "components": [
          { "type": "RectTransform", "anchorMin": [0.02, 0.75, 0], "anchorMax": [0.6, 0.98, 0], "sizeDelta": [0, 0, 0] },
          { "type": "Text", "text": "WANTED", "fontSize": 150, "alignment": "UpperLeft", "color": [0, 0, 0, 1] } ] },
      { "name": "Go", "components": [
          { "type": "RectTransform", "anchorMin": [0.7, 0.05, 0], "anchorMax": [0.95, 0.25, 0], "sizeDelta": [0, 0, 0] },
          { "type": "Image", "color": [0, 0, 1, 1] }, { "type": "Button" } ] } ] }
  ] })"));
  ShowRedBox();
  renderer_->AddOverlayPass(GetEngine().GetUi().Pass());
  RunFrames(1);
  Draw();
  // The frame has already been read into pixels_, so removing the pass here does not affect the
  // checks below.
  renderer_->RemoveOverlayPass(GetEngine().GetUi().Pass());

  // Dark glyph pixels inside the title's rectangle, none in the lit ground below it.
  auto darkPixelsIn = [this](int x0, int y0, int x1, int y1) {
    int dark = 0;
    for (int y = y0; y < y1; ++y) {
      // Black letters fall below a channel sum of 60 out of 765, which the lit white ground stays
      // well above.
      for (int x = x0; x < x1; ++x) dark += PixelAt(x, y).Brightness() < 60 ? 1 : 0;
    }
    return dark;
  };
  // The rectangle follows from the title's anchors: 0.02 to 0.6 of 320 is about 6 to 192, and 0.75
  // to 0.98 of 180 is 135 to 176, counted from the bottom.
  EXPECT_GT(darkPixelsIn(6, 135, 192, 176), 100) << "the title's letters";
  EXPECT_EQ(darkPixelsIn(6, 60, 100, 120), 0) << "the ground under the title";

  // The button's anchors span columns 224 to 304 and rows 9 to 45, so (265, 27) is about its
  // middle. The box's centre at (160, 90) lies outside both interface rectangles.
  const Rgb button = PixelAt(265, 27), box = GroundPixel(0, 0);
  EXPECT_TRUE(button.b > 200 && button.r < 30) << "the button " << button;
  EXPECT_GT(box.r, 140) << "the box still shows beside the interface " << box;
}

// The settings' resolutions size the frame the game draws; the window stays as the player left it.
TEST_F(RenderPixelsTest, TheFrameTakesTheChosenSizeAndTheWindowKeepsItsOwn) {
  ASSERT_TRUE(LoadScene(kBoxScene));
  RunFrames(1);
  const ScreenResolution choices[] = {{820, 370, true}, {1230, 555, true}, {1640, 740, true}};
  for (const ScreenResolution& choice : choices) {
    renderer_->RenderFrame({choice.width, choice.height}, 0);
    EXPECT_EQ(renderer_->FrameSize().width, choice.width);
    EXPECT_EQ(renderer_->FrameSize().height, choice.height);
    // A buffer of its own is used because PixelAt assumes rows of kWidth pixels. For 820 × 370 the
    // expected size is 1213600 bytes.
    std::vector<std::uint8_t> pixels;
    renderer_->ReadPixels(pixels);
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(choice.width) * choice.height * 4) << "a screenshot is the frame";
    EXPECT_EQ(window_.DrawableSize().width, kWidth);
    EXPECT_EQ(window_.DrawableSize().height, kHeight);
    // The frame is presented at the window's size, which differs from the frame's, and the next
    // round checks again that the window has not taken on the chosen size.
    renderer_->PresentTo(window_.DrawableSize());
  }
  // Resized by hand, the window reports its new size; the frame follows only when asked.
  window_.SetResolution(400, 200, false);
  // The new size is reported straight after the call, with no frame drawn in between.
  EXPECT_EQ(window_.DrawableSize().width, 400);
  EXPECT_EQ(window_.DrawableSize().height, 200);
}

}  // namespace
}  // namespace ravelmoor::testing
