#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShape.h"

namespace ravelmoor {

class RenderWorld;

// Draws a mesh with a material at its object's placement while it is enabled on an active
// object: disabling it hides it. The mesh is a unit shape or, when `parts` is not empty, the
// shapes of `parts` composed in the object's own axes.
class MeshRenderer : public Component {
 public:
  MeshShape mesh = MeshShape::Box;
  std::vector<MeshPart> parts;
  Material* material = nullptr;  // none: the engine's plain grey
  bool castShadows = true;
  // Scenery that never moves while shown: its placement is taken when it is shown and, unless a
  // body on it or above it could move it, it is merged once into the scenery's world-space
  // meshes, which keeps a city to a few draw calls.
  bool isStatic = false;

  void OnEnable() override;
  void OnDisable() override;

  const Mesh& GetMesh();
  // A mesh built in code (see MeshBuilder and MeshLibrary::Add).
  void SetMesh(const Mesh& customMesh);
  Material& GetMaterial();
  void SetMaterial(Material* newMaterial);

  bool IsVisible() const { return IsActiveAndEnabled(); }
  // Static, with no body on its object or above it that could ever move it: merged into the
  // scenery's world-space meshes. Decided when it is shown.
  bool Mergeable() const { return mergeable_; }
  // The placement the renderer draws at: taken when shown for a static renderer, live otherwise.
  Matrix4 WorldMatrix() const;

  static void Describe(TypeBuilder<MeshRenderer>& type);

 private:
  RenderWorld& Render() const;

  const Mesh* resolvedMesh_ = nullptr;
  Matrix4 staticMatrix_;
  bool mergeable_ = false;
};

}  // namespace ravelmoor
