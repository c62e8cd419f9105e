#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/maths/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"
#include "vehicles/DummyController.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {
namespace {

constexpr float kWhiskerHeight = 0.5f;  // above the ground: over kerbs, under bins and road blocks
constexpr float kWhiskerStart = 2.2f;   // ahead of the origin, clear of the vehicle's own body
constexpr float kHalfWidth = 1.5f;      // half a vehicle's width and room for its corners in a turn
constexpr float kSideRoom = 5;          // world units looked sideways for the lane's edges
constexpr float kMinReach = 14;         // world units looked ahead when slow
constexpr float kMaxReach = 40;
constexpr float kReachPerSpeed = 1.3f;   // seconds of travel looked ahead
constexpr float kKerbStep = 0.07f;       // ground this much above the lowest seen is off the road
constexpr float kLevelRise = 0.02f;      // world units per second the remembered road level rises
constexpr float kGroundProbeHeight = 3;  // rays down start this far above the whisker
constexpr float kSteerDeadBand = 5;      // degrees of heading error driven straight through
constexpr float kYawLead = 0.3f;         // seconds of turning the steering allows for
constexpr float kStuckSpeed = 1.5f;      // world units per second
constexpr float kStuckLimit = 0.8f;      // seconds crawling before turning out of it
constexpr float kStallRoom = 5;          // world units the vehicle must get from a spot to be going anywhere
constexpr float kRecoveryTime = 1.5f;    // seconds of full lock to get free
// Seconds of backing off with the brake before that, the wheel the other way, so that the nose
// swings toward the side it then turns to.
constexpr float kBackOffTime = 1.2f;
constexpr float kSharpCorner = 120;        // degrees; a sharper turn than a junction's
constexpr float kSlideSpeed = 15;          // world units per second
constexpr float kSlideClearance = 25;      // world units free ahead to slide into
constexpr float kJunctionHold = 4;         // seconds a picked turn is preferred at most
constexpr float kTurnDone = 12;            // degrees from the picked way that count as turned
constexpr float kDeadEnd = 36;             // world units: a wall this close ahead ends the road
constexpr float kTurnLocked = 5;           // degrees from the picked way held at full lock
constexpr float kJunctionCooldown = 1.2f;  // seconds at least between two junction choices
// World units of road with closed sides that end a junction: a distance, so that a fast
// vehicle is ready for the next one as soon as a slow one.
constexpr float kClosedStretch = 8;
constexpr float kSideOpening = 12;  // world units of free road sideways that make a junction
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kTurnReachGuess = 0.95f;  // seconds of travel a turn carries on, until one is seen
// A turn that carried on less or further than these was cut short or knocked off its line.
constexpr float kTurnReachMin = 0.5f;
constexpr float kTurnReachMax = 1.5f;
constexpr float kCrossBeyondKerb = 6;      // world units past the kerb where a side road's ground lies
constexpr float kCrossLook = 50;           // world units ahead looked for side roads
constexpr float kCrossRunsOn = 16;         // world units further out that a side road still lies at road level
constexpr float kSlantFreeSeconds = 0.3f;  // of travel free where a turn into a side road begins
constexpr float kChoiceLead = 0.7f;        // seconds before the turn must start that the way is picked
constexpr float kJunctionPassed = 20;      // world units past a junction's middle that end it anyway
constexpr float kLateShare = 0.7f;         // of the turn's start distance: a side road nearer is too late
constexpr float kTurnAcross = 75;          // degrees the way of travel has turned when a turn is done
constexpr float kGroundCell = 0.5f;        // world units: the ground grid's spacing
constexpr int kGroundCells = 800;          // per side, centred on the origin: 400 units across
constexpr float kGroundTop = 8;            // rays for the grid start this high and look twice as far down

LayerMask MaskOf(const ContentStore& content, std::initializer_list<const char*> names) {
  LayerMask mask;
  for (const char* name : names) {
    const int index = content.LayerIndex(name);
    if (index >= 0) mask.bits |= 1u << index;
  }
  return mask;
}

bool IsPartOf(const GameObject* object, const GameObject& root) {
  for (; object; object = object->Parent()) {
    if (object == &root) return true;
  }
  return false;
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

Autopilot::Autopilot(std::uint64_t seed)
    : random_(seed * 0x9e3779b97f4a7c15ull + 0x5bd1e995u), turnReach_(kTurnReachGuess) {}

bool Autopilot::ResolveLayers(Engine& engine) {
  if (layersResolved_) return true;
  const ContentStore& content = engine.GetContent();
  groundMask_ = MaskOf(content, {"Drivable"});
  obstacleMask_ = MaskOf(content, {"Default", "Vehicle", "Police", "Scenery", "Water", "Character"});
  layersResolved_ = groundMask_.bits != 0;
  return layersResolved_;
}

void Autopilot::StartNewRun() {
  Autopilot fresh(0);
  fresh.random_ = random_;
  *this = std::move(fresh);
}

void Autopilot::DriveBeforeFrame(Engine& engine) {
  // Game time: a pause, which stops it, is no time at all for the bot's timers.
  const double now = engine.GetClock().Time();
  const float seconds = lastTime_ < 0 ? 0 : static_cast<float>(now - lastTime_);
  if (runStartTime_ < 0) runStartTime_ = now;
  lastTime_ = now;

  GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
  if (!ResolveLayers(engine) || !player || !player->IsActiveInHierarchy()) {
    LetGo(engine);
    return;
  }
  const Transform& transform = player->GetTransform();
  const Vector3 forward = Flat(transform.Forward());
  if (forward.SquaredLength() < 0.01f) {  // on its nose or its back: nothing steers that
    LetGo(engine);
    return;
  }
  const Rigidbody* body = player->GetComponent<Rigidbody>();
  const Vector3 position = transform.Position();
  Vector3 velocity = body ? body->velocity() : Vector3::Zero();
  // The driver on foot is placed step by step, not pushed: his body's velocity tells nothing.
  if (player->GetComponent<DummyController>()) {
    velocity = seconds > 0 && walkedFrom_ == player ? (position - lastPosition_) * (1 / seconds) : Vector3::Zero();
    walkedFrom_ = player;
  }
  lastPosition_ = position;
  const float speed = Vector3::Dot(velocity, forward.Normalized());
  speed_ = speed;

  if (!stallAnchored_ || Vector3::Distance(Flat(position), Flat(stallAnchor_)) > kStallRoom) {
    stallAnchor_ = position;
    stallAnchored_ = true;
    stalledSeconds_ = 0;
  } else {
    stalledSeconds_ += seconds;
  }
  yaw_ = std::atan2(forward.x, forward.z) * kRadiansToDegrees;
  Sense(engine, *player, forward.Normalized(), speed, seconds);
  ChooseJunctionTurn(seconds);
  UpdateStuck(speed, seconds);

  chosen_ = BestHeading(std::clamp(kMinReach + speed * kReachPerSpeed, kMinReach, kMaxReach));
  const float yawRate = body ? body->angularVelocity().y * kRadiansToDegrees : 0;
  const bool locked = TurnIsOpen(yawRate);
  LearnTurn(transform.Position(), velocity, locked);
  if (locked) {
    // In the junction with the picked way free: the tightest turn there is, full lock.
    chosen_ = TurnLeft();
    Steer(engine, TurnLeft() > 0 ? 90.0f : -90.0f, speed);
    return;
  }
  Steer(engine, chosen_ + LaneCorrection() - yawRate * kYawLead, speed);
}

float Autopilot::BestHeading(float reach) const {
  int best = 0;
  float bestScore = Score(0, reach);
  for (int i = 1; i < kHeadingCount; ++i) {
    const float score = Score(i, reach);
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return kHeadings[best];
}

void Autopilot::LetGo(Engine& engine) {
  Input& input = engine.GetInput();
  if (input.IsPointerHeld()) input.PointerUp();
  if (brake_) input.SetKey("Space", false);
  steer_ = 0;
  brake_ = false;
}

void Autopilot::Sense(Engine& engine, const GameObject& player, Vector3 forward, float speed, float seconds) {
  const Vector3 position = player.GetTransform().Position();
  const float reach = std::clamp(kMinReach + speed * kReachPerSpeed, kMinReach, kMaxReach);
  float under = 0;
  roadHeight_ = GroundHeight(engine, position + Vector3::Up() * kGroundProbeHeight, under) ? under : position.y;
  // Roads lie lowest; the level is remembered, so a vehicle in a yard with no road in sight
  // still knows the yard is not road. It drifts up slowly for towns on a slope.
  roadLevel_ = levelKnown_ ? std::min(roadLevel_ + kLevelRise * seconds, roadHeight_) : roadHeight_;
  levelKnown_ = true;
  // Whiskers run at a fixed height over the ground, whatever height the vehicle's origin has.
  const Vector3 origin = Vector3{position.x, roadHeight_ + kWhiskerHeight, position.z} + forward * kWhiskerStart;
  for (int i = 0; i < kHeadingCount; ++i) {
    const Vector3 direction = Quaternion::AngleAxis(kHeadings[i], Vector3::Up()) * forward;
    const Vector3 side = Vector3::Cross(Vector3::Up(), direction) * kHalfWidth;
    const float headingReach = reach * (1 - 0.4f * std::fabs(kHeadings[i]) / 90);
    // Whiskers across the vehicle's width, close enough that a street light's pole cannot slip
    // between two of them; one ray alone slips past the end of a road block.
    const Vector3 halfSide = side * 0.5f;
    const std::array<Vector3, 5> starts = {origin, origin + halfSide, origin - halfSide, origin + side, origin - side};
    std::array<RaycastHit, starts.size()> hits;
    std::array<bool, starts.size()> found{};
    engine.GetPhysics().RaycastParallel(starts, direction, headingReach, obstacleMask_, hits, found);
    float clear = headingReach;
    for (std::size_t w = 0; w < starts.size(); ++w) {
      if (found[w]) clear = std::min(clear, Clearance(hits[w], player, headingReach));
    }
    headings_[i].clearDistance = clear;
    headings_[i].roadShare = ProbeRoadShare(engine, origin, direction, side, reach, clear);
  }
  const Vector3 right = Vector3::Cross(Vector3::Up(), forward);
  leftRoom_ = ProbeSideRoom(engine, player, right * -1.0f);
  rightRoom_ = ProbeSideRoom(engine, player, right);
  leftCross_ = ProbeCrossRoad(engine, position, forward, right * -1.0f, leftRoom_);
  rightCross_ = ProbeCrossRoad(engine, position, forward, right, rightRoom_);
}

// The middle of the first side road ahead on one side: the stretch along the way where the
// ground a little past the kerb lies at road level. The ground grid makes these looks cheap.
float Autopilot::ProbeCrossRoad(Engine& engine, Vector3 position, Vector3 forward, Vector3 outward, float room) {
  constexpr float kStep = 1;
  const Vector3 line = position + outward * (room + kCrossBeyondKerb) + Vector3::Up() * kGroundProbeHeight;
  auto roadAt = [&](float along) {
    float height = 0;
    return GroundHeight(engine, line + forward * along, height) && height < roadLevel_ + kKerbStep;
  };
  float along = 0;
  while (along <= kCrossLook && roadAt(along)) along += kStep;  // the one beside us is behind the turn point
  while (along <= kCrossLook && !roadAt(along)) along += kStep;
  if (along > kCrossLook) return std::numeric_limits<float>::infinity();
  const float nearEdge = along;
  while (along <= kCrossLook && roadAt(along)) along += kStep;
  // Its far side out of sight: take it for as wide as the road we are on.
  const float middle = along > kCrossLook ? nearEdge + (leftRoom_ + rightRoom_) / 2 : (nearEdge + along) / 2;
  // A verge's corner or a yard may lie at road level for a few units; a road runs on.
  for (const float further : {kCrossRunsOn / 2, kCrossRunsOn}) {
    float height = 0;
    const Vector3 above = line + forward * middle + outward * further;
    if (!GroundHeight(engine, above, height) || height >= roadLevel_ + kKerbStep) {
      return std::numeric_limits<float>::infinity();
    }
  }
  return middle;
}

// World units short of a side road's middle where a full-lock turn must start to end on it.
float Autopilot::TurnStartDistance() const { return turnReach_ * std::max(speed_, kStuckSpeed); }

// How far a full-lock turn carries the vehicle on: from the lock's start to the moment its way
// of travel has turned most of the way across, in seconds of its mean speed meanwhile.
void Autopilot::LearnTurn(Vector3 position, Vector3 velocity, bool locked) {
  if (locked && !turnMeasuring_ && speed_ > kSlideSpeed * 0.5f && std::fabs(TurnLeft()) > 60) {
    turnMeasuring_ = true;
    turnStart_ = position;
    turnStartForward_ = Vector3{std::sin(yaw_ / kRadiansToDegrees), 0, std::cos(yaw_ / kRadiansToDegrees)};
    turnStartSpeed_ = speed_;
    return;
  }
  if (!turnMeasuring_) return;
  const Vector3 travel = Flat(velocity);
  if (travel.SquaredLength() < kStuckSpeed * kStuckSpeed) {
    turnMeasuring_ = false;  // stopped: nothing learnt
    return;
  }
  const float across = std::acos(std::clamp(Vector3::Dot(travel.Normalized(), turnStartForward_), -1.0f, 1.0f));
  // In seconds of the turn's mean speed: a vehicle still gathering speed carries on further.
  const float meanSpeed = (turnStartSpeed_ + std::max(speed_, travel.Length())) / 2;
  const float carried = Vector3::Dot(Flat(position - turnStart_), turnStartForward_) / meanSpeed;
  if (across * kRadiansToDegrees < kTurnAcross && carried <= kTurnReachMax) return;
  if (carried >= kTurnReachMin && carried <= kTurnReachMax) turnReach_ = 0.5f * turnReach_ + 0.5f * carried;
  turnMeasuring_ = false;
}

// How far the vehicle can drift sideways before a kerb, the world's edge or an obstacle.
float Autopilot::ProbeSideRoom(Engine& engine, const GameObject& player, Vector3 outward) {
  constexpr float kSteps[] = {1.5f, 3, 4.5f};
  const Vector3 position = player.GetTransform().Position();
  float room = kSideRoom;
  for (const float step : kSteps) {
    float height = 0;
    const Vector3 above = position + outward * step + Vector3::Up() * kGroundProbeHeight;
    if (!GroundHeight(engine, above, height) || height > roadLevel_ + kKerbStep) {
      room = step;
      break;
    }
  }
  const Vector3 whisker{position.x, roadHeight_ + kWhiskerHeight, position.z};
  return std::min(room, ProbeClearance(engine, player, whisker, outward, kSideRoom));
}

// Degrees added to a straight-on choice to keep off the nearer edge.
float Autopilot::LaneCorrection() const {
  if (std::fabs(chosen_) > 12 || std::min(leftRoom_, rightRoom_) >= kSideRoom - 0.5f) return 0;
  return std::clamp((rightRoom_ - leftRoom_) * 5, -15.0f, 15.0f);
}

float Autopilot::ProbeClearance(Engine& engine, const GameObject& player, Vector3 origin, Vector3 direction,
                                float reach) {
  RaycastHit hit;
  if (!engine.GetPhysics().Raycast(origin, direction, reach, obstacleMask_, hit)) return reach;
  return Clearance(hit, player, reach);
}

// How far a whisker that met something sees free: its own vehicle hides nothing, and a street
// light or a fuel drum ends the run, so it counts as twice as near as it is.
float Autopilot::Clearance(const RaycastHit& hit, const GameObject& player, float reach) {
  if (IsPartOf(hit.object, player)) return reach;
  const bool deadly = hit.object && (hit.object->CompareTag("StreetLight") || hit.object->CompareTag("BlastObstacle"));
  return deadly ? hit.distance * 0.5f : hit.distance;
}

// The share of ground samples along the heading, and beside it where the wheels would run, that
// lie at road level: roads lie lowest, a kerb is a step up from the lowest ground in sight.
// Missing ground (the world's edge) counts as off the road.
float Autopilot::ProbeRoadShare(Engine& engine, Vector3 origin, Vector3 direction, Vector3 side, float reach,
                                float clear) {
  constexpr int kAlong = 4;
  constexpr int kBeside = 2;  // the nearest samples are also taken at both sides
  constexpr int kSamples = kAlong + 2 * kBeside;
  const float spacing = std::min(reach, std::max(clear, 6.0f)) / kAlong;
  std::array<float, kSamples> heights{};
  std::array<bool, kSamples> found{};
  int count = 0;
  for (int s = 0; s < kAlong; ++s) {
    const Vector3 above =
        origin + direction * (spacing * static_cast<float>(s + 1)) + Vector3::Up() * kGroundProbeHeight;
    found[count] = GroundHeight(engine, above, heights[count]);
    ++count;
    if (s >= kBeside) continue;
    for (const Vector3 offset : {side, side * -1.0f}) {
      found[count] = GroundHeight(engine, above + offset, heights[count]);
      ++count;
    }
  }
  float lowest = roadLevel_;
  for (int s = 0; s < kSamples; ++s) {
    if (found[s]) lowest = std::min(lowest, heights[s]);
  }
  roadLevel_ = lowest;
  int onRoad = 0;
  for (int s = 0; s < kSamples; ++s) {
    if (found[s] && heights[s] < lowest + kKerbStep) ++onRoad;
  }
  return static_cast<float>(onRoad) / kSamples;
}

bool Autopilot::GroundHeight(Engine& engine, Vector3 above, float& height) {
  float top = 0;
  if (GroundAt(engine, above.x, above.z, top)) {
    if (std::isnan(top) || top > above.y || top < above.y - kGroundProbeHeight * 2) return false;
    height = top;
    return true;
  }
  RaycastHit hit;
  if (!engine.GetPhysics().Raycast(above, Vector3::Down(), kGroundProbeHeight * 2, groundMask_, hit)) return false;
  height = hit.point.y;
  return true;
}

// The highest drivable ground at the centre of the grid cell holding (x, z); false outside the
// grid, where the caller casts its own ray.
bool Autopilot::GroundAt(Engine& engine, float x, float z, float& height) {
  const GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
  if (player != groundFor_ || groundHeights_.empty()) {
    groundHeights_.assign(static_cast<std::size_t>(kGroundCells) * kGroundCells, 0);
    groundKnown_.assign(groundHeights_.size(), 0);
    groundFor_ = player;
  }
  const float half = kGroundCells * kGroundCell / 2;
  const int column = static_cast<int>(std::floor((x + half) / kGroundCell));
  const int row = static_cast<int>(std::floor((z + half) / kGroundCell));
  if (column < 0 || row < 0 || column >= kGroundCells || row >= kGroundCells) return false;
  const std::size_t cell = static_cast<std::size_t>(row) * kGroundCells + static_cast<std::size_t>(column);
  if (!groundKnown_[cell]) {
    const Vector3 centre{(static_cast<float>(column) + 0.5f) * kGroundCell - half, kGroundTop,
                         (static_cast<float>(row) + 0.5f) * kGroundCell - half};
    RaycastHit hit;
    const bool found = engine.GetPhysics().Raycast(centre, Vector3::Down(), kGroundTop * 2, groundMask_, hit);
    groundHeights_[cell] = found ? hit.point.y : std::numeric_limits<float>::quiet_NaN();
    groundKnown_[cell] = 1;
  }
  height = groundHeights_[cell];
  return true;
}

// A junction is free road on both sides; there the bot picks left, straight on or right.
void Autopilot::ChooseJunctionTurn(float seconds) {
  turnSeconds_ = std::max(0.0f, turnSeconds_ - seconds);
  junctionCooldown_ = std::max(0.0f, junctionCooldown_ - seconds);
  if (std::fabs(TurnLeft()) < kTurnDone) turnSeconds_ = 0;
  // The slanting whiskers see the cross road a few lengths before the side ones would.
  auto open = [this](int index) {
    return headings_[index].clearDistance > kSideOpening && headings_[index].roadShare > 0.95f;
  };
  const Heading& ahead = headings_[kHeadingCount / 2];
  const bool leftSeen = open(0) || open(1);
  const bool rightSeen = open(kHeadingCount - 1) || open(kHeadingCount - 2);
  // One choice per junction: the next waits until the vehicle is past the one it chose for
  // and on a stretch of road with closed sides, or well past it (a yard beside the road shows
  // an open side for a while).
  closedStretch_ = leftSeen || rightSeen ? 0 : closedStretch_ + std::fabs(speed_) * seconds;
  sinceChoice_ += std::fabs(speed_) * seconds;
  if (sinceChoice_ > choiceAhead_ &&
      (closedStretch_ > kClosedStretch || sinceChoice_ > choiceAhead_ + kJunctionPassed)) {
    junctionArmed_ = true;
  }
  // A side road seen on the ground while there is still room to turn into it: a vehicle that
  // turns wide has to pick its way further out than the whiskers see the opening.
  const float start = TurnStartDistance();
  auto timely = [&](float cross) { return cross >= start * kLateShare && cross <= start + kChoiceLead * speed_; };
  const bool leftTimely = timely(leftCross_);
  const bool rightTimely = timely(rightCross_);
  // An opening the whiskers see whose side road the ground shows further on waits for it; one
  // the ground shows nearer, or not at all (it is beside the vehicle already), is late.
  auto late = [&](bool seen, float cross) { return seen && (cross < start * kLateShare || !std::isfinite(cross)); };
  const bool leftLate = late(leftSeen, leftCross_);
  const bool rightLate = late(rightSeen, rightCross_);
  if (turnSeconds_ > 0 || junctionCooldown_ > 0 || !junctionArmed_ ||
      !(leftLate || rightLate || leftTimely || rightTimely)) {
    return;
  }
  const bool aheadOpen = ahead.clearDistance > kSideOpening && ahead.roadShare > 0.95f;
  // A side only the whiskers saw is already too near to turn into cleanly; it is taken only
  // when there is no other way.
  const bool anyTimely = leftTimely || rightTimely || aheadOpen;
  const bool leftOpen = leftTimely || (leftLate && !anyTimely);
  const bool rightOpen = rightTimely || (rightLate && !anyTimely);
  // Straight on is the likelier way at a crossing: a turn at full speed cuts a corner.
  std::array<float, 4> ways{};
  int count = 0;
  if (leftOpen) ways[count++] = -90;
  if (aheadOpen) ways[count++] = 0;
  if (aheadOpen) ways[count++] = 0;
  if (rightOpen) ways[count++] = 90;
  if (count == 0) return;
  const float way = ways[random_.Range(0, count)];
  turnTargetYaw_ = yaw_ + way;
  turnSeconds_ = kJunctionHold;
  junctionCooldown_ = kJunctionCooldown;
  junctionArmed_ = false;
  sinceChoice_ = 0;
  // The junction's middle, as far as the ground shows it; one only the whiskers saw is here.
  if (way < 0 && leftTimely) {
    choiceAhead_ = leftCross_;
  } else if (way > 0 && rightTimely) {
    choiceAhead_ = rightCross_;
  } else {
    choiceAhead_ = std::min(leftTimely ? leftCross_ : kCrossLook, rightTimely ? rightCross_ : kCrossLook);
    if (!leftTimely && !rightTimely) choiceAhead_ = 0;
  }
}

// A picked turn is still wanted and the whisker nearest its way is free.
bool Autopilot::TurnIsOpen(float yawRate) const {
  const float left = TurnLeft();
  // Let go once the turning already under way carries the rest.
  // Not while something stands in the way straight ahead: then the turn is held to its end.
  const bool aheadClear = headings_[kHeadingCount / 2].clearDistance > std::max(speed_, 1.0f);
  const float carried = left * yawRate > 0 && aheadClear ? std::fabs(yawRate) * kYawLead : 0;
  if (turnSeconds_ <= 0 || std::fabs(left) - carried < kTurnLocked) return false;
  int nearest = 0;
  for (int i = 1; i < kHeadingCount; ++i) {
    if (std::fabs(kHeadings[i] - left) < std::fabs(kHeadings[nearest] - left)) nearest = i;
  }
  // The vehicle turns wider than a road is wide at speed, so the turn starts as soon as the
  // slanting whisker beside the picked way sees the cross road.
  // Before a dead end (the wall behind a T-junction) it starts one whisker earlier still.
  const int toward = nearest < kHeadingCount / 2 ? 1 : nearest > kHeadingCount / 2 ? -1 : 0;
  auto open = [this](int index) {
    return headings_[index].clearDistance > kSideOpening && headings_[index].roadShare > 0.95f;
  };
  const bool deadEnd = headings_[kHeadingCount / 2].clearDistance < kDeadEnd;
  // The side road's middle as near as this vehicle's turn carries it on: lock now, whatever
  // the whiskers see yet.
  const float cross = left < 0 ? leftCross_ : rightCross_;
  // Unless something stands close by in the way the turn begins (a road block in the lane).
  const int slant = left < 0 ? kHeadingCount / 2 - 2 : kHeadingCount / 2 + 2;
  const bool slantFree = headings_[slant].clearDistance > std::max(speed_, 1.0f) * kSlantFreeSeconds;
  if (std::fabs(left) > 45 && cross <= TurnStartDistance() && slantFree) return true;
  return open(nearest) || open(nearest + toward) || (deadEnd && open(nearest + 2 * toward));
}

// The picked way is straight on, or its side road is as near as the turn must start: before
// that, leaning into it would cut the corner.
bool Autopilot::TurnIsDue() const {
  const float left = TurnLeft();
  if (std::fabs(left) <= 45) return true;
  const float cross = left < 0 ? leftCross_ : rightCross_;
  if (cross <= TurnStartDistance()) return true;
  // A side road the ground does not show (the far side of a yard): the whiskers decide.
  return !std::isfinite(cross);
}

// Degrees still to turn toward the picked way, −180 to 180.
float Autopilot::TurnLeft() const {
  float left = std::fmod(turnTargetYaw_ - yaw_, 360.0f);
  if (left > 180) left -= 360;
  if (left < -180) left += 360;
  return left;
}

float Autopilot::Score(int index, float reach) const {
  const float heading = kHeadings[index];
  const Heading& sensed = headings_[index];
  const float headingReach = reach * (1 - 0.4f * std::fabs(heading) / 90);
  float score = 1.6f * sensed.clearDistance / headingReach + 1.4f * sensed.roadShare;
  score -= 0.5f * std::fabs(heading) / 90;             // straight on costs least
  score -= 0.35f * std::fabs(heading - chosen_) / 90;  // and so does keeping to the last choice
  if (sensed.clearDistance < 6) score -= 2;
  // Less than a second from hitting something: any other way is better.
  const float secondsToHit = sensed.clearDistance / std::max(speed_, 1.0f);
  if (sensed.clearDistance < headingReach && secondsToHit < 1) score -= 3 * (1 - secondsToHit);
  // A picked turn outweighs keeping straight on while its way is free.
  if (turnSeconds_ > 0 && TurnIsDue()) score += 2 * std::max(0.0f, 1 - std::fabs(heading - TurnLeft()) / 60);
  return score;
}

void Autopilot::UpdateStuck(float speed, float seconds) {
  recoverySeconds_ = std::max(0.0f, recoverySeconds_ - seconds);
  stuckSeconds_ = std::fabs(speed) < kStuckSpeed && lastTime_ - runStartTime_ > 1.5 ? stuckSeconds_ + seconds : 0;
  if (stuckSeconds_ < kStuckLimit || recoverySeconds_ > 0) return;
  float leftRoom = 0;
  float rightRoom = 0;
  for (int i = 0; i < kHeadingCount / 2; ++i) leftRoom += headings_[i].clearDistance;
  for (int i = kHeadingCount / 2 + 1; i < kHeadingCount; ++i) rightRoom += headings_[i].clearDistance;
  // The roomier side first; if that did not free it, the other side next time.
  recoverySteer_ = recoveries_ % 2 == 0 ? (leftRoom > rightRoom ? -1 : 1) : -recoverySteer_;
  ++recoveries_;
  recoverySeconds_ = kBackOffTime + kRecoveryTime;
  stuckSeconds_ = 0;
}

void Autopilot::Steer(Engine& engine, float headingDegrees, float speed) {
  int steer = 0;
  const bool backingOff = recoverySeconds_ > kRecoveryTime;
  if (backingOff) {
    steer = -recoverySteer_;
  } else if (recoverySeconds_ > 0) {
    steer = recoverySteer_;
  } else if (headingDegrees > kSteerDeadBand) {
    steer = 1;
  } else if (headingDegrees < -kSteerDeadBand) {
    steer = -1;
  }
  // Sliding helps a hairpin only when there is room to slide into.
  const bool brake =
      backingOff || (recoverySeconds_ <= 0 && std::fabs(chosen_) >= kSharpCorner && speed > kSlideSpeed &&
                     headings_[kHeadingCount / 2].clearDistance > kSlideClearance);

  Input& input = engine.GetInput();
  if (steer == 0) {
    if (input.IsPointerHeld()) input.PointerUp();
  } else {
    // Mid-height on the chosen half: well below the top band, where a held finger steers.
    const float x = static_cast<float>(input.ScreenWidth()) * (steer < 0 ? 0.25f : 0.75f);
    const float y = static_cast<float>(input.ScreenHeight()) * 0.4f;
    if (!input.IsPointerHeld()) {
      input.PointerDown(x, y);
    } else if (steer != steer_) {
      input.PointerMove(x, y);
    }
  }
  if (brake != brake_) input.SetKey("Space", brake);
  steer_ = steer;
  brake_ = brake;
}

}  // namespace ravelmoor
