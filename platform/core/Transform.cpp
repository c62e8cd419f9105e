/*
 * Derives an object's world placement from its local one and its parent's, and turns world-space
 * requests back into local values. The setters end in LocalChanged, which counts the change and
 * marks the subtree stale; no pose is computed there. The next question about a stale pose runs
 * ComputeWorldPose, which asks the parent first and so refreshes just the chain of stale
 * ancestors.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace ravelmoor {
namespace {

// An axis scaled to 0 has no inverse; 0 stands in, so no infinity or NaN gets into the result.
// Scale (2, 0, 4) gives (0.5, 0, 0.25).
Vector3 SafeInverseScale(Vector3 scale) {
  auto inverse = [](float s) { return s == 0.0f ? 0.0f : 1.0f / s; };
  return {inverse(scale.x), inverse(scale.y), inverse(scale.z)};
}

}  // namespace

const Transform* Transform::ParentTransform() const {
  const GameObject* parent = owner_.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  LocalChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  localRotation_ = rotation.Normalized();
  LocalChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  LocalChanged();
}

void Transform::LocalChanged() {
  // Only the object that was set counts a change; those below it are marked stale but keep their
  // count.
  ++changeCount_;
  MarkWorldStale();
}

void Transform::MarkWorldStale() {
  if (worldStale_) return;
  worldStale_ = true;
  for (GameObject* child : owner_.Children()) child->GetTransform().MarkWorldStale();
}

const Transform::WorldPose& Transform::ComputeWorldPose() const {
  if (!worldStale_) return world_;
  const Transform* parent = ParentTransform();
  if (!parent) {
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    // This leaves the parent fresh before this object becomes so, which keeps the rule that
    // MarkWorldStale's early stop depends on.
    const WorldPose& up = parent->WorldPoseNow();
    // Scale comes first, then rotation, then the offset: under an unrotated parent at (10, 0, 0)
    // with scale 2, local (3, 0, 0) lands at (16, 0, 0).
    world_ = {up.position + up.rotation * Vector3::Scale(up.scale, localPosition_), up.rotation * localRotation_,
              Vector3::Scale(up.scale, localScale_)};
  }
  worldStale_ = false;
  return world_;
}

void Transform::SetPosition(Vector3 position) {
  const Transform* parent = ParentTransform();
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
  const Transform* parent = ParentTransform();
  // World rotation is parent times local, so the parent's inverse on the left gives the local one.
  // The unparented case passes the raw value on because SetLocalRotation normalises it.
  SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation.Normalized() : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  if (ParentTransform()) {
    SetPosition(position);
    SetRotation(rotation);
    return;
  }
  // Every moving body is placed here each step; one change tells its subtree once.
  localPosition_ = position;
  localRotation_ = rotation.Normalized();
  LocalChanged();
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) { Turn(Quaternion::Euler(eulerDegrees), space); }

void Transform::Rotate(Vector3 axis, float degrees, Space space) { Turn(Quaternion::AngleAxis(degrees, axis), space); }

// A turn multiplied on the right acts about the object's own axes, on the left about the world's.
void Transform::Turn(Quaternion turn, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Translate(Vector3 displacement, Space space) {
  // A Self displacement is rotated but not scaled, so it keeps its length in world units.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(displacement) : displacement));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 direction = worldPoint - Position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (direction.SquaredLength() > 0.0f) SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  const WorldPose& pose = WorldPoseNow();
  return pose.position + pose.rotation * Vector3::Scale(pose.scale, localPoint);
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  const WorldPose& pose = WorldPoseNow();
  // Undoes TransformPoint in reverse order: offset, then rotation, then scale.
  const Vector3 unrotated = pose.rotation.Inverse() * (worldPoint - pose.position);
  // Most objects are unscaled, and scaling by 1 / 1 changes nothing.
  if (pose.scale == Vector3::One()) return unrotated;
  return Vector3::Scale(SafeInverseScale(pose.scale), unrotated);
}

}  // namespace ravelmoor
