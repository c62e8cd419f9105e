/*
 * Builds a Detour navigation mesh from the scene's colliders, or loads one by a key made from that
 * geometry and the settings, and moves a crowd of agents over it. Step, Add, RequestMove and
 * NearestPoint call EnsureBuilt first, which rebuilds only when the dirty flag is set. A rebuild
 * replaces mesh, query and crowd together, marks the closed areas again and puts the registered
 * agents back. Step updates the crowd, then copies its positions and velocities to the objects. A
 * crowdIndex_ of -1 means an agent is registered but has no place in the crowd.
 */
#include "platform/navigation/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace ravelmoor {
namespace {

constexpr int kMaxAgents = 256;
constexpr float kMaxAgentRadius = 3;  // world units; the crowd's neighbour searches reach this far
constexpr float kArrivalTolerance = 0.1f;
constexpr float kFacingSpeed = 0.1f;         // world units per second; slower agents keep their heading
constexpr float kNearGoalReach = 4;          // world units: the first, small search box around a goal
constexpr unsigned short kClosedFlag = 2;    // beside the builder's walkable flag 1
constexpr unsigned char kRouteFilter = 0;    // every agent's, unless it stands on a closed polygon
constexpr unsigned char kLeavingFilter = 1;  // lets an agent caught on a closed polygon drive off it
constexpr int kMaxClosedPolygons = 256;

// The marker may sit on the object or on an ancestor. A disabled marker does not end the climb, so
// an enabled one higher up still counts.
bool IsWalkable(const GameObject& object) {
  for (const GameObject* node = &object; node; node = node->Parent()) {
    const auto* marker = node->GetComponent<NavMeshWalkable>();
    if (marker && marker->IsEnabled()) return true;
  }
  return false;
}

// Looks down the hierarchy where IsWalkable looks up, and takes a marker whether or not it is
// enabled.
bool HoldsWalkable(const GameObject& object) {
  if (object.GetComponent<NavMeshWalkable>()) return true;
  return std::any_of(object.Children().begin(), object.Children().end(),
                     [](const GameObject* child) { return HoldsWalkable(*child); });
}

// What a collider gives the mesh: bodies are no input, except a kinematic one that carries walkable
// ground (a swing bridge's span), which is part of the mesh where it stands when the mesh is built.
std::optional<unsigned char> SurfaceOf(const Collider& collider, const GameObject& object) {
  const Rigidbody* body = collider.attachedRigidbody();
  if (!body) return IsWalkable(object) ? NavGeometry::kGround : NavGeometry::kWall;
  // Once a kinematic body carries walkable ground, its unmarked colliders go in too, as walls, so
  // a span's railings block agents.
  if (!body->isKinematic || !HoldsWalkable(body->Object())) return std::nullopt;
  return IsWalkable(object) ? NavGeometry::kMovingGround : NavGeometry::kWall;
}

// Each triangle brings its own three vertices, shared with no other: after 18 floats (6 vertices)
// the next one gets indices 6, 7 and 8.
void AddTriangle(NavGeometry& geometry, std::array<Vector3, 3> corners, unsigned char surface) {
  const int first = static_cast<int>(geometry.vertices.size() / 3);
  for (const Vector3& corner : corners)
    geometry.vertices.insert(geometry.vertices.end(), {corner.x, corner.y, corner.z});
  geometry.triangles.insert(geometry.triangles.end(), {first, first + 1, first + 2});
  const Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]).Normalized();
  // 0.7071 is the cosine of 45 degrees: a 30 degree slope (0.866) keeps its surface, a 60 degree
  // one (0.5) becomes a wall. The absolute value makes the winding irrelevant, which AddBox relies
  // on.
  geometry.walkable.push_back(std::fabs(normal.y) >= 0.7071f ? surface : NavGeometry::kWall);
}

void AddBox(NavGeometry& geometry, const BoxCollider& box, unsigned char surface) {
  const Transform& transform = box.GetTransform();
  std::array<Vector3, 8> corner;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the side on x, y and z. Corner 5 (binary 101) of a box sized 2, 4, 6
    // around the origin is 1, -2, 3 before the transform.
    const Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    corner[i] = transform.TransformPoint(box.center + Vector3::Scale(box.size, sign));
  }
  // Corners run around each face's edge, so splitting along the diagonal from the first to the
  // third covers the whole face.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& face : kFaces) {
    AddTriangle(geometry, {corner[face[0]], corner[face[1]], corner[face[2]]}, surface);
    AddTriangle(geometry, {corner[face[0]], corner[face[2]], corner[face[3]]}, surface);
  }
}

