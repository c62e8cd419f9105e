/*
 * Checks what the renderer prepares for drawing, without a GL context: mesh shapes, the lists a
 * DrawList builds, frustum culling and the loading of render components. Most scenes are JSON text
 * loaded through EngineFixture; a DrawList then builds from the RenderWorld, and the tests count
 * what landed in merged chunks, instanced batches, model batches, effect batches or see-through
 * ranges. A DrawList carries state from one Build to the next, namely the merged scenery and the
 * progress of fades, so several tests build the same list repeatedly and depend on the order of
 * those calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/Frustum.h"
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
    // The average of the vertices lies inside a convex shape, which gives the loop below a point
    // to judge inward and outward from.
    Vector3 centre;
    for (const MeshVertex& vertex : mesh.vertices) centre += vertex.position / static_cast<float>(mesh.vertices.size());
    float area = 0;
    Vector3 closure;  // the sum of area-weighted normals of a closed surface is zero
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position, c = mesh.vertices[mesh.indices[i + 2]].position;
      // The cross product points to the side the winding faces, and its length is twice the
      // triangle's area, hence the halving where area is summed.
      const Vector3 cross = Vector3::Cross(b - a.position, c - a.position);
      const Vector3 middle = (a.position + b + c) / 3.0f;
      // On a convex shape a face looks outward when its cross product points away from the centre.
      // The next check needs this one: it ties the stored normal to the winding, and the winding
      // is tied to the outside here.
      EXPECT_GT(Vector3::Dot(cross, middle - centre), 0) << "triangle " << i / 3 << " faces inward";
      EXPECT_GT(Vector3::Dot(a.normal, cross), 0) << "triangle " << i / 3 << "'s normal disagrees with its winding";
      closure += cross;
      area += cross.Length() / 2;
      for (const Vector3& corner : {a.position, b, c}) {
        // A unit shape fits a cube of side 1 around the origin, so no coordinate passes 0.5 but
        // for rounding.
        for (float coordinate : {corner.x, corner.y, corner.z}) EXPECT_LE(std::abs(coordinate), 0.5f + 1e-5f);
      }
    }
    // A missing triangle would leave the cross products of the others without their counterweight.
    // The limit grows with the area, so rounding is judged against the size of the surface.
    EXPECT_LT(closure.Length(), 1e-4f * area) << "the surface has a hole";
  }
}

TEST(RenderMeshTest, ComposedPartsArePlacedTurnedAndSizedInTheMeshsAxes) {
  Mesh mesh;
  MeshBuilder builder(mesh);
  builder.AddPart({MeshShape::Box, {0, 1, 0}, {0, 0, 0}, {2, 1, 4}});
  // The size has to be applied before the turn: the cylinder is first 2 long along its own y, then
  // the 90 degrees about z lay that length along x, from 2 to 4. The other way round it would span
  // x 2.5 to 3.5 and y ±1.
  builder.AddPart({MeshShape::Cylinder, {3, 0, 0}, {0, 0, 90}, {1, 2, 1}});
  // Both corners start far beyond the mesh on the wrong side, so the first vertex replaces them.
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

// Counts the pieces in the merged buffer whether or not they are in view; MergedPiecesSeen is the
// count after culling.
int MergedPieces(const DrawList& list) {
  int pieces = 0;
  for (const MergedChunk& chunk : list.Merged().Chunks()) pieces += chunk.pieceCount;
  return pieces;
}

TEST_F(RenderBatchTest, StaticSceneryIsMergedByCellAndShadowAndMergedAgainOnlyWhenItChanges) {
  // 300 boxes and cylinders along x from 0 to 299: six cells, every fifth one casting no shadow.
  std::string scene = R"({ "objects": [ )";
  for (int i = 0; i < 300; ++i) {
    if (i > 0) scene += ",";
    // Two shapes alternate so that a chunk has to hold pieces of different index counts. B3,
    // looked up further down, is a cylinder because 3 is a multiple of 3.
    const char* shape = i % 3 == 0 ? "Cylinder" : "Box";
    scene += R"({ "name": "B)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
             R"(, 0, 0], "components": [ { "type": "MeshRenderer", "isStatic": true, "mesh": ")" + shape +
             R"(", "castShadows": )" + (i % 5 == 0 ? "false" : "true") + " } ] }";
  }
  scene += R"(, { "name": "Mover", "components": [ { "type": "MeshRenderer" } ] } ] })";
  ASSERT_TRUE(LoadScene(scene));

  DrawList list;
  list.Build(Render(), 0);
  EXPECT_TRUE(list.MergedRebuilt());
  // Refers into the list, so it is used up before the next Build, which may replace the chunks.
  const auto& chunks = list.Merged().Chunks();
  // Each of the six cells holds boxes with and without shadows, and the two kinds cannot share a
  // chunk: 6 × 2 = 12.
  ASSERT_EQ(chunks.size(), 12u);
  EXPECT_EQ(MergedPieces(list), 300);
  std::uint32_t nextIndex = 0;
  for (const MergedChunk& chunk : chunks) {
    // Without gaps between chunks, neighbours that are both visible can be joined into a single
    // draw, which the check for one run below depends on.
    EXPECT_EQ(chunk.firstIndex, nextIndex) << "chunks follow each other";
    nextIndex += chunk.indexCount;
    // The pieces are 1 wide and can stick out of their cell by half a unit at either end, hence
    // the extra 1.
    EXPECT_LE(chunk.bounds.Size().x, MergedScenery::kCellSize + 1);
  }
  EXPECT_EQ(nextIndex, list.Merged().Indices().size());
  EXPECT_TRUE(chunks.front().castShadows && !chunks.back().castShadows) << "casters first";
  // Seen from nowhere in particular, everything shows: one run for all of it.
  ASSERT_EQ(list.MergedRanges().size(), 1u);
  EXPECT_EQ(list.MergedRanges()[0].indexCount, nextIndex);

  const MergedPiece* cylinder = list.Merged().PieceOf(*Find("B3").GetComponent<MeshRenderer>());
  ASSERT_NE(cylinder, nullptr) << "one building keeps its own range";
  EXPECT_EQ(cylinder->indexCount, Render().Meshes().Shape(MeshShape::Cylinder).indices.size());
  // Walks the piece's own index range and looks at the vertices it reaches. They are already in
  // world space, so a cylinder of radius 0.5 at x 3 stays within 2.5 and 3.5.
  for (std::uint32_t i = cylinder->firstIndex; i < cylinder->firstIndex + cylinder->indexCount; ++i) {
    const Vector3 p = list.Merged().Vertices()[list.Merged().Indices()[i]].position;
    EXPECT_NEAR(p.x, 3, 0.5f + 1e-4f) << "placed in the world";
  }
  ASSERT_EQ(list.InstancedBatches().size(), 1u);
  // The mover is not static, so it has no merged piece and PieceOf answers null; the single
  // instanced batch above is where it is drawn.
  EXPECT_EQ(list.Merged().PieceOf(*Find("Mover").GetComponent<MeshRenderer>()), nullptr);

  Find("Mover").GetTransform().SetPosition({0, 5, 0});
  list.Build(Render(), 0);
  EXPECT_FALSE(list.MergedRebuilt()) << "a moving renderer leaves the merged scenery alone";
  // Elements 12, 13 and 14 of the model matrix are the translation in x, y and z, so 13 holds the
  // height just set.
  EXPECT_EQ(list.InstancedBatches()[0].instances[0].model[13], 5) << "the mover's new height";

  // Unlike the mover, B7 is part of the merged buffer, so removing it changes the buffer's
  // contents and leaves 299 of the 300 pieces.
  Find("B7").GetComponent<MeshRenderer>()->SetEnabled(false);
  list.Build(Render(), 0);
  EXPECT_TRUE(list.MergedRebuilt()) << "hiding static scenery merges again";
  EXPECT_EQ(MergedPieces(list), 299);
}

TEST_F(RenderBatchTest, StaticRenderersUnderABodyStayInstancedAndFollowTheirStaticPlacement) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Drum", "position": [4, 0, 0], "components": [ { "type": "Rigidbody", "isKinematic": true },
        { "type": "MeshRenderer", "mesh": "Cylinder", "isStatic": true } ],
      "children": [ { "name": "Band", "components": [ { "type": "MeshRenderer", "isStatic": true } ] } ] },
    { "name": "Wall", "components": [ { "type": "MeshRenderer", "isStatic": true } ] }
  ] })"));
  DrawList list;
  // This first Build shows the drum and band at x 4. That placement is what the later checks
  // expect to find again after the drum has moved.
  list.Build(Render(), 0);
  EXPECT_EQ(MergedPieces(list), 1) << "only the wall";
  EXPECT_FALSE(Find("Drum/Band").GetComponent<MeshRenderer>()->Mergeable()) << "a body above it can move it";
  // The drum and its band move together: one model of two parts.
  int instances = 0;
  for (const DrawBatch& batch : list.InstancedBatches()) instances += static_cast<int>(batch.instances.size());
  // A model batch draws its parts once for every model seen, here 1 × 2. Adding both kinds of
  // batch makes the count hold however the renderers are grouped.
  for (const ModelBatch& model : list.ModelBatches()) instances += model.SeenCount() * model.PartCount();
  EXPECT_EQ(instances, 2);
  // The renderers are marked static, so moving the body to x 9 must not reach their matrices,
  // which keep the x of 4.
  Find("Drum").GetTransform().SetPosition({9, 0, 0});
  list.Build(Render(), 0);
  for (const DrawBatch& batch : list.InstancedBatches()) {
    for (const InstanceData& instance : batch.instances) EXPECT_EQ(instance.model[12], 4) << "placed when shown";
  }
  for (const ModelBatch& model : list.ModelBatches()) {
    // Here the matrices lie in one flat array that advances by 20 values an entry; value 12 of an
    // entry is again the x of the translation.
    for (std::size_t part = 0; part < model.seen.size(); part += 20) {
      EXPECT_EQ(model.seen[part + 12], 4) << "placed when shown";
    }
  }

  // The drum and band were never merged, so taking them away leaves the merged buffer as it was
  // and costs no rebuild.
  Find("Drum").SetActive(false);
  list.Build(Render(), 0);
  EXPECT_FALSE(list.MergedRebuilt()) << "a drum blown away leaves the merged scenery alone";
}

TEST_F(RenderBatchTest, MaterialsBeyondThePaletteAreDrawnInstanced) {
  // One material per renderer and six more than the palette can hold, so exactly six renderers
  // have to go elsewhere.
  constexpr int kRenderers = MergedScenery::kPaletteSize + 6;
  std::string scene = R"({ "objects": [ )";
  for (int i = 0; i < kRenderers; ++i) {
    scene += std::string(i > 0 ? "," : "") + R"({ "name": "B)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(i) + R"(, 0, 0], "components": [ { "type": "MeshRenderer", "isStatic": true } ] })";
  }
  ASSERT_TRUE(LoadScene(scene + "] }"));
  // Sized once and not grown afterwards, since growing would move the materials whose addresses
  // the renderers are given. They all hold the same default values, so a full palette shows that
  // entries are told apart by object and not by look.
  std::vector<Material> paints(kRenderers);
  for (int i = 0; i < kRenderers; ++i) {
    Find(std::string("B").append(std::to_string(i)))
        .GetComponent<MeshRenderer>()
        ->SetMaterial(&paints[static_cast<std::size_t>(i)]);
  }
  DrawList list;
  list.Build(Render(), 0);
  // Running out of palette entries must not lose a renderer: those merged here and the six
  // instanced below add up to kRenderers.
  EXPECT_EQ(MergedPieces(list), MergedScenery::kPaletteSize);
  EXPECT_EQ(list.Merged().Palette().size(), static_cast<std::size_t>(MergedScenery::kPaletteSize));
  int instanced = 0;
  for (const DrawBatch& batch : list.InstancedBatches()) instanced += static_cast<int>(batch.instances.size());
  EXPECT_EQ(instanced, 6) << "the rest are still drawn";
}

// A sun shining straight down the −y axis onto boxes seen by a camera looking straight down at
// x from −10 to 10.
class RenderCullingTest : public RenderBatchTest {
 protected:
  CullVolumes Volumes(bool shadows) const {
    CullVolumes volumes;
    // Pitched 90 degrees, the camera looks down from y 50. With depths of 0.1 to 100 it sees from
    // y 49.9 to −50, within 10 units of the axis in x and z.
    volumes.view = Frustum(Matrix4::Orthographic(-10, 10, -10, 10, 0.1f, 100) *
                           Matrix4::View({0, 50, 0}, Quaternion::Euler(90, 0, 0)));
    volumes.shadows = shadows;
    // The light's box reaches from y 200 down to −200 and 60 units out in x and z. A thing at y 70
    // is therefore inside it though above the camera, while one at z 200 is outside both volumes.
    volumes.light = Frustum(Matrix4::Orthographic(-60, 60, -60, 60, 0, 400) *
                            Matrix4::View({0, 200, 0}, Quaternion::Euler(90, 0, 0)));
    volumes.lightDirection = {0, -1, 0};
    return volumes;
  }
};

TEST_F(RenderCullingTest, WhatLiesOutsideTheViewIsNotDrawnButItsShadowStillFallsIntoIt) {
  // The two flags are what is expected of the Thing, drawn and casting. They differ for a Thing at
  // y 70: it is above the camera at 50, yet its shadow falls through the view. At −80 it lies
  // below the view and its shadow falls further away, so both are false.
  struct Case {
    const char* name;
    const char* place;
    const char* isStatic;
    bool seen, shadowed;
  };
  // With the sun overhead a shadow falls straight down, to the floor at −1; the view reaches 50
  // below the camera.
  const Case cases[] = {
      {"inside", "[0, 0, 0]", "false", true, true},
      {"far away", "[0, 0, 200]", "false", false, false},
      {"below the view", "[0, -80, 0]", "false", false, false},
      {"high above", "[0, 70, 0]", "false", false, true},  // over the camera, shading what it sees
      {"merged inside", "[0, 0, 0]", "true", true, true},
      {"merged far away", "[0, 0, 200]", "true", false, false},
      {"merged high above", "[0, 70, 0]", "true", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadScene(std::string(R"({ "objects": [
      { "name": "Floor", "position": [200, -1, 200], "scale": [20, 0.1, 20], "components": [ { "type": "MeshRenderer", "isStatic": true } ] },
      { "name": "Thing", "position": )") +
                          c.place + R"(, "components": [ { "type": "MeshRenderer", "isStatic": )" + c.isStatic +
                          " } ] } ] }"));
    DrawList list;
    list.Build(Render(), 0, Volumes(true));
    // A Thing is either instanced or merged, never both, so the path it did not take adds zero and
    // each sum comes to 0 or 1.
    int seen = 0, shadowed = 0;
    for (const DrawBatch& batch : list.InstancedBatches()) {
      seen += static_cast<int>(batch.instances.size());
      shadowed += static_cast<int>(batch.shadowInstances.size());
    }
    // Far off in a cell of its own, the floor sets how low shadows fall and is neither seen nor shadowing.
    const int mergedSeen = list.MergedPiecesSeen();
    int mergedShadowed = 0;
    // Shadow ranges are plain runs of indices and one run may join several chunks. A chunk belongs
    // to the run that contains its first index, and its pieces are then counted as casting.
    for (const DrawRange& range : list.MergedShadowRanges()) {
      for (const MergedChunk& chunk : list.Merged().Chunks()) {
        if (chunk.firstIndex >= range.firstIndex && chunk.firstIndex < range.firstIndex + range.indexCount) {
          mergedShadowed += chunk.pieceCount;
        }
      }
    }
    EXPECT_EQ(seen + mergedSeen, c.seen ? 1 : 0);
    EXPECT_EQ(shadowed + mergedShadowed, c.shadowed ? 1 : 0);

    // The same list is built again on purpose: shadow ranges left over from the build above would
    // show up here.
    list.Build(Render(), 0, Volumes(false));
    EXPECT_TRUE(list.MergedShadowRanges().empty()) << "no shadow pass, no casters";
  }
}

TEST_F(RenderCullingTest, SmokeOutOfSightIsNotDrawn) {
  // A burst of 10 with no further emission and a life of 5 seconds keeps the count at exactly 10
  // an emitter. The low speed keeps the particles close to where they start.
  const std::string smoke = R"({ "type": "ParticleEmitter", "looping": false, "burstCount": 10, "rateOverTime": 0,
      "startLifetime": 5, "startSpeed": 0.5, "startSize": 1, "maxParticles": 10 })";
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Near", "components": [ )" +
                        smoke + R"( ] },
    { "name": "Far", "position": [0, 0, 300], "components": [ )" +
                        smoke + R"( ] } ] })"));
  RunFrames(2);
  DrawList list;
  list.Build(Render(), 0, Volumes(false));
  ASSERT_EQ(list.EffectBatchCount(), 1);
  EXPECT_EQ(list.EffectBatches()[0].instances.size(), 10u) << "the near smoke's blocks only";
  // Instance 9 is the last of the ten, and element 14 is its z: near 0 for the near smoke, about
  // 300 for the far one.
  EXPECT_LT(std::abs(list.EffectBatches()[0].instances[9].model[14]), 10) << "the near smoke";
  // Built without volumes nothing is culled, so both emitters add their ten.
  list.Build(Render(), 0);
  ASSERT_EQ(list.EffectBatchCount(), 1) << "every emitter in one batch";
  EXPECT_EQ(list.EffectBatches()[0].instances.size(), 20u) << "seen from nowhere in particular, both";
}

TEST(FrustumTest, ABoxIsCulledOnlyWhenWhollyOutsideOnePlane) {
  const Frustum view(Matrix4::Perspective(60, 1, 1, 100) * Matrix4::View({0, 0, 0}, Quaternion::Identity()));
  struct Case {
    Vector3 center;
    float half;
    bool inside;
  };
  // The view looks along +z from depth 1 to 100 and is 50 × tan 30°, about 28.9, wide to either
  // side at depth 50. The box at x 30 starts at 29 but reaches back to depth 51, where the limit
  // is 29.4, so a corner is inside. At depth 100.5 the box starts at 99.5, before the far plane,
  // and at 0.5 it ends at 1.5, past the near one.
  const Case cases[] = {
      {{0, 0, 50}, 1, true},   {{0, 0, -5}, 1, false},  {{0, 0, 150}, 1, false}, {{0, 0, 100.5f}, 1, true},
      {{80, 0, 50}, 1, false}, {{0, 0, 0.5f}, 1, true}, {{30, 0, 50}, 1, true},  {{0, -40, 50}, 1, false},
  };
  for (const Case& c : cases) {
    const Vector3 half{c.half, c.half, c.half};
    EXPECT_EQ(view.Intersects(Bounds{c.center - half, c.center + half}), c.inside)
        << c.center.x << ", " << c.center.y << ", " << c.center.z;
  }
  EXPECT_FALSE(view.Intersects(Bounds{})) << "an empty box";
  EXPECT_TRUE(Frustum().Intersects(Bounds{{1e6f, 0, 0}, {1e6f, 1, 1}})) << "no frustum sees everything";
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
  // Comparing addresses shows that a plain shape uses the shared mesh and is not copied for each
  // renderer. The car's parts are composed into a mesh of its own.
  EXPECT_EQ(&ball.GetMesh(), &Render().Meshes().Shape(MeshShape::Sphere));
  EXPECT_NE(&car.GetMesh(), &ball.GetMesh());
  // The car's mesh holds a box besides its sphere, so it must have more vertices than the ball's.
  EXPECT_GT(car.GetMesh().vertices.size(), ball.GetMesh().vertices.size());
  EXPECT_EQ(&car.GetMaterial(), &Render().DefaultMaterial()) << "no material named";
  EXPECT_EQ(Render().MeshRenderers().size(), 2u);
  EXPECT_EQ(Render().SpriteRenderers().size(), 1u);
  ASSERT_NE(Render().MainLight(), nullptr);
  EXPECT_EQ(Render().MainLight()->shadows, LightShadows::Hard);
  EXPECT_FALSE(Find("Smoke").GetComponent<ParticleEmitter>()->IsPlaying());
  // The wheel stands still for the three frames, so it lays its first point and no other.
  EXPECT_EQ(Find("Skid").GetComponent<TrailEmitter>()->PointCount(), 1);

  // No frame is run before the checks: disabling takes the renderer out of the list at once.
  car.SetEnabled(false);
  EXPECT_FALSE(car.IsVisible());
  EXPECT_EQ(Render().MeshRenderers().size(), 1u) << "a hidden renderer is not drawn";
}

TEST_F(RenderBatchTest, BadRenderContentFailsTheLoadNamingTheField) {
  struct Case {
    const char* scene;
    const char* field;
  };
  // The cases are a shape name that does not exist, a number where a name is expected, and an
  // unknown shadow mode.
  const Case cases[] = {
      {R"({ "objects": [ { "name": "X", "components": [ { "type": "MeshRenderer", "mesh": "Teapot" } ] } ] })", "mesh"},
      {R"({ "objects": [ { "name": "X", "components": [ { "type": "MeshRenderer", "parts": [ { "shape": 3 } ] } ] } ] })",
       "shape"},
      {R"({ "objects": [ { "name": "X", "components": [ { "type": "Light", "shadows": "Blurry" } ] } ] })", "shadows"},
  };
  for (const Case& c : cases) {
    // The errors gather across loads, so they are cleared for the count of one to belong to the
    // current case.
    errors.clear();
    EXPECT_FALSE(LoadScene(c.scene));
    ASSERT_EQ(errors.size(), 1u) << c.scene;
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("X"), std::string::npos) << errors[0];
  }
}

// A tower with a roof slab on it between a camera and its subject, a kiosk off the line, and the
// road under everything; seen from above and behind the subject.
class SeeThroughListTest : public RenderBatchTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadScene(R"({ "objects": [
      { "name": "Road", "position": [0, -0.1, 0], "scale": [40, 0.2, 40], "components": [ { "type": "MeshRenderer", "isStatic": true } ] },
      { "name": "Tower", "position": [0, 15, 0], "scale": [10, 30, 10], "components": [ { "type": "MeshRenderer", "isStatic": true } ] },
      { "name": "Roof", "position": [0, 30.15, 0], "scale": [9, 0.3, 9], "components": [ { "type": "MeshRenderer", "isStatic": true } ] },
      { "name": "Kiosk", "position": [15, 2, 15], "scale": [4, 4, 4], "components": [ { "type": "MeshRenderer", "isStatic": true } ] }
    ] })"));
    // The line drops from height 40 at z 30 to the ground at z −12. It enters the tower's face at
    // z 5 at a height of about 16 and leaves at z −5 at about 7. It never touches the roof at
    // height 30, so the roof can fade only by belonging to the tower.
    sight_.active = true;
    sight_.eye = {0, 40, 30};
    sight_.subject = {0, 0, -12};
    sight_.forward = (sight_.subject - sight_.eye).Normalized();
    // Up and forward are not at right angles, so their cross product is shorter than 1 and has to
    // be normalised. The next product is of two perpendicular unit vectors and needs no such step.
    sight_.right = Vector3::Cross(Vector3::Up(), sight_.forward).Normalized();
    sight_.up = Vector3::Cross(sight_.forward, sight_.right);
  }
  // Needs a Build first and a renderer that was merged, because the pointer from PieceOf is
  // followed unchecked. The reference is good until the next Build.
  const MergedPiece& Piece(const char* name) {
    return *list_.Merged().PieceOf(*Find(name).GetComponent<MeshRenderer>());
  }
  // The alpha the piece is drawn at, 1 when it is in the opaque runs; it must be in one or the other.
  float Alpha(const char* name) {
    const MergedPiece& piece = Piece(name);
    // −1 stands for not found yet. It lets the opaque pass below notice a piece that was already
    // among the faded ones, and the last check notice one that is in neither.
    float alpha = -1;
    for (const SeeThroughRange& range : list_.SeeThrough()) {
      if (range.firstIndex <= piece.firstIndex && piece.firstIndex < range.firstIndex + range.indexCount)
        alpha = range.alpha;
    }
    for (const DrawRange& range : list_.MergedRanges()) {
      // An opaque run has to hold the whole piece, not just its first index, for the piece to
      // count as drawn.
      if (range.firstIndex <= piece.firstIndex &&
          piece.firstIndex + piece.indexCount <= range.firstIndex + range.indexCount) {
        EXPECT_EQ(alpha, -1) << name << " is drawn twice";
        alpha = 1;
      }
    }
    EXPECT_NE(alpha, -1) << name << " is not drawn";
    return alpha;
  }

  DrawList list_;
  SightLine sight_;
};

TEST_F(SeeThroughListTest, TheTowerAndItsRoofFadeInAndOutTheRestStaysOpaque) {
  // A fade takes 0.2 s and is eased by t × t × (3 − 2t). At 0.05 s t is 0.25, which eases to
  // 0.15625, and the alpha is 1 − 0.7 × 0.15625, about 0.89. On the way back, 0.05 s after the
  // last faded frame, t has fallen to 0.75, which eases to 0.84375.
  const struct {
    const char* moment;
    double time;
    bool inSight;
    float tower;  // alpha; the roof goes with it
  } steps[] = {
      {"nothing kept in sight", 0, false, 1},
      {"the first frame with the subject", 0, true, 1},
      {"a quarter of the way, eased", 0.05, true, 1 - 0.7f * 0.15625f},
      {"half way", 0.1, true, 0.65f},
      {"fully faded", 0.2, true, DrawList::kSeeThroughAlpha},
      {"still faded", 0.3, true, DrawList::kSeeThroughAlpha},
      {"easing back", 0.35, false, 1 - 0.7f * 0.84375f},
      {"almost back", 0.45, false, 1 - 0.7f * 0.15625f},
      {"opaque again", 0.55, false, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.moment);
    SightLine sight = sight_;
    sight.active = step.inSight;
    // The list is kept through the steps because each Build moves the fade on by the time since
    // the previous one. The first two steps share time 0, so the fade has begun but not yet
    // advanced.
    list_.Build(Render(), step.time, {}, sight);
    EXPECT_NEAR(Alpha("Tower"), step.tower, 1e-4f);
    EXPECT_NEAR(Alpha("Roof"), step.tower, 1e-4f) << "a building fades whole";
    EXPECT_EQ(Alpha("Kiosk"), 1) << "off the line";
    EXPECT_EQ(Alpha("Road"), 1) << "the ground never fades";
    EXPECT_LE(list_.SeeThrough().size(), 1u) << "the tower and its roof are neighbours: one call";
  }
}

TEST_F(SeeThroughListTest, AnOrthographicViewLooksFromItsNearPlaneBehindTheCamera) {
  // The camera between the tower and the subject: only a near plane behind it reaches the tower.
  SightLine sight = sight_;
  sight.orthographic = true;
  sight.eye = sight.subject - sight.forward * 8;
  for (const float nearPlane : {0.0f, -40.0f}) {
    SCOPED_TRACE(nearPlane);
    sight.nearPlane = nearPlane;
    // A fresh list, so that no fade is carried over from the previous near plane.
    list_ = DrawList();
    // The first build starts the fade and the next two carry it through its 0.2 s.
    list_.Build(Render(), 0, {}, sight);
    list_.Build(Render(), 0.1, {}, sight);
    list_.Build(Render(), 0.2, {}, sight);
    EXPECT_EQ(Alpha("Tower"), nearPlane < 0 ? DrawList::kSeeThroughAlpha : 1);
  }
}

}  // namespace
}  // namespace ravelmoor::testing
