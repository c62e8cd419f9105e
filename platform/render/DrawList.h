#pragma once

#include <cstdint>
#include <vector>

#include "platform/maths/Color.h"
#include "platform/render/Bounds.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/MergedScenery.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleFit.h"

namespace ravelmoor {

class GameObject;
class MeshRenderer;
class RenderWorld;

// One drawn copy of a mesh: its placement and a colour that multiplies the batch's colour.
struct InstanceData {
  float model[16];
  float tint[4];
};

// Copies of one mesh drawn with one colour in one draw call: those the camera sees, and those
// that throw a shadow into its view.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // the colour source of mesh batches
  Color color;                         // the colour of effect batches (particles, trails)
  bool castShadows = false;
  std::vector<InstanceData> instances;
  std::vector<InstanceData> shadowInstances;

  Color CurrentColor() const { return material ? material->color : color; }
};

// The renderers of one object and its children, drawn as one mesh (their meshes one after another)
// with every copy's part placements and colours read from the part texels: a vehicle's body, glass,
// lamps and its turning wheels in one draw call. Parts are kept in the order they were shown; their
// colours are read from their materials every frame, so copies in other paints share the model.
struct ModelBatch {
  const Mesh* mesh = nullptr;
  std::vector<const Mesh*> partMeshes;  // the library's, kept for the engine's life
  std::vector<bool> partCasts;
  bool castShadows = false;  // some part throws a shadow
  // Per copy and part: the placement's four columns, then the colour. Refilled every frame.
  std::vector<float> seen, shadow;
  std::uint32_t seenFirst = 0, shadowFirst = 0;  // where the copies start in the part texels
  int PartCount() const { return static_cast<int>(partMeshes.size()); }
  int SeenCount() const { return static_cast<int>(seen.size()) / (PartCount() * 20); }
  int ShadowCount() const { return static_cast<int>(shadow.size()) / (PartCount() * 20); }
};

// What the frame is culled against. The defaults see everything and draw no shadows.
struct CullVolumes {
  Frustum view;            // the camera's
  bool shadows = false;    // a shadow pass is drawn
  Frustum light;           // the box the shadow map covers
  Vector3 lightDirection;  // the way the light travels, unit length
  ParticleFit particles;   // how particle blocks are fitted to the camera
};

// A run of merged scenery indices drawn in one call.
struct DrawRange {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// One merged piece standing between the camera and what it follows, drawn blended at `alpha`.
struct SeeThroughRange {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  float alpha = 1;
};

// What the camera must keep in sight: off, by default, for a camera that follows nothing.
struct SightLine {
  bool active = false;
  bool orthographic = false;  // sight runs along `forward` from the near plane, not from `eye`
  float nearPlane = 0;        // along `forward` from `eye`; an isometric camera's lies behind it
  Vector3 eye;
  Vector3 forward, right, up;  // the camera's axes, unit length
  Vector3 subject;             // the followed object's position
};

// The frame's drawing, culled to what the camera sees and, for the shadow pass, to what throws
// a shadow into it: merged static scenery (merged again only when it changes) as runs of
// neighbouring visible cells, moving and movable renderers as models of their object trees or,
// alone, instanced by mesh, material and shadow casting (refilled every frame), and one batch of
// the particle and trail emitters in sight. Plain CPU
// work; the Renderer uploads and draws. Lists keep their storage from frame to frame.
class DrawList {
 public:
  // A piece whose top stands this high over the lowest scenery (a building, its roof, a wall)
  // turns see-through while it hides the subject; the roads and the ground never do.
  static constexpr float kOccluderHeight = 3;
  static constexpr float kSeeThroughAlpha = 0.3f;
  static constexpr float kFadeSeconds = 0.2f;  // from opaque to see-through and back

  // `now` is the scaled game time, for the fading of trail marks and of scenery in the way.
  void Build(RenderWorld& world, double now, const CullVolumes& volumes = {}, const SightLine& sight = {});