void AddMesh(NavGeometry& geometry, const MeshCollider& mesh, unsigned char surface) {
  const Transform& transform = mesh.GetTransform();
  const auto& indices = mesh.triangles;
  const int count = static_cast<int>(mesh.vertices.size());
  // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
  // around. One or two leftover indices are ignored.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // A triangle with an index outside the vertex list is dropped by itself; the rest of the mesh
    // still counts.
    if (indices[i] < 0 || indices[i] >= count || indices[i + 1] < 0 || indices[i + 1] >= count || indices[i + 2] < 0 ||
        indices[i + 2] >= count) {
      continue;
    }
    AddTriangle(
        geometry,
        {transform.TransformPoint(mesh.vertices[indices[i]]), transform.TransformPoint(mesh.vertices[indices[i + 1]]),
         transform.TransformPoint(mesh.vertices[indices[i + 2]])},
        surface);
  }
}

// Static, solid, enabled colliders of active objects: walkable ground and the obstacles on it.
NavGeometry GatherGeometry(const World& world) {
  NavGeometry geometry;
  world.ForEachObject([&](GameObject& object) {
    if (!object.IsActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (!collider || !collider->IsEnabled() || collider->isTrigger) continue;
      const std::optional<unsigned char> surface = SurfaceOf(*collider, object);
      if (!surface) continue;
      // Only box and mesh colliders add triangles; a collider of another shape leaves no trace in
      // the mesh.
      if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) AddBox(geometry, *box, *surface);
      if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider)) AddMesh(geometry, *mesh, *surface);
    }
  });
  return geometry;
}

dtCrowdAgentParams AgentParams(const NavMeshAgent& agent) {
  // Zeroing everything also sets queryFilterType to 0, which is kRouteFilter, so a new agent
  // starts on the filter that avoids closed polygons.
  dtCrowdAgentParams params{};
  // The crowd is initialised for radii up to this limit. The ranges below follow the clamped
  // value: a radius of 5 becomes 3, giving 36 and 90.
  params.radius = std::min(agent.radius, kMaxAgentRadius);
  params.height = agent.height;
  params.maxAcceleration = agent.acceleration;
  params.maxSpeed = agent.speed;
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  return params;
}

}  // namespace

Navigation::Navigation(Engine& engine) : engine_(engine) {
  agents_.reserve(kMaxAgents);
  // ApplyClosedAreas uses this capacity as its limit, so without the reservation it would close
  // nothing.
  closedPolygons_.reserve(kMaxClosedPolygons);
}

Navigation::~Navigation() { Clear(); }

// Crowd and query point into the mesh, so the mesh goes last. Detour's free functions accept null,
// which covers the time before the first build. Agents' crowd indices are not reset here; Build
// does that first.
void Navigation::Clear() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(navMesh_);
  crowd_ = nullptr;
  query_ = nullptr;
  navMesh_ = nullptr;
}

void Navigation::EnsureBuilt() {
  if (!dirty_) return;
  // Cleared before building because Build calls Add, which calls EnsureBuilt again; a flag still
  // set would recurse without end. A build that yields no mesh is therefore not retried until
  // Invalidate is called.
  dirty_ = false;
  Build();
}

