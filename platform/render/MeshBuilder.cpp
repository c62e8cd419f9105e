/*
 * Builds flat-shaded triangles for simple solids and appends them to the mesh given to the
 * constructor. AddShape stores an offset, rotation and size, then calls the shape's own method,
 * which lists corners in unit coordinates (−0.5 to 0.5). AddTriangle and AddQuad pass those
 * corners through Place and write vertices and indices. Since the placement travels in members
 * rather than arguments, AddShape resets it before returning.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace ravelmoor {
namespace {

// Both counts give 30° steps: 360 / 12 around and 180 / 6 from pole to pole. A sphere needs at
// least 2 rings, because its first and last are built differently.
constexpr int kRoundSides = 12;
constexpr int kSphereRings = 6;

}  // namespace

void MeshBuilder::AddShape(MeshShape shape, Vector3 offset, Quaternion rotation, Vector3 size) {
  offset_ = offset;
  rotation_ = rotation;
  size_ = size;
  switch (shape) {
    case MeshShape::Box:
      AddBox();
      break;
    case MeshShape::Cylinder:
      AddCylinder(false);
      break;
    case MeshShape::Cone:
      AddCylinder(true);
      break;
    case MeshShape::Sphere:
      AddSphere();
      break;
    case MeshShape::Plane:
      AddPlane();
      break;
    case MeshShape::Wedge:
      AddWedge();
      break;
  }
  // AddTriangle and AddQuad are public and also go through Place, so a placement left behind here
  // would shift corners a caller adds directly.
  offset_ = Vector3::Zero();
  rotation_ = Quaternion::Identity();
  size_ = Vector3::One();
}

void MeshBuilder::AddPart(const MeshPart& part) {
  AddShape(part.shape, part.offset, Quaternion::Euler(part.rotation), part.size);
}

// Scale, then turn, then offset, so size acts along the shape's own axes. Unrotated, with size (2,
// 4, 6) and offset (0, 2, 0), the corner (0.5, 0.5, 0.5) lands at (1, 4, 3).
Vector3 MeshBuilder::Place(Vector3 point) const { return offset_ + rotation_ * Vector3::Scale(point, size_); }

void MeshBuilder::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  a = Place(a);
  b = Place(b);
  c = Place(c);
  // Taken from the placed corners, so uneven scaling needs no correction of the normal. Corners
  // are not shared with neighbouring faces, as each vertex holds just one normal.
  const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back({a, normal});
  mesh_.vertices.push_back({b, normal});
  mesh_.vertices.push_back({c, normal});
  mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
}

// The normal comes from a, b and c alone, so d must lie in their plane. The quad splits along a–c:
// with 8 vertices already present, the indices are 8, 9, 10 and 8, 10, 11.
void MeshBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  a = Place(a);
  b = Place(b);
  c = Place(c);
  d = Place(d);
  const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (Vector3 corner : {a, b, c, d}) mesh_.vertices.push_back({corner, normal});
  mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MeshBuilder::AddBox() {
  const float h = 0.5f;
  // Each face listed so that (b − a) × (c − a) points outward.
  AddQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // back (−z)
  AddQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // front (+z)
  AddQuad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // left (−x)
  AddQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right (+x)
  AddQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top (+y)
  AddQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom (−y)
}

// Goes round the y axis from +z toward +x, adding one slice of the base and of the wall per step.
// The rim's corners lie at radius 0.5; the middle of a flat side is nearer, about 0.483.
void MeshBuilder::AddCylinder(bool cone) {
  const float r = 0.5f, h = 0.5f;
  const Vector3 top{0, h, 0}, bottom{0, -h, 0};
  for (int side = 0; side < kRoundSides; ++side) {
    const float a0 = 2 * std::numbers::pi_v<float> * side / kRoundSides;
    const float a1 = 2 * std::numbers::pi_v<float> * (side + 1) / kRoundSides;
    const Vector3 p0{r * std::sin(a0), 0, r * std::cos(a0)};
    const Vector3 p1{r * std::sin(a1), 0, r * std::cos(a1)};
    const Vector3 low0 = p0 + bottom, low1 = p1 + bottom;
    AddTriangle(bottom, low1, low0);
    if (cone) {
      AddTriangle(top, low0, low1);
    } else {
      const Vector3 high0 = p0 + top, high1 = p1 + top;
      AddTriangle(top, high0, high1);
      AddQuad(low0, low1, high1, high0);
    }
  }
}

void MeshBuilder::AddSphere() {
  const float r = 0.5f;
  // Ring 0 is the top pole, ring 3 the equator and ring 6 the bottom pole.
  auto point = [r](int ring, int side) {
    const float polar = std::numbers::pi_v<float> * ring / kSphereRings;
    const float around = 2 * std::numbers::pi_v<float> * side / kRoundSides;
    return Vector3{r * std::sin(polar) * std::sin(around), r * std::cos(polar), r * std::sin(polar) * std::cos(around)};
  };
  for (int ring = 0; ring < kSphereRings; ++ring) {
    for (int side = 0; side < kRoundSides; ++side) {
      const Vector3 a = point(ring, side), b = point(ring + 1, side);
      const Vector3 c = point(ring + 1, side + 1), d = point(ring, side + 1);
      // At a pole two corners of the patch meet: a and d at the top, b and c at the bottom. A
      // triangle leaves out the repeated corner; at the bottom, AddQuad would have no usable
      // normal from a, b, c.
      if (ring == 0) {
        AddTriangle(a, b, c);
      } else if (ring == kSphereRings - 1) {
        AddTriangle(a, b, d);
      } else {
        AddQuad(a, b, c, d);
      }
    }
  }
}

void MeshBuilder::AddPlane() {
  const float h = 0.5f;
  // One face with its normal up and none looking down. All corners have y = 0, so size.y changes
  // nothing.
  AddQuad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
}

void MeshBuilder::AddWedge() {
  const float h = 0.5f;
  // At unit size the slope climbs 45°; a size of (4, 1, 2) makes it 1 up over 2 along, about 27°.
  AddQuad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // the slope, rising toward +z
  AddQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // front (+z)
  AddQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom (−y)
  AddTriangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h});           // left
  AddTriangle({h, -h, -h}, {h, h, h}, {h, -h, h});              // right
}

}  // namespace ravelmoor
