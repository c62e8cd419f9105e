/*
 * Checks how a Camera turns pixels into rays, which camera is chosen to render, and where its view
 * and projection matrices put points. Each test loads its cameras from JSON. The ray tests also
 * set the screen size on Input, which gives the rays their aspect, while the matrix test passes
 * the aspect to ProjectionMatrix itself. Expected values are worked out by hand from the field of
 * view or the orthographic size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

class RenderCameraTest : public EngineFixture {
 protected:
  Camera& CameraOf(std::string_view path) { return *Find(path).GetComponent<Camera>(); }
};

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  // Measures the straight distance between the points instead of comparing axis by axis. The
  // result carries both points, so a failing EXPECT_TRUE prints them.
  if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(RenderCameraTest, ScreenPointToRayCountsPixelsFromTheBottomLeft) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Eye", "components": [ { "type": "Camera", "fieldOfView": 90, "nearClipPlane": 1 } ] },
    { "name": "Map", "position": [10, 0, 0], "components": [ { "type": "Camera", "orthographic": true,
      "orthographicSize": 4, "nearClipPlane": 1, "enabled": false } ] }
  ] })"));
  GetEngine().GetInput().SetScreenSize(200, 100);  // aspect 2
  // Pixel (150, 25) is half way from the centre to the right edge and half way to the bottom, or
  // (0.5, −0.5). The perspective plane is 2 by 1 to each side, giving (1, −0.5, 1). The
  // orthographic one is 8 by 4 around x 10, giving an origin of (14, −2, 1).
  struct Case {
    float x, y;
    Vector3 perspectiveDirection;  // unnormalised: the point on the plane one unit ahead
    Vector3 orthographicOrigin;
  };
  // With a 90 degree vertical field the plane one unit ahead spans ±1 up and ±2 across.
  const Case cases[] = {
      {0, 0, {-2, -1, 1}, {10 - 8, -4, 1}}, {200, 0, {2, -1, 1}, {10 + 8, -4, 1}},
      {0, 100, {-2, 1, 1}, {10 - 8, 4, 1}}, {200, 100, {2, 1, 1}, {10 + 8, 4, 1}},
      {100, 50, {0, 0, 1}, {10, 0, 1}},     {150, 25, {1, -0.5f, 1}, {10 + 4, -2, 1}},
  };
  const Camera& eye = CameraOf("Eye");
  const Camera& map = CameraOf("Map");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
    const Ray perspective = eye.ScreenPointToRay(c.x, c.y);
    EXPECT_TRUE(Near(perspective.direction, c.perspectiveDirection.Normalized()));
    EXPECT_TRUE(Near(perspective.origin, c.perspectiveDirection));  // on the near plane, one unit ahead
    const Ray orthographic = map.ScreenPointToRay(c.x, c.y);
    // Orthographic rays differ in where they start and share one direction, the reverse of
    // perspective rays through a single eye.
    EXPECT_TRUE(Near(orthographic.origin, c.orthographicOrigin));
    EXPECT_TRUE(Near(orthographic.direction, Vector3::Forward()));
  }
}

TEST_F(RenderCameraTest, ScreenPointToRayFollowsTheCamerasTurnAndOrthographicSize) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Down", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "nearClipPlane": 0 } ] }
  ] })"));
  GetEngine().GetInput().SetScreenSize(100, 100);
  Camera& down = CameraOf("Down");
  // Looking straight down, the top of the screen is +z and the right is +x.
  EXPECT_TRUE(Near(down.ScreenPointToRay(100, 100).origin, {5, 20, 5}));
  EXPECT_TRUE(Near(down.ScreenPointToRay(50, 50).direction, Vector3::Down()));
  // Changed on the live camera with no frame run in between, so the ray has to read the current
  // size: 12 units to the left and 12 towards the top.
  down.orthographicSize = 12;
  EXPECT_TRUE(Near(down.ScreenPointToRay(0, 100).origin, {-12, 20, 12}));
}

TEST_F(RenderCameraTest, TheEnabledCameraWithTheHighestDepthRenders) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Iso", "components": [ { "type": "Camera", "orthographic": true } ] },
    { "name": "Chase", "components": [ { "type": "Camera", "enabled": false } ] },
    { "name": "Overview", "active": false, "components": [ { "type": "Camera", "depth": 5 } ] }
  ] })"));
  Engine& engine = GetEngine();
  // The depth of 5 does not help Overview while its object is inactive, and Chase is disabled,
  // which leaves Iso.
  EXPECT_EQ(Camera::Rendering(engine), &CameraOf("Iso"));

  CameraOf("Iso").SetEnabled(false);
  EXPECT_EQ(Camera::Rendering(engine), nullptr) << "no camera is enabled";

  CameraOf("Chase").SetEnabled(true);
  EXPECT_EQ(Camera::Rendering(engine), &CameraOf("Chase"));

  CameraOf("Iso").SetEnabled(true);
  EXPECT_EQ(Camera::Rendering(engine), &CameraOf("Iso")) << "of equal depths the one enabled last";

  Find("Overview").SetActive(true);
  EXPECT_EQ(Camera::Rendering(engine), &CameraOf("Overview")) << "the higher depth wins";

  GetWorld().Destroy(Find("Overview"));
  RunFrames(1);
  // Iso is chosen over Chase because it is still the later of the two to have been enabled.
  EXPECT_EQ(Camera::Rendering(engine), &CameraOf("Iso")) << "a destroyed camera leaves";
}

TEST_F(RenderCameraTest, ProjectionsPutTheViewsEdgesOnTheFramesEdges) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Eye", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "Camera", "fieldOfView": 90, "nearClipPlane": 1, "farClipPlane": 100 } ] },
    { "name": "Map", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 3, "nearClipPlane": 1,
        "farClipPlane": 100 } ] }
  ] })"));
  // Turned 90 degrees to the right, the camera looks along +x and its right is −z.
  const Camera& eye = CameraOf("Eye");
  // Ten units ahead, the 90 degree field reaches 10 up and, at aspect 2, 20 to the right, so the
  // point lands on the top right corner. The expected z is taken from a point straight ahead at
  // the same distance, which leaves only x and y under test.
  const Matrix4 perspective = eye.ProjectionMatrix(2) * eye.ViewMatrix();
  EXPECT_TRUE(
      Near(perspective.TransformPoint({1 + 10, 2 + 10, 3 - 20}), {1, 1, perspective.TransformPoint({11, 2, 3}).z}));
  // Depth runs from −1 to 1 as in OpenGL. The camera is at x 1, so x 2 is one unit ahead and x 101
  // is a hundred.
  EXPECT_NEAR(perspective.TransformPoint({2, 2, 3}).z, -1, 1e-4f) << "the near plane";
  EXPECT_NEAR(perspective.TransformPoint({101, 2, 3}).z, 1, 1e-3f) << "the far plane";

  const Camera& map = CameraOf("Map");
  // Size 3 at aspect 2 reaches 3 down and 6 to the left, which is +z here. The distance of 49
  // units does not alter that, as nothing shrinks with depth.
  const Matrix4 orthographic = map.ProjectionMatrix(2) * map.ViewMatrix();
  EXPECT_TRUE(
      Near(orthographic.TransformPoint({50, 2 - 3, 3 + 6}), {-1, -1, orthographic.TransformPoint({50, 2, 3}).z}));
}

}  // namespace
}  // namespace ravelmoor::testing