  const MergedScenery& Merged() const { return merged_; }
  // The scenery was merged again by the last Build.
  bool MergedRebuilt() const { return mergedRebuilt_; }
  // Opaque runs: the visible cells without the pieces in `SeeThrough()`.
  const std::vector<DrawRange>& MergedRanges() const { return mergedRanges_; }
  // Visible pieces between the camera and its subject, or easing back from it, by index.
  // Neighbouring pieces at one alpha share a range.
  const std::vector<SeeThroughRange>& SeeThrough() const { return seeThrough_; }
  int SeeThroughPieces() const { return seeThroughPieces_; }
  const std::vector<DrawRange>& MergedShadowRanges() const { return mergedShadowRanges_; }
  // Merged pieces (renderers) in the chunks the camera sees.
  int MergedPiecesSeen() const { return mergedPiecesSeen_; }

  const std::vector<DrawBatch>& InstancedBatches() const { return instancedBatches_; }
  // Objects of more than one moving renderer, drawn a model a call.
  const std::vector<ModelBatch>& ModelBatches() const { return modelBatches_; }
  static constexpr int kTexelsPerPart = 5;
  static constexpr int kPartTexelsPerRow = 1024;
  // RGBA texels of every model's copies, seen then shadowing, rows of kPartTexelsPerRow.
  const std::vector<float>& PartTexels() const { return partTexels_; }
  // Drawn last, blended over the rest: the blocks of every emitter in sight, in emitter order,
  // tinted with their emitter's colour.
  const std::vector<DrawBatch>& EffectBatches() const { return effectBatches_; }
  int EffectBatchCount() const { return effectCount_; }

 private:
  void CullMerged(const CullVolumes& volumes);
  void FadeOccluders(const CullVolumes& volumes, const SightLine& sight, double now);
  bool Hides(const Bounds& box, const SightLine& sight) const;
  void MarkHiding(int piece);
  void SplitAroundSeeThrough();
  void BuildInstanced(RenderWorld& world, const CullVolumes& volumes);
  void AddInstanced(MeshRenderer& renderer, const CullVolumes& volumes, float floor);
  void AddModel(RenderWorld& world, std::size_t first, std::size_t end, const CullVolumes& volumes, float floor);
  ModelBatch& ModelFor(RenderWorld& world, std::size_t first, std::size_t end);
  void PackPartTexels();
  void BuildEffects(RenderWorld& world, double now, const CullVolumes& volumes);
  const Bounds& MeshBounds(const Mesh& mesh);

  MergedScenery merged_;
  std::vector<MeshRenderer*> unmerged_;  // mergeable renderers the palette had no room for
  std::vector<DrawRange> mergedRanges_;
  std::vector<DrawRange> mergedShadowRanges_;
  int mergedPiecesSeen_ = 0;
  // Per merged piece: how far it has faded (0 opaque, 1 see-through) and the last frame it hid
  // the subject; `fading_` lists the pieces above 0, kept in index order when drawn.
  struct PieceFade {
    float level = 0;
    std::uint32_t hidingFrame = 0;
    bool listed = false;
  };
  std::vector<PieceFade> pieceFades_;
  std::vector<int> fading_;
  std::vector<SeeThroughRange> seeThrough_;
  int seeThroughPieces_ = 0;
  std::vector<DrawRange> splitRanges_;
  std::uint32_t frame_ = 0;
  double fadeTime_ = 0;
  std::vector<DrawBatch> instancedBatches_;
  std::vector<ModelBatch> modelBatches_;
  // This frame's moving renderers by the object whose tree they draw: its body, or the topmost.
  struct Grouped {
    const GameObject* root;
    std::size_t order;
    MeshRenderer* renderer;
  };
  std::vector<Grouped> grouped_;
  struct Group {
    std::size_t order, first, end;  // the first renderer's order; its run in grouped_
  };
  std::vector<Group> groups_;
  std::vector<float> partTexels_;
  std::vector<DrawBatch> effectBatches_;
  std::vector<Bounds> meshBounds_;  // by mesh id
  int effectCount_ = 0;
  std::uint64_t builtStaticVersion_ = ~std::uint64_t{0};
  bool mergedRebuilt_ = false;
};

}  // namespace ravelmoor
