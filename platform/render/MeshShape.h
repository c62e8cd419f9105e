#pragma once

#include <array>
#include <string_view>

#include "platform/core/FieldType.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

// The unit shapes the game builds from, each one unit across and centred on its origin: a box,
// a 12-sided cylinder and a cone along y, a low-poly sphere, an upward plane and a wedge
// rising toward +z (a ramp).
enum class MeshShape { Box, Cylinder, Sphere, Plane, Cone, Wedge };

// One shape of a composed mesh, placed in the mesh's own axes.
struct MeshPart {
  MeshShape shape = MeshShape::Box;
  Vector3 offset;
  Vector3 rotation;  // orientation angles in degrees
  Vector3 size = Vector3::One();

  static void Describe(TypeBuilder<MeshPart>& type) {
    type.Field("shape", &MeshPart::shape);
    type.Field("offset", &MeshPart::offset);
    type.Field("rotation", &MeshPart::rotation);
    type.Field("size", &MeshPart::size);
  }
};

template <>
struct EnumNames<MeshShape> {
  static constexpr std::array<std::string_view, 6> names{"Box", "Cylinder", "Sphere", "Plane", "Cone", "Wedge"};
};

}  // namespace ravelmoor
