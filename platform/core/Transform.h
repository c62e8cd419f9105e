#pragma once

#include <cstdint>

#include "platform/maths/Quaternion.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class GameObject;

enum class Space { Self, World };

// An object's placement: local position, rotation and scale relative to its parent, and the
// world placement derived from them.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vector3 position);
  void SetLocalRotation(Quaternion rotation);  // normalised on the way in
  void SetLocalScale(Vector3 scale);

  Vector3 Position() const { return WorldPoseNow().position; }
  Quaternion Rotation() const { return WorldPoseNow().rotation; }
  Vector3 LossyScale() const { return WorldPoseNow().scale; }
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);  // normalised on the way in
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  // Orientation angles in degrees (see Quaternion::Euler).
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  // Turns by orientation angles, in the object's own axes (Self) or the world's.
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  // Moves by a displacement given in the object's own axes (Self) or the world's.
  void Translate(Vector3 displacement, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());

  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const { return Rotation().Inverse() * worldDirection; }

  // Grows by one at every change of this placement, so that followers (physics bodies) can tell
  // that code moved the object.
  std::uint32_t ChangeCount() const { return changeCount_; }

  // The world placement of this object and everything below it must be derived again: its
  // parent changed. Moving or turning an object tells its subtree by itself.
  void ParentChanged() { MarkWorldStale(); }

 private:
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // Kept from the last time it was derived until this object or one above it moves, so that
  // repeated questions about a still object (or a moved one, asked many times) walk no parents.
  const WorldPose& ComputeWorldPose() const;
  // Inline for the common case of a pose already derived: the wheels ask many times a step.
  const WorldPose& WorldPoseNow() const { return worldStale_ ? ComputeWorldPose() : world_; }
  void LocalChanged();
  // A stale placement has only stale ones below it, so the walk stops at the first it meets.
  void MarkWorldStale();
  void Turn(Quaternion turn, Space space);
  const Transform* ParentTransform() const;

  GameObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  std::uint32_t changeCount_ = 0;
  mutable WorldPose world_;
  mutable bool worldStale_ = true;
};

}  // namespace ravelmoor
