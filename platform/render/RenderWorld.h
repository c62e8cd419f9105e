#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/FrameStats.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderSettings.h"

namespace ravelmoor {

class Camera;
class Light;
class Log;
class MeshRenderer;
class ParticleEmitter;
class SpriteRenderer;
class TrailEmitter;

// What there is to draw: the render components that are running (each adds itself when enabled
// on an active object and leaves when disabled), the meshes and the render settings. It is plain
// data, there with or without a GL context; the Renderer reads it once per drawn frame.
class RenderWorld {
 public:
  explicit RenderWorld(Log& log);

  RenderSettings& Settings() { return settings_; }
  const RenderSettings& Settings() const { return settings_; }
  MeshLibrary& Meshes() { return meshes_; }
  // Pictures read from image files, kept for the engine's life.
  PictureLibrary& Pictures() { return pictures_; }
  // Drawn where a renderer names no material.
  Material& DefaultMaterial() { return defaultMaterial_; }

  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(ParticleEmitter& emitter);
  void Remove(ParticleEmitter& emitter);
  void Add(TrailEmitter& emitter);
  void Remove(TrailEmitter& emitter);
  void Add(SpriteRenderer& sprite);
  void Remove(SpriteRenderer& sprite);

  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
  const std::vector<ParticleEmitter*>& ParticleEmitters() const { return particleEmitters_; }
  const std::vector<TrailEmitter*>& TrailEmitters() const { return trailEmitters_; }
  const std::vector<SpriteRenderer*>& SpriteRenderers() const { return spriteRenderers_; }

  // The camera that renders: of the enabled cameras the one with the highest depth, and of
  // equals the one enabled last. Null when no camera is enabled.
  Camera* RenderingCamera() const;
  // The first enabled light, or null (the scene is then lit by ambient light alone).
  Light* MainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

  // Grows whenever the set of merged static renderers, or the mesh or material of one, changes,
  // so the renderer knows when to merge the scenery again.
  std::uint64_t StaticVersion() const { return staticVersion_; }
  void MarkStaticChanged() { ++staticVersion_; }

  // What the renderer drew last, for the run report; all zero while nothing has been drawn.
  const FrameStats& LastFrameStats() const { return lastFrameStats_; }
  long long FramesDrawn() const { return framesDrawn_; }
  // The GL the renderer draws with, as the driver names it; empty before a renderer starts.
  const std::string& GlVersion() const { return glVersion_; }
  void SetGlVersion(std::string version) { glVersion_ = std::move(version); }
  void RecordFrame(const FrameStats& stats) {
    lastFrameStats_ = stats;
    ++framesDrawn_;
  }

 private:
  RenderSettings settings_;
  MeshLibrary meshes_;
  PictureLibrary pictures_;
  Material defaultMaterial_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleEmitter*> particleEmitters_;
  std::vector<TrailEmitter*> trailEmitters_;
  std::vector<SpriteRenderer*> spriteRenderers_;
  std::uint64_t staticVersion_ = 0;
  FrameStats lastFrameStats_;
  long long framesDrawn_ = 0;
  std::string glVersion_;
};

}  // namespace ravelmoor
