/*
 * Works out what one frame draws, and what it draws into the shadow map, from the render world's
 * contents. Build refreshes the merged scenery when its version changes, culls it into index
 * ranges, cuts fading occluders out of those ranges, and then fills instance lists for moving
 * objects and effects. Fade levels, mesh bounds, batches and joined models live on between frames,
 * while the lists of visible things are refilled. The steps depend on their order: fading edits
 * the ranges that culling has just made, and later culling uses the merged scenery's floor.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailEmitter.h"

namespace ravelmoor {
namespace {

InstanceData MakeInstance(const Matrix4& model, Color tint = {1, 1, 1, 1}) {
  InstanceData instance;
  std::memcpy(instance.model, model.m, sizeof(instance.model));
  instance.tint[0] = tint.r;
  instance.tint[1] = tint.g;
  instance.tint[2] = tint.b;
  instance.tint[3] = tint.a;
  return instance;
}

// An effect's colour faded to `fade` of its opacity.
Color Faded(Color color, float fade) { return {color.r, color.g, color.b, color.a * fade}; }

// Finds the batch with this mesh, material and shadow setting, comparing by address, or adds one.
// The reference is good until the next batch is added, since growth may move the vector.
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
// How far a shadow is followed when the light does not come down onto the ground.
constexpr float kLongestShadow = 1000;

// Whether `box`'s shadow can fall on anything the camera sees: the box lies in the shadow map's
// box and its sweep along the light, down to `floor`, touches the camera's view.
bool CastsIntoView(const Bounds& box, const CullVolumes& volumes, float floor) {
  if (!volumes.light.Intersects(box)) return false;
  const Vector3 direction = volumes.lightDirection;
  float reach = kLongestShadow;
  // The sweep ends where the box's top reaches the floor: 10 units up with a direction of -0.5 in
  // y gives a reach of 20. Nearly level light keeps the full length, and a box below the floor
  // gets zero instead of a negative reach.
  if (direction.y < -0.05f) reach = std::min(reach, std::max(0.0f, (box.max.y - floor) / -direction.y));
  return volumes.view.Intersects(box.Swept(direction, reach));
}

// Joins a chunk to the last range when its indices follow on directly, to save a draw call: 0 to
// 300 followed by 60 indices from 300 becomes one range of 360.
void AddRange(std::vector<DrawRange>& ranges, const MergedChunk& chunk) {
  if (!ranges.empty() && ranges.back().firstIndex + ranges.back().indexCount == chunk.firstIndex) {
    ranges.back().indexCount += chunk.indexCount;
  } else {
    ranges.push_back({chunk.firstIndex, chunk.indexCount});
  }
}

}  // namespace

void DrawList::Build(RenderWorld& world, double now, const CullVolumes& volumes, const SightLine& sight) {
  // The flag outlives this block because FadeOccluders must reset its per-piece state after a
  // rebuild.
  mergedRebuilt_ = world.StaticVersion() != builtStaticVersion_;
  if (mergedRebuilt_) {
    unmerged_.clear();
    merged_.Build(world.MeshRenderers(), unmerged_);
    builtStaticVersion_ = world.StaticVersion();
  }
  // Culling comes first, as FadeOccluders splits the ranges it leaves in mergedRanges_.
  CullMerged(volumes);
  FadeOccluders(volumes, sight, now);
  BuildInstanced(world, volumes);
  BuildEffects(world, now, volumes);
}

void DrawList::CullMerged(const CullVolumes& volumes) {
  mergedRanges_.clear();
  mergedShadowRanges_.clear();
  mergedPiecesSeen_ = 0;
  for (const MergedChunk& chunk : merged_.Chunks()) {
    if (volumes.view.Intersects(chunk.bounds)) {
      AddRange(mergedRanges_, chunk);
      mergedPiecesSeen_ += chunk.pieceCount;
    }
    // Shadows are tested apart from sight, since a chunk outside the view can still throw a shadow
    // into it. The fade never touches these ranges, so a see-through building keeps its whole
    // shadow.
    if (volumes.shadows && chunk.castShadows && CastsIntoView(chunk.bounds, volumes, merged_.Floor())) {
      AddRange(mergedShadowRanges_, chunk);
    }
  }
}

namespace {

// Whether the segment from `from` to `to` passes through `box` (the slab test).
bool SegmentCrosses(Vector3 from, Vector3 to, const Bounds& box) {
  const float start[3] = {from.x, from.y, from.z};
  const float delta[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
  const float low[3] = {box.min.x, box.min.y, box.min.z};
  const float high[3] = {box.max.x, box.max.y, box.max.z};
  // The part of the segment inside the box, as fractions of its length. Going from x = 0 to 10
  // past a box from 4 to 6 narrows it to 0.4 to 0.6; the segment misses once the axes leave
  // nothing in common.
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // A segment that hardly moves along this axis would divide by almost zero; it only has to lie
    // between the two faces.
    if (std::abs(delta[axis]) < 1e-6f) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - start[axis]) / delta[axis];
    float t1 = (high[axis] - start[axis]) / delta[axis];
    // Travelling in the negative direction meets the high face first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Boxes count as touching up to a small gap on every axis, so parts that do not quite meet still
// belong together.
bool Touch(const Bounds& a, const Bounds& b) {
  constexpr float kGap = 0.05f;
  return a.min.x <= b.max.x + kGap && b.min.x <= a.max.x + kGap && a.min.y <= b.max.y + kGap &&
         b.min.y <= a.max.y + kGap && a.min.z <= b.max.z + kGap && b.min.z <= a.max.z + kGap;
}

}  // namespace

// Stamps the piece with the current frame number, so no flags need clearing between frames. The
// listed flag keeps a piece out of fading_ a second time when several neighbours mark it.
void DrawList::MarkHiding(int piece) {
  PieceFade& fade = pieceFades_[static_cast<std::size_t>(piece)];
  fade.hidingFrame = frame_;
  if (!fade.listed) {
    fade.listed = true;
    fading_.push_back(piece);
  }
}

bool DrawList::Hides(const Bounds& box, const SightLine& sight) const {
  // The subject's middle and its sides as the camera sees them: a car is about this big.
  constexpr float kLift = 0.8f, kHalfWidth = 1.2f, kHalfHeight = 0.8f;
  const Vector3 middle = sight.subject + Vector3{0, kLift, 0};
  const Vector3 points[] = {middle, middle + sight.right * kHalfWidth, middle - sight.right * kHalfWidth,
                            middle + sight.up * kHalfHeight, middle - sight.up * kHalfHeight};
  // One blocked sight line out of the five is enough. In perspective they all start at the eye; an
  // orthographic view has parallel lines, so each is traced back from its point to the near plane.
  // A point 50 ahead with the near plane at 0.3 goes back 49.7.
  for (const Vector3& point : points) {
    const Vector3 from =
        sight.orthographic
            ? point - sight.forward * std::max(0.0f, Vector3::Dot(point - sight.eye, sight.forward) - sight.nearPlane)
            : sight.eye;
    if (SegmentCrosses(from, point, box)) return true;
  }
  return false;
}

void DrawList::FadeOccluders(const CullVolumes& volumes, const SightLine& sight, double now) {
  const auto& pieces = merged_.Pieces();
  // Piece numbers mean something else after a rebuild, so the old fades are dropped. Reserving for
  // every piece here spares the lists from growing during later frames.
  if (mergedRebuilt_) {
    pieceFades_.assign(pieces.size(), {});
    fading_.clear();
    fading_.reserve(pieces.size());
    seeThrough_.reserve(pieces.size());
  }
  seeThrough_.clear();
  seeThroughPieces_ = 0;
  // The time counted is limited to a tenth of a second, so a long frame cannot finish a fade in
  // one jump, and a clock that went back gives no step.
  const float step = static_cast<float>(std::clamp(now - fadeTime_, 0.0, 0.1)) / kFadeSeconds;
  fadeTime_ = now;
  ++frame_;
  if (sight.active) {
    // Tall enough to hide a car: a building with its roof and what stands on it, a wall, a tree.
    const float top = merged_.Floor() + kOccluderHeight;
    for (const MergedChunk& chunk : merged_.Chunks()) {
      // The whole chunk is tested first, so that most pieces need no sight test of their own when
      // the chunk is clear of the line.
      if (chunk.bounds.max.y < top || !volumes.view.Intersects(chunk.bounds)) continue;
      if (!Hides(chunk.bounds, sight)) continue;
      const int end = chunk.firstPiece + chunk.pieceCount;
      for (int i = chunk.firstPiece; i < end; ++i) {
        const Bounds& box = pieces[static_cast<std::size_t>(i)].bounds;
        if (box.max.y < top || !Hides(box, sight)) continue;
        // The whole building goes see-through: its roof and what stands on it touch its body.
        for (int j = chunk.firstPiece; j < end; ++j) {
          const Bounds& other = pieces[static_cast<std::size_t>(j)].bounds;
          // Spreads one contact away from the piece that hides the subject, and within the same
          // chunk; low pieces stay opaque.
          if (other.max.y >= top && Touch(box, other)) MarkHiding(j);
        }
      }
    }
  }
  // Moves each listed level toward 1 while the piece hides the subject and back toward 0
  // afterwards. A finished piece is replaced by the last in the list, so k stays put to look at
  // the one moved in.
  for (std::size_t k = 0; k < fading_.size();) {
    PieceFade& fade = pieceFades_[static_cast<std::size_t>(fading_[k])];
    fade.level = std::clamp(fade.level + (fade.hidingFrame == frame_ ? step : -step), 0.0f, 1.0f);
    if (fade.level <= 0 && fade.hidingFrame != frame_) {
      fade.listed = false;
      fading_[k] = fading_.back();
      fading_.pop_back();
    } else {
      ++k;
    }
  }
  if (fading_.empty()) return;
  // The removal above disturbs the order, and the split walks pieces and ranges side by side in
  // rising order.
  std::sort(fading_.begin(), fading_.end());
  SplitAroundSeeThrough();
}

// Takes the fading pieces out of the opaque runs; pieces lie whole inside their chunk's run.
void DrawList::SplitAroundSeeThrough() {
  const auto& pieces = merged_.Pieces();
  splitRanges_.clear();
  // Carried across ranges: each fading piece is passed once, and one that lies beyond the current
  // range is left for a later one.
  std::size_t next = 0;
  for (const DrawRange& range : mergedRanges_) {
    std::uint32_t start = range.firstIndex;
    const std::uint32_t end = range.firstIndex + range.indexCount;
    for (; next < fading_.size(); ++next) {
      const int i = fading_[next];
      const MergedPiece& piece = pieces[static_cast<std::size_t>(i)];
      if (piece.firstIndex + piece.indexCount <= start) continue;  // not in sight
      if (piece.firstIndex >= end) break;
      const float level = pieceFades_[static_cast<std::size_t>(i)].level;
      if (level <= 0) continue;  // only just in the way, with no game time gone by yet
      // Keeps the opaque stretch before the piece. A run from 0 to 900 with a fading piece at 300
      // to 450 leaves 0 to 300 and 450 to 900.
      if (piece.firstIndex > start) splitRanges_.push_back({start, piece.firstIndex - start});
      start = piece.firstIndex + piece.indexCount;
      // Eased both ways, so a building passing in and out of the line does not flicker.
      const float eased = level * level * (3 - 2 * level);
      // Opacity runs from 1 down to kSeeThroughAlpha; a level of 0.25 eases to about 0.16 of that
      // way.
      const float alpha = 1 - (1 - kSeeThroughAlpha) * eased;
      ++seeThroughPieces_;
      // Neighbouring pieces fading together (a building's body and roof, often) share one call.
      if (!seeThrough_.empty() && seeThrough_.back().alpha == alpha &&
          seeThrough_.back().firstIndex + seeThrough_.back().indexCount == piece.firstIndex) {
        seeThrough_.back().indexCount += piece.indexCount;
      } else {
        seeThrough_.push_back({piece.firstIndex, piece.indexCount, alpha});
      }
    }
    if (end > start) splitRanges_.push_back({start, end - start});
  }
  // Swapping keeps the storage of both lists for the next frame.
  mergedRanges_.swap(splitRanges_);
}

// Measures a mesh on first use and then answers from a cache indexed by mesh id, so vertices
// changed later under the same id are not noticed. The reference lasts until a higher id makes the
// cache grow.
const Bounds& DrawList::MeshBounds(const Mesh& mesh) {
  const auto id = static_cast<std::size_t>(mesh.id);
  if (id >= meshBounds_.size()) meshBounds_.resize(id + 1);
  Bounds& bounds = meshBounds_[id];
  if (bounds.Empty()) {
    for (const MeshVertex& vertex : mesh.vertices) bounds.Add(vertex.position);
  }
  return bounds;
}

// Adds one renderer to the visible list, the shadow list, both or neither. The culling comes
// before BatchFor, so something out of sight creates no batch.
void DrawList::AddInstanced(MeshRenderer& renderer, const CullVolumes& volumes, float floor) {
  const Mesh& mesh = renderer.GetMesh();
  const Matrix4 model = renderer.WorldMatrix();
  const Bounds bounds = MeshBounds(mesh).Transformed(model);
  const bool seen = volumes.view.Intersects(bounds);
  // The lower of the floor and the box's own bottom is used, so an object below the floor still
  // sweeps its shadow past itself.
  const bool shadow =
      volumes.shadows && renderer.castShadows && CastsIntoView(bounds, volumes, std::min(floor, bounds.min.y));
  if (!seen && !shadow) return;
  DrawBatch& batch = BatchFor(instancedBatches_, mesh, renderer.GetMaterial(), renderer.castShadows);
  if (seen) batch.instances.push_back(MakeInstance(model));
  if (shadow) batch.shadowInstances.push_back(MakeInstance(model));
}

namespace {

// The object a renderer moves with: the nearest one with a body, or else the topmost.
const GameObject* ModelRoot(const GameObject& object) {
  const GameObject* node = &object;
  // The object itself is tried first; node trails one behind, so it holds the topmost object when
  // the walk runs out.
  for (const GameObject* up = &object; up; up = up->Parent()) {
    if (up->GetComponent<Rigidbody>()) return up;
    node = up;
  }
  return node;
}

// Writes 20 floats for a part, the matrix and then the colour, which makes five texels of four.
void AppendPart(std::vector<float>& out, const Matrix4& model, Color color) {
  out.insert(out.end(), model.m, model.m + 16);
  out.insert(out.end(), {color.r, color.g, color.b, color.a});
}

}  // namespace

// Finds the joined mesh for the renderers from first up to end, or builds it. Groups match when
// their meshes and shadow flags agree part by part; colour is not compared because it travels with
// each copy, so two cars of different colours can share a batch.
ModelBatch& DrawList::ModelFor(RenderWorld& world, std::size_t first, std::size_t end) {
  const std::size_t count = end - first;
  for (ModelBatch& model : modelBatches_) {
    if (model.partMeshes.size() != count) continue;
    bool same = true;
    for (std::size_t i = 0; i < count && same; ++i) {
      MeshRenderer& renderer = *grouped_[first + i].renderer;
      same = model.partMeshes[i] == &renderer.GetMesh() && model.partCasts[i] == renderer.castShadows;
    }
    if (same) return model;
  }
  ModelBatch& model = modelBatches_.emplace_back();
  Mesh joined;
  for (std::size_t i = 0; i < count; ++i) {
    MeshRenderer& renderer = *grouped_[first + i].renderer;
    const Mesh& part = renderer.GetMesh();
    model.partMeshes.push_back(&part);
    model.partCasts.push_back(renderer.castShadows);
    model.castShadows = model.castShadows || renderer.castShadows;
    // Indices are shifted past the vertices already joined: after a first part of 24 vertices, the
    // second part's index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(joined.vertices.size());
    joined.vertices.insert(joined.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (std::uint32_t index : part.indices) joined.indices.push_back(base + index);
    for (std::size_t v = 0; v < part.vertices.size(); ++v) {
      // Each vertex carries its part number, to find that part's matrix and colour, and whether
      // the part casts a shadow.
      joined.vertexParts.insert(joined.vertexParts.end(), {static_cast<float>(i), renderer.castShadows ? 1.0f : 0.0f});
    }
  }
  model.mesh = &world.Meshes().Add(std::move(joined));
  return model;
}

void DrawList::AddModel(RenderWorld& world, std::size_t first, std::size_t end, const CullVolumes& volumes,
                        float floor) {
  // The second box takes in just the parts that cast, so a large part without a shadow does not
  // widen the shadow test.
  Bounds bounds, casting;
  for (std::size_t i = first; i < end; ++i) {
    MeshRenderer& renderer = *grouped_[i].renderer;
    const Bounds box = MeshBounds(renderer.GetMesh()).Transformed(renderer.WorldMatrix());
    bounds.Add(box);
    if (renderer.castShadows) casting.Add(box);
  }
  const bool seen = volumes.view.Intersects(bounds);
  const bool shadow =
      volumes.shadows && !casting.Empty() && CastsIntoView(casting, volumes, std::min(floor, casting.min.y));
  if (!seen && !shadow) return;
  ModelBatch& model = ModelFor(world, first, end);
  // All parts are written in group order, even those that cast nothing, because the part numbers
  // in the joined mesh count on that order.
  for (std::size_t i = first; i < end; ++i) {
    MeshRenderer& renderer = *grouped_[i].renderer;
    const Matrix4 placement = renderer.WorldMatrix();
    const Color color = renderer.GetMaterial().color;
    if (seen) AppendPart(model.seen, placement, color);
    if (shadow) AppendPart(model.shadow, placement, color);
  }
}

// The copies go one after another, each model's seen ones and then its shadowing ones.
void DrawList::PackPartTexels() {
  partTexels_.clear();
  for (ModelBatch& model : modelBatches_) {
    // Offsets count texels, not floats: a first model of two parts seen once fills 40 floats, so
    // its shadow copies start at texel 10.
    model.seenFirst = static_cast<std::uint32_t>(partTexels_.size() / 4);
    partTexels_.insert(partTexels_.end(), model.seen.begin(), model.seen.end());
    model.shadowFirst = static_cast<std::uint32_t>(partTexels_.size() / 4);
    partTexels_.insert(partTexels_.end(), model.shadow.begin(), model.shadow.end());
  }
  const std::size_t rowFloats = std::size_t{kPartTexelsPerRow} * 4;
  // Rounds up to whole rows and fills with zeros. If a row were 32 floats, 40 floats would grow to
  // 64; an empty list stays empty.
  partTexels_.resize((partTexels_.size() + rowFloats - 1) / rowFloats * rowFloats, 0.0f);
}

void DrawList::BuildInstanced(RenderWorld& world, const CullVolumes& volumes) {
  // The lists are emptied but the batches stay, so joined meshes are not built again each frame.
  for (DrawBatch& batch : instancedBatches_) {
    batch.instances.clear();
    batch.shadowInstances.clear();
  }
  for (ModelBatch& model : modelBatches_) {
    model.seen.clear();
    model.shadow.clear();
  }
  // With no merged scenery the floor is the largest float, and the minimum taken later falls back
  // to each object's own bottom.
  const float floor = merged_.Chunks().empty() ? std::numeric_limits<float>::max() : merged_.Floor();
  grouped_.clear();
  for (MeshRenderer* renderer : world.MeshRenderers()) {
    if (!renderer->Mergeable()) grouped_.push_back({ModelRoot(renderer->Object()), grouped_.size(), renderer});
  }
  // Brings renderers with the same root together. The order within a group has to be steady, since
  // ModelFor compares parts in sequence.
  std::sort(grouped_.begin(), grouped_.end(),
            [](const Grouped& a, const Grouped& b) { return a.root != b.root ? a.root < b.root : a.order < b.order; });
  // Taken in the order their first renderers were shown, not by address, so batches keep one order.
  groups_.clear();
  for (std::size_t first = 0; first < grouped_.size();) {
    std::size_t end = first + 1;
    while (end < grouped_.size() && grouped_[end].root == grouped_[first].root) ++end;
    groups_.push_back({grouped_[first].order, first, end});
    first = end;
  }
  std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.order < b.order; });
  for (const Group& group : groups_) {
    // A renderer alone under its root gains nothing from joining and is drawn as a plain instance.
    if (group.end - group.first == 1) {
      AddInstanced(*grouped_[group.first].renderer, volumes, floor);
    } else {
      AddModel(world, group.first, group.end, volumes, floor);
    }
  }
  // Packed once all models have added their copies, since the offsets depend on the final lengths.
  PackPartTexels();
  for (MeshRenderer* renderer : unmerged_) AddInstanced(*renderer, volumes, floor);
  // A batch that stays empty (its renderers gone or out of sight) is dropped once the list grows long.
  if (instancedBatches_.size() > 64) {
    std::erase_if(instancedBatches_,
                  [](const DrawBatch& batch) { return batch.instances.empty() && batch.shadowInstances.empty(); });
  }
}

// Every emitter's blocks go in one batch, in emitter order, each block carrying its emitter's
// colour: blended in the same order as one call per emitter would, in a single call.
void DrawList::BuildEffects(RenderWorld& world, double now, const CullVolumes& volumes) {
  effectBatches_.resize(1);
  DrawBatch& batch = effectBatches_.front();
  batch.mesh = &world.Meshes().Shape(MeshShape::Box);
  // No material is set: the colour comes from each instance's tint.
  batch.material = nullptr;
  batch.color = {1, 1, 1, 1};
  batch.castShadows = false;
  batch.instances.clear();
  const Bounds& block = MeshBounds(*batch.mesh);
  // An emitter whose blocks all lie out of sight takes them back.
  auto keepIfSeen = [&batch, &volumes](const Bounds& bounds, std::size_t first) {
    // Cuts the list back to its length before this emitter; with no blocks added there is nothing
    // to cut.
    if (!volumes.view.Intersects(bounds)) batch.instances.resize(first);
  };
  const ParticleFit& fit = volumes.particles;
  for (ParticleEmitter* emitter : world.ParticleEmitters()) {
    if (emitter->ParticleCount() == 0) continue;
    const std::size_t first = batch.instances.size();
    const Color color = emitter->CurrentColor();
    // Both passes below size a particle through this one function, so coverage is measured on the
    // blocks that get drawn. Life falls from 1 to 0 with age: 1 second into 4 leaves 0.75.
    auto fitted = [&](const Particle& particle) {
      const float life = 1 - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
      FittedParticle block = fit.Fit(particle.position, emitter->SizeAt(particle), color.a * life);
      block.fade *= life;
      return block;
    };
    // A first pass adds up the coverage of the blocks in view, because the share to keep must be
    // known before any block is written.
    float coverage = 0;
    for (const Particle& particle : emitter->Particles()) {
      const FittedParticle block = fitted(particle);
      const Vector3 half{block.size / 2, block.size / 2, block.size / 2};
      if (block.fade > 0 && volumes.view.Intersects(Bounds{particle.position - half, particle.position + half})) {
        coverage += fit.Coverage(particle.position, block.size);
      }
    }
    const float kept = ParticleFit::KeptShare(coverage);
    Bounds bounds;
    for (const Particle& particle : emitter->Particles()) {
      // The choice goes by the particle's serial and not its place in the list, which shifts as
      // others expire.
      if (!ParticleFit::Keeps(particle.serial, kept)) continue;
      const FittedParticle block = fitted(particle);
      if (block.fade <= 0) continue;
      const float size = block.size;
      const Color tint{color.r, color.g, color.b, ParticleFit::Thickened(color.a * block.fade, kept)};
      batch.instances.push_back(
          MakeInstance(Matrix4::TRS(particle.position, Quaternion::Identity(), {size, size, size}), tint));
      const Vector3 half{size / 2, size / 2, size / 2};
      bounds.Add(Bounds{particle.position - half, particle.position + half});
    }
    keepIfSeen(bounds, first);
  }
  for (TrailEmitter* trail : world.TrailEmitters()) {
    if (trail->PointCount() < 2) continue;
    const std::size_t first = batch.instances.size();
    Bounds bounds;
    for (int i = 1; i < trail->PointCount(); ++i) {
      const TrailPoint& from = trail->Point(i - 1);
      const TrailPoint& to = trail->Point(i);
      // An unjoined point begins a new mark, so no block bridges the gap before it.
      if (!to.joined) continue;
      const Vector3 along = to.position - from.position;
      const float length = along.Length();
      // Two points in the same place give LookRotation no direction.
      if (length <= 0) continue;
      const Vector3 middle = (from.position + to.position) * 0.5f + Vector3{0, kMarkLift, 0};
      // The box's z axis is turned along the segment and scaled to its length: points 3 apart get
      // a block 3 long centred between them.
      const Matrix4 model =
          Matrix4::TRS(middle, Quaternion::LookRotation(along), {trail->width, kMarkThickness, length});
      // The whole block fades by its earlier point.
      batch.instances.push_back(MakeInstance(model, Faded(trail->color, trail->Fade(from, now))));
      bounds.Add(block.Transformed(model));
    }
    keepIfSeen(bounds, first);
  }
  // The batch object is kept when empty; the count tells whether there is anything to draw.
  effectCount_ = batch.instances.empty() ? 0 : 1;
}

}  // namespace ravelmoor
