#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailEmitter.h"

namespace ravelmoor {
namespace {

InstanceData MakeInstance(const Matrix4& model, float alpha = 1) {
  InstanceData instance;
  std::memcpy(instance.model, model.m, sizeof(instance.model));
  instance.tint[0] = instance.tint[1] = instance.tint[2] = 1;
  instance.tint[3] = alpha;
  return instance;
}

DrawBatch& BatchFor(std::vector<DrawBatch>& batches, const Mesh& mesh, const Material& material, bool castShadows) {
  for (DrawBatch& batch : batches) {
    if (batch.mesh == &mesh && batch.material == &material && batch.castShadows == castShadows) return batch;
  }
  DrawBatch& batch = batches.emplace_back();
  batch.mesh = &mesh;
  batch.material = &material;
  batch.castShadows = castShadows;
  return batch;
}

// Trail marks lie this far above the point they were laid at, clear of the road surface.
constexpr float kMarkLift = 0.01f;
constexpr float kMarkThickness = 0.005f;

}  // namespace

void DrawList::Build(RenderWorld& world, double now) {
  staticRebuilt_ = world.StaticVersion() != builtStaticVersion_;
  if (staticRebuilt_) {
    BuildStatic(world);
    builtStaticVersion_ = world.StaticVersion();
  }
  BuildDynamic(world);
  BuildEffects(world, now);
}

void DrawList::BuildStatic(RenderWorld& world) {
  staticBatches_.clear();
  for (MeshRenderer* renderer : world.MeshRenderers()) {
    if (!renderer->isStatic) continue;
    BatchFor(staticBatches_, renderer->GetMesh(), renderer->GetMaterial(), renderer->castShadows)
        .instances.push_back(MakeInstance(renderer->WorldMatrix()));
  }
}

void DrawList::BuildDynamic(RenderWorld& world) {
  for (DrawBatch& batch : dynamicBatches_) batch.instances.clear();
  for (MeshRenderer* renderer : world.MeshRenderers()) {
    if (renderer->isStatic) continue;
    BatchFor(dynamicBatches_, renderer->GetMesh(), renderer->GetMaterial(), renderer->castShadows)
        .instances.push_back(MakeInstance(renderer->WorldMatrix()));
  }
  // A batch that stays empty (its renderers gone) is dropped once the list grows long.
  if (dynamicBatches_.size() > 64) {
    std::erase_if(dynamicBatches_, [](const DrawBatch& batch) { return batch.instances.empty(); });
  }
}

DrawBatch& DrawList::NextEffectBatch(const Mesh& mesh, Color color) {
  if (effectCount_ == static_cast<int>(effectBatches_.size())) effectBatches_.emplace_back();
  DrawBatch& batch = effectBatches_[static_cast<std::size_t>(effectCount_++)];
  batch.mesh = &mesh;
  batch.material = nullptr;
  batch.color = color;
  batch.castShadows = false;
  batch.instances.clear();
  return batch;
}

void DrawList::BuildEffects(RenderWorld& world, double now) {
  effectCount_ = 0;
  const Mesh& block = world.Meshes().Shape(MeshShape::Box);
  for (ParticleEmitter* emitter : world.ParticleEmitters()) {
    if (emitter->ParticleCount() == 0) continue;
    DrawBatch& batch = NextEffectBatch(block, emitter->CurrentColor());
    for (const Particle& particle : emitter->Particles()) {
      const float size = emitter->SizeAt(particle);
      const float fade = 1 - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
      batch.instances.push_back(
          MakeInstance(Matrix4::TRS(particle.position, Quaternion::Identity(), {size, size, size}), fade));
    }
  }
  for (TrailEmitter* trail : world.TrailEmitters()) {
    if (trail->PointCount() < 2) continue;
    DrawBatch& batch = NextEffectBatch(block, trail->color);
    for (int i = 1; i < trail->PointCount(); ++i) {
      const TrailPoint& from = trail->Point(i - 1);
      const TrailPoint& to = trail->Point(i);
      if (!to.joined) continue;
      const Vector3 along = to.position - from.position;
      const float length = along.Length();
      if (length <= 0) continue;
      const Vector3 middle = (from.position + to.position) * 0.5f + Vector3{0, kMarkLift, 0};
      const Matrix4 model =
          Matrix4::TRS(middle, Quaternion::LookRotation(along), {trail->width, kMarkThickness, length});
      batch.instances.push_back(MakeInstance(model, trail->Fade(from, now)));
    }
  }
}

}  // namespace ravelmoor