void Navigation::Build() {
  // These indices belong to the crowd about to be freed. Left as they are, Add would take the
  // agents for placed and skip them.
  for (NavMeshAgent* agent : agents_) agent->crowdIndex_ = -1;
  Clear();
  World& world = engine_.GetWorld();
  NavBuildSettings settings;
  if (const auto* sceneSettings = world.FindComponent<NavMeshSettings>()) {
    settings = {sceneSettings->agentRadius, sceneSettings->agentHeight, sceneSettings->agentClimb,
                sceneSettings->cellSize};
  }
  climb_ = settings.agentClimb;
  const NavGeometry geometry = GatherGeometry(world);
  // Voxelising a city takes a good part of a second's frames; the same city is loaded instead.
  NavMeshCache cache(engine_.GetApp().DataFolder(), engine_.GetLog());
  const std::uint64_t key = NavMeshCache::Key(geometry, settings);
  // Data folder, shipped folder and fresh build are tried in that order, each only if the one
  // before gave no mesh. Both caches are asked with the same key, so changed geometry or settings
  // do not pick up the old mesh by name alone.
  navMesh_ = cache.Load(world.ActiveSceneName(), key);
  source_ = navMesh_ ? MeshSource::DataFolder : MeshSource::None;
  if (!navMesh_ && !shippedMeshes_.empty()) {
    // Built once per content, with the game; a scene changed since is built here as before.
    NavMeshCache shipped(shippedMeshes_, engine_.GetLog());
    navMesh_ = shipped.Load(world.ActiveSceneName(), key);
    source_ = navMesh_ ? MeshSource::Shipped : MeshSource::None;
  }
  if (!navMesh_) {
    navMesh_ = NavMeshBuilder::Build(geometry, settings, engine_.GetLog());
    source_ = navMesh_ ? MeshSource::Built : MeshSource::None;
  }
  // Kept in the data folder either way, so that the next start reads it from there.
  if (navMesh_ && source_ != MeshSource::DataFolder) cache.Store(world.ActiveSceneName(), key, *navMesh_);
  // Query and crowd stay null after Clear, which is what the other methods test for. The agents
  // stay registered and wait for a later build.
  if (!navMesh_) return;
  query_ = dtAllocNavMeshQuery();
  query_->init(navMesh_, 2048);
  crowd_ = dtAllocCrowd();
  crowd_->init(kMaxAgents, kMaxAgentRadius, navMesh_);
  // Only the route filter shuts out closed polygons; kLeavingFilter keeps its defaults and may
  // cross them.
  crowd_->getEditableFilter(kRouteFilter)->setExcludeFlags(kClosedFlag);
  // The old references belong to the freed mesh and must not be used to change flags on the new
  // one.
  closedPolygons_.clear();
  // Comes before the agents are added, so that the routes Add requests already avoid closed
  // polygons.
  ApplyClosedAreas();
  // Add appends to agents_, so the loop runs over a copy while the list is filled again in the
  // same order.
  const std::vector<NavMeshAgent*> waiting = agents_;
  agents_.clear();
  for (NavMeshAgent* agent : waiting) Add(*agent);
}

bool Navigation::NearestPoint(Vector3 point, float searchDistance, Vector3& nearest) {
  EnsureBuilt();
  if (!query_) return false;
  const float extents[3] = {searchDistance, searchDistance, searchDistance};
  // A default filter rather than the route filter: a point on a closed polygon is still found, so
  // an agent standing there can be placed.
  dtQueryFilter filter;
  dtPolyRef polygon = 0;
  float found[3];
  const float center[3] = {point.x, point.y, point.z};
  // Detour reports success with a zero reference when the box holds no polygon, so both are
  // checked.
  if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter, &polygon, found)) || polygon == 0) return false;
  nearest = {found[0], found[1], found[2]};
  return true;
}

void Navigation::Add(NavMeshAgent& agent) {
  agent.navigation_ = this;
  // Registered even when no mesh exists or the agent is off it, so the next build tries to place
  // it again.
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  EnsureBuilt();
  // If EnsureBuilt has just rebuilt, it has already placed this agent through the list; the index
  // check keeps it from entering the crowd twice.
  if (!crowd_ || agent.crowdIndex_ >= 0) return;
  // The crowd works with the point on the ground, so the offset comes off here and ApplyToObject
  // adds it back.
  const Vector3 position = agent.GetTransform().Position() - Vector3{0, agent.baseOffset, 0};
  Vector3 onMesh;
  if (!NearestPoint(position, std::max(agent.radius * 2, agent.height), onMesh)) {
    engine_.GetLog().WarningOnce("agent off mesh:" + agent.Object().Path(),
                                 "NavMeshAgent on " + agent.Object().Path() +
                                     " is not on the navigation mesh and stands still: place it on walkable ground");
    return;
  }
  const float start[3] = {onMesh.x, onMesh.y, onMesh.z};
  const dtCrowdAgentParams params = AgentParams(agent);
  // The result is -1 when all kMaxAgents places are taken; the agent then stays listed without
  // moving.
  agent.crowdIndex_ = crowd_->addAgent(start, &params);
  if (agent.crowdIndex_ >= 0 && agent.hasDestination_ && !agent.stopped_) RequestMove(agent, agent.destination_);
  if (agent.stopped_) agent.needsRequestOnResume_ = true;
}

void Navigation::Remove(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.velocity_ = Vector3::Zero();
  const auto found = std::find(agents_.begin(), agents_.end(), &agent);
  if (found != agents_.end()) agents_.erase(found);
}

