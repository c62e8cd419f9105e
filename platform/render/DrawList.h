#pragma once

#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ravelmoor {

class RenderWorld;

// One drawn copy of a mesh: its placement and a colour that multiplies the batch's colour.
struct InstanceData {
  float model[16];
  float tint[4];
};

// Copies of one mesh drawn with one colour in one draw call.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // the colour source of mesh batches
  Color color;                         // the colour of effect batches (particles, trails)
  bool castShadows = false;
  std::vector<InstanceData> instances;

  Color CurrentColor() const { return material ? material->color : color; }
};

// The frame's drawing sorted into batches by mesh, material and shadow casting: static
// scenery (rebuilt only when it changes), moving renderers (refilled every frame) and one batch
// per particle or trail emitter. Plain CPU work; the Renderer uploads and draws the batches.
// Batches and their instance lists keep their storage from frame to frame.
class DrawList {
 public:
  // `now` is the scaled game time, for the fading of trail marks.
  void Build(RenderWorld& world, double now);

  const std::vector<DrawBatch>& StaticBatches() const { return staticBatches_; }
  const std::vector<DrawBatch>& DynamicBatches() const { return dynamicBatches_; }
  // Drawn last, blended over the rest.
  const std::vector<DrawBatch>& EffectBatches() const { return effectBatches_; }
  int EffectBatchCount() const { return effectCount_; }
  // The static batches were rebuilt by the last Build.
  bool StaticRebuilt() const { return staticRebuilt_; }

 private:
  void BuildStatic(RenderWorld& world);
  void BuildDynamic(RenderWorld& world);
  void BuildEffects(RenderWorld& world, double now);
  DrawBatch& NextEffectBatch(const Mesh& mesh, Color color);

  std::vector<DrawBatch> staticBatches_;
  std::vector<DrawBatch> dynamicBatches_;
  std::vector<DrawBatch> effectBatches_;
  int effectCount_ = 0;
  std::uint64_t builtStaticVersion_ = ~std::uint64_t{0};
  bool staticRebuilt_ = false;
};

}  // namespace ravelmoor
