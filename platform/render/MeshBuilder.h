#pragma once

#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShape.h"

namespace ravelmoor {

// Appends flat-shaded shapes to a mesh: the unit shapes of MeshShape, each scaled by a size,
// turned and offset, so that a few calls compose a vehicle or a building.
class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

  void AddShape(MeshShape shape, Vector3 offset = Vector3::Zero(), Quaternion rotation = Quaternion::Identity(),
                Vector3 size = Vector3::One());
  void AddPart(const MeshPart& part);

  // A triangle or a quad (a, b, c, d around its edge) with its own face normal.
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);

 private:
  void AddBox();
  void AddCylinder(bool cone);
  void AddSphere();
  void AddPlane();
  void AddWedge();
  Vector3 Place(Vector3 point) const;

  Mesh& mesh_;
  Vector3 offset_;
  Quaternion rotation_;
  Vector3 size_ = Vector3::One();
};

}  // namespace ravelmoor