// Returns false without a mesh, for an agent not in the crowd, or when even the wide box finds no
// open polygon. True means the crowd took the request; the path itself is worked out in later
// updates.
bool Navigation::RequestMove(NavMeshAgent& agent, Vector3 target) {
  EnsureBuilt();
  if (!crowd_ || agent.crowdIndex_ < 0) return false;
  const float center[3] = {target.x, target.y, target.z};
  // A goal on a closed polygon is taken to the nearest open one, where the agent waits.
  const dtQueryFilter& filter = *crowd_->getFilter(kRouteFilter);
  dtPolyRef polygon = 0;
  float nearest[3];
  // Most goals lie on the mesh or just above it: a small box finds them. Its answer is the wide
  // box's whenever the point found is nearer than the small box's reach less a climb, since
  // Detour may rank a polygon under the goal up to a climb nearer than it is.
  const float near[3] = {kNearGoalReach, kNearGoalReach, kNearGoalReach};
  // With a climb of 0.5, a point 3 units away is accepted (3.5 is within 4), while one 3.8 away
  // (4.3) goes on to the wide search.
  const bool foundNear = dtStatusSucceed(query_->findNearestPoly(center, near, &filter, &polygon, nearest)) &&
                         polygon != 0 &&
                         Vector3::Distance(target, {nearest[0], nearest[1], nearest[2]}) + climb_ <= kNearGoalReach;
  if (!foundNear) {
    const float wide[3] = {50, 50, 50};  // a destination off the mesh is taken to its nearest point
    polygon = 0;
    if (dtStatusFailed(query_->findNearestPoly(center, wide, &filter, &polygon, nearest)) || polygon == 0) {
      return false;
    }
  }
  return crowd_->requestMoveTarget(agent.crowdIndex_, polygon, nearest);
}

void Navigation::Step(float seconds) {
  if (agents_.empty()) return;
  EnsureBuilt();
  if (!crowd_) return;
  // The crowd lets go of a stopped agent's route at the next step, not when it is stopped: a pause
  // in which no step runs must not make the resumed agent plan its route afresh.
  for (NavMeshAgent* agent : agents_) {
    // needsRequestOnResume_ also records that the route has been dropped, so the reset happens
    // once per stop.
    if (agent->crowdIndex_ >= 0 && agent->stopped_ && !agent->needsRequestOnResume_) {
      crowd_->resetMoveTarget(agent->crowdIndex_);
      agent->needsRequestOnResume_ = true;
    }
  }
  // Runs before the update, which moves agents by their chosen filter. With no closed area left
  // there is nothing to choose, as SetAreaClosed has already put the agents back on the route
  // filter.
  if (!closedAreas_.empty()) {
    for (NavMeshAgent* agent : agents_) ChooseFilter(*agent);
  }
  crowd_->update(seconds, nullptr);
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ >= 0) ApplyToObject(*agent, seconds);
  }
}

// An area is known by its exact centre and half extents, so opening it takes the same values that
// closed it. Closing it twice, or opening one that is not closed, does nothing.
void Navigation::SetAreaClosed(Vector3 center, Vector3 halfExtents, bool closed) {
  const auto same = [&](const ClosedArea& area) { return area.center == center && area.halfExtents == halfExtents; };
  const auto found = std::find_if(closedAreas_.begin(), closedAreas_.end(), same);
  if (closed == (found != closedAreas_.end())) return;
  if (closed) {
    closedAreas_.push_back({center, halfExtents});
  } else {
    closedAreas_.erase(found);
  }
  if (!crowd_ || dirty_) return;  // the next build applies them
  ApplyClosedAreas();
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    // The filter comes before the new request, since planning uses it, and after the flags have
    // changed, since it depends on them.
    ChooseFilter(*agent);
    if (agent->hasDestination_ && !agent->stopped_) RequestMove(*agent, agent->destination_);
    if (agent->stopped_) agent->needsRequestOnResume_ = true;
  }
}

