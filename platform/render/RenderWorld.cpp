#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ravelmoor {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// Keeps the order: it decides which camera renders and which light is the main one.
template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
  const auto found = std::find(list.begin(), list.end(), &item);
  if (found != list.end()) list.erase(found);
}

}  // namespace

RenderWorld::RenderWorld(Log& log) : settings_(log) {}

void RenderWorld::Add(MeshRenderer& renderer) {
  AddOnce(meshRenderers_, renderer);
  if (renderer.Mergeable()) MarkStaticChanged();
}

void RenderWorld::Remove(MeshRenderer& renderer) {
  // Renderers come and go by the thousand when a city scene loads or unloads; order does not
  // matter to them, so the last one takes the leaving one's place.
  const auto found = std::find(meshRenderers_.begin(), meshRenderers_.end(), &renderer);
  if (found == meshRenderers_.end()) return;
  *found = meshRenderers_.back();
  meshRenderers_.pop_back();
  if (renderer.Mergeable()) MarkStaticChanged();
}

void RenderWorld::Add(Camera& camera) {
  RemoveItem(cameras_, camera);
  cameras_.push_back(&camera);
}
void RenderWorld::Remove(Camera& camera) { RemoveItem(cameras_, camera); }
void RenderWorld::Add(Light& light) { AddOnce(lights_, light); }
void RenderWorld::Remove(Light& light) { RemoveItem(lights_, light); }
void RenderWorld::Add(ParticleEmitter& emitter) { AddOnce(particleEmitters_, emitter); }
void RenderWorld::Remove(ParticleEmitter& emitter) { RemoveItem(particleEmitters_, emitter); }
void RenderWorld::Add(TrailEmitter& emitter) { AddOnce(trailEmitters_, emitter); }
void RenderWorld::Remove(TrailEmitter& emitter) { RemoveItem(trailEmitters_, emitter); }
void RenderWorld::Add(SpriteRenderer& sprite) { AddOnce(spriteRenderers_, sprite); }
void RenderWorld::Remove(SpriteRenderer& sprite) { RemoveItem(spriteRenderers_, sprite); }

Camera* RenderWorld::RenderingCamera() const {
  Camera* best = nullptr;
  for (Camera* camera : cameras_) {
    if (!best || camera->depth >= best->depth) best = camera;
  }
  return best;
}

}  // namespace ravelmoor
