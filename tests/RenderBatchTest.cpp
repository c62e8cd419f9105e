#include <gtest/gtest.h>

#include <string>

#include "platform/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailEmitter.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

class RenderBatchTest : public EngineFixture {
 protected:
  RenderWorld& Render() { return GetEngine().GetRender(); }
};

TEST(RenderMeshTest, EveryUnitShapeIsClosedWithFacesWoundOutward) {
  const MeshShape shapes[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Cone,
                              MeshShape::Wedge};
  for (MeshShape shape : shapes) {
    SCOPED_TRACE(std::string(EnumNames<MeshShape>::names[static_cast<std::size_t>(shape)]));
    Mesh mesh;
    MeshBuilder(mesh).AddShape(shape);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vector3 centre;
    for (const MeshVertex& vertex : mesh.vertices) centre += vertex.position / static_cast<float>(mesh.vertices.size());
    float area = 0;
    Vector3 closure;  // the sum of area-weighted normals of a closed surface is zero
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position, c = mesh.vertices[mesh.indices[i + 2]].position;
      const Vector3 cross = Vector3::Cross(b - a.position, c - a.position);
      const Vector3 middle = (a.position + b + c) / 3.0f;
      EXPECT_GT(Vector3::Dot(cross, middle - centre), 0) << "triangle " << i / 3 << " faces inward";
      EXPECT_GT(Vector3::Dot(a.normal, cross), 0) << "triangle " << i / 3 << "'s normal disagrees with its winding";
      closure += cross;
      area += cross.Length() / 2;
      for (const Vector3& corner : {a.position, b, c}) {
        for (float coordinate : {corner.x, corner.y, corner.z}) EXPECT_LE(std::abs(coordinate), 0.5f + 1e-5f);
      }
    }
    EXPECT_LT(closure.Length(), 1e-4f * area) << "the surface has a hole";
  }
}

TEST(RenderMeshTest, ComposedPartsArePlacedTurnedAndSizedInTheMeshsAxes) {
  Mesh mesh;
  MeshBuilder builder(mesh);
  builder.AddPart({MeshShape::Box, {0, 1, 0}, {0, 0, 0}, {2, 1, 4}});
  builder.AddPart({MeshShape::Cylinder, {3, 0, 0}, {0, 0, 90}, {1, 2, 1}});
  Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& vertex : mesh.vertices) {
    const Vector3 p = vertex.position;
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // The box spans x ±1, y 0.5 to 1.5, z ±2; the cylinder, laid along x, spans x 2 to 4 and y ±0.5.
  EXPECT_NEAR(low.x, -1, 1e-5f);
  EXPECT_NEAR(high.x, 4, 1e-5f);
  EXPECT_NEAR(low.y, -0.5f, 1e-5f);
  EXPECT_NEAR(high.y, 1.5f, 1e-5f);
  EXPECT_NEAR(low.z, -2, 1e-5f);
  EXPECT_NEAR(high.z, 2, 1e-5f);
}

TEST_F(RenderBatchTest, StaticSceneryIsBatchedByMeshMaterialAndShadowAndRebuiltOnlyWhenItChanges) {
  std::string scene = R"({ "objects": [ )";
  for (int i = 0; i < 300; ++i) {
    if (i > 0) scene += ",";
    const char* shape = i % 3 == 0 ? "Cylinder" : "Box";
    scene += R"({ "name": "B)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
             R"(, 0, 0], "components": [ { "type": "MeshRenderer", "isStatic": true, "mesh": ")" + shape +
             R"(", "castShadows": )" + (i % 5 == 0 ? "false" : "true") + " } ] }";
  }
  scene += R"(, { "name": "Mover", "components": [ { "type": "MeshRenderer" } ] } ] })";
  ASSERT_TRUE(LoadScene(scene));

  DrawList list;
  list.Build(Render(), 0);
  EXPECT_TRUE(list.StaticRebuilt());
  // Cylinder or box, casting or not: four batches holding all 300.
  ASSERT_EQ(list.StaticBatches().size(), 4u);
  std::size_t instances = 0;
  for (const DrawBatch& batch : list.StaticBatches()) instances += batch.instances.size();
  EXPECT_EQ(instances, 300u);
  EXPECT_EQ(list.DynamicBatches().size(), 1u);

  Find("Mover").GetTransform().SetPosition({0, 5, 0});
  list.Build(Render(), 0);
  EXPECT_FALSE(list.StaticRebuilt()) << "a moving renderer leaves the static batches alone";
  EXPECT_EQ(list.DynamicBatches()[0].instances[0].model[13], 5) << "the mover's new height";

  Find("B7").GetComponent<MeshRenderer>()->SetEnabled(false);
  list.Build(Render(), 0);
  EXPECT_TRUE(list.StaticRebuilt()) << "hiding static scenery rebuilds";
  instances = 0;
  for (const DrawBatch& batch : list.StaticBatches()) instances += batch.instances.size();
  EXPECT_EQ(instances, 299u);
}

