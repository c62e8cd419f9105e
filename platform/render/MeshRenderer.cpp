/*
 * Ties a renderer to the render world for as long as it is enabled and answers what it draws:
 * mesh, material and matrix. Enabling fixes the static placement and the merge decision, then
 * registers the renderer. The mesh is looked up lazily on the first request and the pointer is
 * kept.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderWorld.h"

namespace ravelmoor {
namespace {

Matrix4 PlacementOf(const Transform& transform) {
  return Matrix4::TRS(transform.Position(), transform.Rotation(), transform.LossyScale());
}

// A kinematic prop holds still until a crash frees it, so only a body-less chain never moves.
bool UnderABody(const GameObject& object) {
  for (const GameObject* node = &object; node; node = node->Parent()) {
    if (node->GetComponent<Rigidbody>()) return true;
  }
  return false;
}

}  // namespace

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::mesh);
  type.Field("parts", &MeshRenderer::parts);
  type.Field("material", &MeshRenderer::material);
  type.Field("castShadows", &MeshRenderer::castShadows);
  type.Field("isStatic", &MeshRenderer::isStatic);
}

RenderWorld& MeshRenderer::Render() const { return GetEngine().GetRender(); }

void MeshRenderer::OnEnable() {
  // Both values are settled before Add, so the render world receives a renderer whose matrix and
  // merge state already belong to this activation.
  if (isStatic) staticMatrix_ = PlacementOf(GetTransform());
  mergeable_ = isStatic && !UnderABody(Object());
  Render().Add(*this);
}

void MeshRenderer::OnDisable() { Render().Remove(*this); }

const Mesh& MeshRenderer::GetMesh() {
  // Once resolved, later changes to `mesh` or `parts` have no effect here; SetMesh replaces the
  // pointer directly.
  if (!resolvedMesh_) {
    MeshLibrary& library = Render().Meshes();
    resolvedMesh_ = parts.empty() ? &library.Shape(mesh) : &library.Composed(parts);
  }
  return *resolvedMesh_;
}

void MeshRenderer::SetMesh(const Mesh& customMesh) {
  resolvedMesh_ = &customMesh;
  // Merged geometry holds a copy of the old look, so it has to be told. A hidden renderer needs no
  // notice, as OnEnable registers it afresh.
  if (mergeable_ && IsVisible()) Render().MarkStaticChanged();
}

Material& MeshRenderer::GetMaterial() { return material ? *material : Render().DefaultMaterial(); }

void MeshRenderer::SetMaterial(Material* newMaterial) {
  material = newMaterial;
  if (mergeable_ && IsVisible()) Render().MarkStaticChanged();
}

Matrix4 MeshRenderer::WorldMatrix() const { return isStatic ? staticMatrix_ : PlacementOf(GetTransform()); }

}  // namespace ravelmoor