// Opens everything it closed before and marks all areas afresh. Where two areas overlap, opening
// one thus leaves the shared polygons closed by the other.
void Navigation::ApplyClosedAreas() {
  for (const std::uint64_t polygon : closedPolygons_) {
    unsigned short flags = 0;
    // Only the closed bit changes: flags of 3 go back to 1, and the walkable bit stays.
    if (dtStatusSucceed(navMesh_->getPolyFlags(polygon, &flags))) navMesh_->setPolyFlags(polygon, flags & ~kClosedFlag);
  }
  closedPolygons_.clear();
  const dtQueryFilter everything;
  for (const ClosedArea& area : closedAreas_) {
    const float center[3] = {area.center.x, area.center.y, area.center.z};
    const float extents[3] = {area.halfExtents.x, area.halfExtents.y, area.halfExtents.z};
    std::array<dtPolyRef, kMaxClosedPolygons> found{};
    int count = 0;
    query_->queryPolygons(center, extents, &everything, found.data(), &count, kMaxClosedPolygons);
    // Stops at the list's capacity, so every polygon closed here is also listed and can be opened
    // again.
    for (int i = 0; i < count && closedPolygons_.size() < closedPolygons_.capacity(); ++i) {
      unsigned char area = 0;
      unsigned short flags = 0;
      // Fixed ground inside the box, such as a road under a bridge, stays open.
      if (dtStatusFailed(navMesh_->getPolyArea(found[i], &area)) || area != NavMeshBuilder::kMovingGroundArea) continue;
      // A polygon already closed through an overlapping area is skipped, so it is listed once.
      if (dtStatusFailed(navMesh_->getPolyFlags(found[i], &flags)) || (flags & kClosedFlag)) continue;
      navMesh_->setPolyFlags(found[i], flags | kClosedFlag);
      closedPolygons_.push_back(found[i]);
    }
  }
}

// Needs a crowd and a valid crowd index. The corridor's first polygon is the one the agent stands
// on; with none, the answer is false.
bool Navigation::OnClosedPolygon(const NavMeshAgent& agent) const {
  const dtCrowdAgent* state = crowd_->getAgent(agent.crowdIndex_);
  unsigned short flags = 0;
  const dtPolyRef polygon = state->corridor.getFirstPoly();
  return polygon && dtStatusSucceed(navMesh_->getPolyFlags(polygon, &flags)) && (flags & kClosedFlag);
}

void Navigation::ChooseFilter(NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  const unsigned char wanted = OnClosedPolygon(agent) ? kLeavingFilter : kRouteFilter;
  const dtCrowdAgent* state = crowd_->getAgent(agent.crowdIndex_);
  if (state->params.queryFilterType == wanted) return;
  // Starts from the crowd's current parameters, so only the filter changes.
  dtCrowdAgentParams params = state->params;
  params.queryFilterType = wanted;
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void Navigation::ApplyToObject(NavMeshAgent& agent, float seconds) {
  const dtCrowdAgent* state = crowd_->getAgent(agent.crowdIndex_);
  const Vector3 position{state->npos[0], state->npos[1], state->npos[2]};
  agent.velocity_ = {state->vel[0], state->vel[1], state->vel[2]};
  // After arrival hasDestination_ stays set, and the target state is what keeps the check from
  // running again on a target already dropped.
  if (agent.hasDestination_ && !agent.stopped_ && state->targetState != DT_CROWDAGENT_TARGET_NONE) {
    const Vector3 target{state->targetPos[0], state->targetPos[1], state->targetPos[2]};
    // Measured to the target on the mesh, not to the destination asked for. A stoppingDistance of
    // 0 still counts as arrived within 0.1.
    if (Vector3::Distance(position, target) <= std::max(agent.stoppingDistance, kArrivalTolerance)) {
      crowd_->resetMoveTarget(agent.crowdIndex_);
      dtCrowdAgent* editable = crowd_->getEditableAgent(agent.crowdIndex_);
      // Dropping the target alone would let the agent brake over several steps; clearing its
      // velocity halts it at once.
      std::fill(std::begin(editable->vel), std::end(editable->vel), 0.0f);
      std::fill(std::begin(editable->dvel), std::end(editable->dvel), 0.0f);
      agent.velocity_ = Vector3::Zero();
    }
  }
  Transform& transform = agent.GetTransform();
  transform.SetPosition(position + Vector3{0, agent.baseOffset, 0});
  // Height is left out so that an agent on a slope turns without tilting.
  const Vector3 flat{agent.velocity_.x, 0, agent.velocity_.z};
  if (flat.Length() > kFacingSpeed) {
    const Quaternion facing = Quaternion::LookRotation(flat);
    // An angularSpeed of 120 over a step of 0.02 turns by at most 2.4.
    transform.SetRotation(Quaternion::RotateTowards(transform.Rotation(), facing, agent.angularSpeed * seconds));
  }
  // A body under the agent moves with it rather than piling up fall speed between placements.
  if (auto* body = agent.Object().GetComponent<Rigidbody>(); body && !body->isKinematic) {
    body->SetVelocity(agent.velocity_);
    body->SetAngularVelocity(Vector3::Zero());
  }
}

}  // namespace ravelmoor