TEST_F(RenderBatchTest, RenderComponentsLoadFromContentWithoutAGlContext) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Car", "components": [ { "type": "MeshRenderer", "castShadows": false,
      "parts": [ { "shape": "Box", "size": [2, 1, 4] }, { "shape": "Sphere", "offset": [0, 1, 0] } ] } ] },
    { "name": "Ball", "components": [ { "type": "MeshRenderer", "mesh": "Sphere" } ] },
    { "name": "Sun", "components": [ { "type": "Light", "shadows": "Hard" } ] },
    { "name": "Sky", "components": [ { "type": "SpriteRenderer", "width": 30 } ] },
    { "name": "Smoke", "components": [ { "type": "ParticleEmitter", "playOnAwake": false } ] },
    { "name": "Skid", "components": [ { "type": "TrailEmitter", "emitting": true } ] }
  ] })"));
  RunFrames(3);
  MeshRenderer& car = *Find("Car").GetComponent<MeshRenderer>();
  MeshRenderer& ball = *Find("Ball").GetComponent<MeshRenderer>();
  EXPECT_FALSE(car.castShadows);
  EXPECT_EQ(&ball.GetMesh(), &Render().Meshes().Shape(MeshShape::Sphere));
  EXPECT_NE(&car.GetMesh(), &ball.GetMesh());
  EXPECT_GT(car.GetMesh().vertices.size(), ball.GetMesh().vertices.size());
  EXPECT_EQ(&car.GetMaterial(), &Render().DefaultMaterial()) << "no material named";
  EXPECT_EQ(Render().MeshRenderers().size(), 2u);
  EXPECT_EQ(Render().SpriteRenderers().size(), 1u);
  ASSERT_NE(Render().MainLight(), nullptr);
  EXPECT_EQ(Render().MainLight()->shadows, LightShadows::Hard);
  EXPECT_FALSE(Find("Smoke").GetComponent<ParticleEmitter>()->IsPlaying());
  EXPECT_EQ(Find("Skid").GetComponent<TrailEmitter>()->PointCount(), 1);

  car.SetEnabled(false);
  EXPECT_FALSE(car.IsVisible());
  EXPECT_EQ(Render().MeshRenderers().size(), 1u) << "a hidden renderer is not drawn";
}

TEST_F(RenderBatchTest, BadRenderContentFailsTheLoadNamingTheField) {
  struct Case {
    const char* scene;
    const char* field;
  };
  const Case cases[] = {
      {R"({ "objects": [ { "name": "X", "components": [ { "type": "MeshRenderer", "mesh": "Teapot" } ] } ] })", "mesh"},
      {R"({ "objects": [ { "name": "X", "components": [ { "type": "MeshRenderer", "parts": [ { "shape": 3 } ] } ] } ] })",
       "shape"},
      {R"({ "objects": [ { "name": "X", "components": [ { "type": "Light", "shadows": "Blurry" } ] } ] })", "shadows"},
  };
  for (const Case& c : cases) {
    errors.clear();
    EXPECT_FALSE(LoadScene(c.scene));
    ASSERT_EQ(errors.size(), 1u) << c.scene;
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("X"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace ravelmoor::testing
