#include "platform/render/MeshRenderer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace ravelmoor {
namespace {

Matrix4 PlacementOf(const Transform& transform) {
  return Matrix4::TRS(transform.Position(), transform.Rotation(), transform.LossyScale());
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
  if (isStatic) staticMatrix_ = PlacementOf(GetTransform());
  Render().Add(*this);
}

void MeshRenderer::OnDisable() { Render().Remove(*this); }

const Mesh& MeshRenderer::GetMesh() {
  if (!resolvedMesh_) {
    MeshLibrary& library = Render().Meshes();
    resolvedMesh_ = parts.empty() ? &library.Shape(mesh) : &library.Composed(parts);
  }
  return *resolvedMesh_;
}

void MeshRenderer::SetMesh(const Mesh& customMesh) {
  resolvedMesh_ = &customMesh;
  if (isStatic && IsVisible()) Render().MarkStaticChanged();
}

Material& MeshRenderer::GetMaterial() { return material ? *material : Render().DefaultMaterial(); }

void MeshRenderer::SetMaterial(Material* newMaterial) {
  material = newMaterial;
  if (isStatic && IsVisible()) Render().MarkStaticChanged();
}

Matrix4 MeshRenderer::WorldMatrix() const { return isStatic ? staticMatrix_ : PlacementOf(GetTransform()); }

}  // namespace ravelmoor
