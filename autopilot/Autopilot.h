#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/maths/Random.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Engine;
class GameObject;
struct RaycastHit;

// A driving bot for demos, soak tests and benchmarks. It plays as a person does: before each
// frame it holds the primary pointer on the left or right half of the screen, or lifts it to go
// straight, and may hold "Space" to slide through a hairpin. It sees the world only through the
// player object's pose and velocity and through ray casts: whiskers ahead find what is in the
// way, rays down find where the road is (roads lie lower than kerbs). Same seed, same drive.
class Autopilot {
 public:
  // Candidate headings, degrees from straight ahead; positive turns right.
  static constexpr int kHeadingCount = 13;
  static constexpr std::array<float, kHeadingCount> kHeadings = {-90, -70, -50, -35, -22, -10, 0,
                                                                 10,  22,  35,  50,  70,  90};

  explicit Autopilot(std::uint64_t seed);

  // Reads the player's vehicle and sets the pointer and the brake key for the coming frame.
  void DriveBeforeFrame(Engine& engine);
  // A new run: everything the bot knew of the last one goes (its timers, the road it saw, the
  // ground grid), but its dice roll on, so the next run is a drive of its own.
  void StartNewRun();

  // Lifts the pointer and the brake key, as a driver's hands leave the controls.
  void LetGo(Engine& engine);

  // What the last decision was: −1 steer left, 0 straight, +1 right.
  int SteerHeld() const { return steer_; }
  bool BrakeHeld() const { return brake_; }
  // Seconds the vehicle has been crawling (below the stuck speed) without a break.
  float StuckSeconds() const { return stuckSeconds_; }
  // Seconds of game time since the vehicle was last further than a few units from where it
  // stood: wedged nose first in a corner, with no reverse gear, it stays there for good.
  float StalledSeconds() const { return stalledSeconds_; }
  Vector3 StalledAt() const { return stallAnchor_; }

 private:
  struct Heading {
    float clearDistance = 0;  // world units free of obstacles along it, up to the look-ahead
    float roadShare = 0;      // of the ground samples along it, the share at road level (0 to 1)
  };

  bool ResolveLayers(Engine& engine);
  void Sense(Engine& engine, const GameObject& player, Vector3 forward, float speed, float seconds);
  float ProbeClearance(Engine& engine, const GameObject& player, Vector3 origin, Vector3 direction, float reach);
  static float Clearance(const RaycastHit& hit, const GameObject& player, float reach);
  float ProbeRoadShare(Engine& engine, Vector3 origin, Vector3 direction, Vector3 side, float reach, float clear);
  float ProbeSideRoom(Engine& engine, const GameObject& player, Vector3 outward);
  float ProbeCrossRoad(Engine& engine, Vector3 position, Vector3 forward, Vector3 outward, float room);
  float TurnStartDistance() const;
  void LearnTurn(Vector3 position, Vector3 velocity, bool locked);
  float LaneCorrection() const;
  bool GroundHeight(Engine& engine, Vector3 above, float& height);
  bool GroundAt(Engine& engine, float x, float z, float& height);
  void ChooseJunctionTurn(float seconds);
  float BestHeading(float reach) const;
  float TurnLeft() const;
  bool TurnIsOpen(float yawRate) const;
  bool TurnIsDue() const;
  float Score(int index, float reach) const;
  void UpdateStuck(float speed, float seconds);
  void Steer(Engine& engine, float headingDegrees, float speed);

  Random random_;
  bool layersResolved_ = false;
  LayerMask obstacleMask_;
  LayerMask groundMask_;
  std::array<Heading, kHeadingCount> headings_{};
  float leftRoom_ = 0;  // world units to the lane's edge on either side, up to a few
  float rightRoom_ = 0;
  // World units ahead to the middle of a side road on either side, seen on the ground beyond
  // the kerb; infinity when none is in sight.
  float leftCross_ = 0;
  float rightCross_ = 0;
  // Seconds of travel a full-lock turn carries the vehicle on along its old way before it runs
  // across it: how wide this vehicle turns, learnt from its own turns.
  float turnReach_ = 0;
  bool turnMeasuring_ = false;
  Vector3 turnStart_ = Vector3::Zero();
  Vector3 turnStartForward_ = Vector3::Zero();
  float turnStartSpeed_ = 0;
  float roadHeight_ = 0;  // ground under the vehicle
  float roadLevel_ = 0;   // the lowest ground seen lately: the roads
  bool levelKnown_ = false;
  float speed_ = 0;          // forward, world units per second
  float chosen_ = 0;         // last chosen heading, degrees from straight ahead
  float yaw_ = 0;            // the vehicle's heading, degrees clockwise from +z seen from above
  float turnTargetYaw_ = 0;  // the way picked at the junction, as a heading
  float turnSeconds_ = 0;    // left to prefer it
  float junctionCooldown_ = 0;
  bool junctionArmed_ = true;
  float closedStretch_ = 0;  // world units driven since a side was last open
  float sinceChoice_ = 0;    // world units driven since the last junction choice
  float choiceAhead_ = 0;    // how far ahead the junction of that choice was
  float stuckSeconds_ = 0;
  float stalledSeconds_ = 0;
  Vector3 stallAnchor_ = Vector3::Zero();
  bool stallAnchored_ = false;
  float recoverySeconds_ = 0;
  int recoverySteer_ = 1;
  int recoveries_ = 0;
  int steer_ = 0;
  bool brake_ = false;
  double lastTime_ = -1;
  double runStartTime_ = -1;  // game time of the run's first frame: the start's grace counts from it
  // The drivable ground never moves: its height is looked up once per cell of a grid over the
  // town and remembered, so most of the rays down cost nothing. NaN: no ground there.
  std::vector<float> groundHeights_;
  std::vector<std::uint8_t> groundKnown_;
  const GameObject* groundFor_ = nullptr;   // the player the grid was filled for: a new run starts afresh
  Vector3 lastPosition_ = Vector3::Zero();  // the player's, the frame before
  const GameObject* walkedFrom_ = nullptr;  // the driver on foot that lastPosition_ was his
};

}  // namespace ravelmoor
