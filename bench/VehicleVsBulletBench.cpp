// The shipped vehicles through the engine beside the same vehicle model written on Bullet alone,
// in one process: the same road, the same chassis, boarding trigger, four wheel rays and forces,
// the same wheel, body-roll and engine-pitch arithmetic, and no engine layer on the raw side.
//
//   VehicleVsBulletBench [--vehicles=N] [--steps=S] [--rounds=R]
//
// prints, for N = 1, 7, 30 and 100 (or the one given), the median over R interleaved rounds of S
// steps each, in microseconds per step:
//   ours_us     the engine: its wheel rays walk the broadphase nearest first and meet boxes with
//               the engine's exact slab test
//   raw_us      the reference: the same model on Bullet alone, its wheel rays on Bullet's own
//               broadphase walk with the same exact slab test and the same layer filter
//   ratio       ours_us / raw_us, the engine layer's overhead
//   raytest_us  for information: the same model with Bullet's own `rayTest` (its convex cast on
//               every box), which is not the engine's work
// Under callgrind, the inclusive instruction counts of StepOurs, StepRaw and StepRawRayTest give
// the same comparison without the machine's noise.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "bench/support/BenchEngine.h"
#include "bench/support/BulletWalkExactRay.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarController.h"

namespace ravelmoor {
namespace {

// Both sides advance by this many seconds per step. The forces, Bullet's step and the damping
// conversion have to share it, or the two drives would differ.
constexpr float kStep = 0.02f;
// At 0.02 s a step this is three seconds of driving before the first timing.
constexpr int kWarmUpSteps = 150;  // settled and circling
constexpr int kTilesPerSide = 8;
constexpr float kTileSize = 100;
constexpr int kDrivableLayer = 1 << 3;  // a user index bit on the raw side
constexpr std::array<const char*, 7> kVehicles{"VehicleTinCan",    "VehicleMoorRunner",   "VehicleHatchling",
                                               "VehicleBogHopper", "VehicleHeathCruiser", "VehiclePeatHauler",
                                               "VehicleGoldTor"};

// Tiles are numbered row by row. Centres run from -350 to 350 on both axes, so the tiles meet edge
// to edge and cover -400 to 400. A height of -0.5 with a box one unit thick puts the surface at 0;
// tile 9 lies at (-250, -0.5, -250).
Vector3 TileCenter(int i) {
  return {(i % kTilesPerSide) * kTileSize - 350, -0.5f, (i / kTilesPerSide) * kTileSize - 350};
}

// Ten vehicles to a row, 70 units apart: vehicle 0 stands at (-315, 0, -315) and vehicle 99 at
// (315, 0, 315), so a hundred fit on the road.
Vector3 VehicleStart(int i) { return {(i % 10) * 70.0f - 315, 0, (i / 10) * 70.0f - 315}; }

// Builds the scene text for the engine's side. A box centre of -0.5 under an object at height 0
// gives the same tiles as TileCenter gives the raw side, so the two must change together. Road and
// car entries end in a comma, which works because the input objects follow them.
std::string RoadScene(int vehicles) {
  std::string objects;
  for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
    const Vector3 center = TileCenter(i);
    objects += R"({"name": "Road", "layer": "Drivable", "position": [)" + std::to_string(center.x) + ", 0, " +
               std::to_string(center.z) +
               R"(], "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
    )";
  }
  for (int i = 0; i < vehicles; ++i) {
    const Vector3 start = VehicleStart(i);
    // Templates are dealt out in turn: 7 vehicles are one of each kind, 30 are four of each plus
    // two more.
    objects += R"({"name": "Car", "template": ")" +
               std::string(kVehicles[static_cast<std::size_t>(i) % kVehicles.size()]) + R"(", "position": [)" +
               std::to_string(start.x) + ", 0, " + std::to_string(start.z) + "]},\n";
  }
  return R"({"objects": [)" + objects + R"(
    {"name": "Input", "components": [{"type": "MyInputManager"}]},
    {"template": "TouchControls"}]})";
}

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

// The engine's drag removes drag × dt of the velocity per step; Bullet damps by (1 − d)^dt.
float Damping(float drag) {
  // A drag of 0.5 loses 0.5 × 0.02 = 0.01 of the velocity per step; 1 − 0.99^50 gives about 0.395,
  // and Bullet's (1 − 0.395)^0.02 is 0.99 again. The clamp keeps 1 − lost above zero for large
  // drags.
  const float lost = std::clamp(drag * kStep, 0.0f, 0.999f);
  return 1 - std::pow(1 - lost, 1 / kStep);
}

// The vehicle model, copied from a live CarController and its template before the first step.
struct RawVehicle {
  std::unique_ptr<btCompoundShape> chassisShape;
  std::unique_ptr<btBoxShape> chassisBox;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btBoxShape> triggerBox;
  std::unique_ptr<btCollisionObject> trigger;
  btTransform triggerOffset;  // from the centre of mass
  btVector3 centerOfMass;     // from the vehicle's origin, its own axes
  std::array<btVector3, 4> mounts;
  btVector3 accelerationPoint;
  float springStiffness, damperStiffness, restLength, springTravel, wheelRadius;
  float acceleration, maxSpeed, steerStrength, dragCoefficient, brakingDragCoefficient;
  float tireRotSpeed, maxSteeringAngle, minSideSkidVelocity, maxBodyRoll, minPitch, maxPitch;
  // Borrowed from the CarController, not copied, so the engine's car must outlive this vehicle.
  const Curve* turningCurve;
  // What the engine keeps in wheel, pivot and body transforms, here plain values.
  std::array<btVector3, 4> tirePositions;
  std::array<btQuaternion, 4> tireSpins;
  std::array<btQuaternion, 2> pivotRotations;
  btQuaternion bodyRoll = btQuaternion::getIdentity();
  std::array<bool, 4> grounded{};
  bool skidding = false;
  float enginePitch = 1;
};

// Bullet's pair filter, with each vehicle's trigger kept out of its own chassis.
struct OwnTriggerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
    return first->getUserPointer() != second || second->getUserPointer() != first;
  }
};

bool IsDrivable(const btCollisionObject& object) {
  return (object.getUserIndex() & kDrivableLayer) != 0 && object.hasContactResponse();
}

struct DrivableOnly : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return IsDrivable(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

// The engine's ray work on Bullet's walk, or, for information, Bullet's own `rayTest`.
enum class WheelRays { ExactOnBulletWalk, BulletRayTest };

class RawRoad {
 public:
  RawRoad() {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only, so the sleeping tiles add nothing
    // to the per-step bounds update.
    world_.setForceUpdateAllAabbs(false);
    // The pair cache asks the filter when it is about to store a pair, so it has to be in place
    // before the first object is added.
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
      auto tile = std::make_unique<btCollisionObject>();
      tile->setCollisionShape(&tileShape_);
      tile->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      tile->setActivationState(ISLAND_SLEEPING);
      // Has to come before the add: a sleeping tile's bounds are computed there and not in the
      // steps that follow.
      tile->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(TileCenter(i))));
      tile->setUserIndex(kDrivableLayer);
      // Group 2 with mask 1: the road meets group 1, where the vehicles are, while two tiles never
      // pair, as 2 & 1 is 0.
      world_.addCollisionObject(tile.get(), 2, 1);
      tiles_.push_back(std::move(tile));
    }
  }
  // Members declared after world_ are destroyed before it. Objects still registered would leave
  // the world with dangling pointers, which its own destructor walks.
  ~RawRoad() {
    for (RawVehicle& vehicle : vehicles_) {
      world_.removeCollisionObject(vehicle.trigger.get());
      world_.removeRigidBody(vehicle.body.get());
    }
    for (auto& tile : tiles_) world_.removeCollisionObject(tile.get());
  }

  void Add(const CarController& car, Vector3 start) {
    const GameObject& root = car.Object();
    const Rigidbody& rigidbody = *root.GetComponent<Rigidbody>();
    const BoxCollider& box = *root.GetComponent<BoxCollider>();
    const BoxCollider* triggerBox = nullptr;
    for (const GameObject* child : root.Children()) {
      if (const BoxCollider* found = child->GetComponent<BoxCollider>(); found && found->isTrigger) triggerBox = found;
    }
    RawVehicle& vehicle = vehicles_.emplace_back();
    vehicle.centerOfMass = ToBt(rigidbody.centerOfMass);
    vehicle.chassisBox = std::make_unique<btBoxShape>(ToBt(box.size * 0.5f));
    vehicle.chassisShape = std::make_unique<btCompoundShape>();
    vehicle.chassisShape->addChildShape(
        btTransform(btQuaternion::getIdentity(), ToBt(box.center) - vehicle.centerOfMass), vehicle.chassisBox.get());
    btVector3 inertia;
    vehicle.chassisShape->calculateLocalInertia(rigidbody.mass, inertia);
    vehicle.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(rigidbody.mass, nullptr, vehicle.chassisShape.get(), inertia));
    vehicle.body->setCenterOfMassTransform(
        btTransform(btQuaternion::getIdentity(), ToBt(start) + vehicle.centerOfMass));
    vehicle.body->setActivationState(DISABLE_DEACTIVATION);
    vehicle.body->setDamping(Damping(rigidbody.drag), Damping(rigidbody.angularDrag));
    vehicle.body->setUserIndex(0);  // no layer bits: Bullet's default of -1 would read as drivable
    world_.addRigidBody(vehicle.body.get(), 1, 3);

    const GameObject& triggerObject = triggerBox->Object();
    vehicle.triggerBox = std::make_unique<btBoxShape>(ToBt(triggerBox->size * 0.5f));
    vehicle.triggerOffset =
        btTransform(btQuaternion::getIdentity(),
                    ToBt(triggerObject.GetTransform().LocalPosition() + triggerBox->center) - vehicle.centerOfMass);
    vehicle.trigger = std::make_unique<btCollisionObject>();
    vehicle.trigger->setCollisionShape(vehicle.triggerBox.get());
    vehicle.trigger->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    vehicle.trigger->setActivationState(DISABLE_DEACTIVATION);
    vehicle.trigger->setUserIndex(0);
    vehicle.trigger->setUserPointer(vehicle.body.get());
    vehicle.body->setUserPointer(vehicle.trigger.get());
    vehicle.trigger->setWorldTransform(vehicle.body->getCenterOfMassTransform() * vehicle.triggerOffset);
    // A boarding trigger waits for bodies (a driver on foot); the road is no news to it.
    world_.addCollisionObject(vehicle.trigger.get(), 1, 1);

    for (std::size_t i = 0; i < 4; ++i) {
      vehicle.mounts[i] = ToBt(car.rayPoints[i]->GetTransform().LocalPosition());
      vehicle.tireSpins[i] = ToBt(car.tires[i]->GetTransform().LocalRotation());
    }
    for (std::size_t i = 0; i < 2; ++i)
      vehicle.pivotRotations[i] = ToBt(car.frontTireParents[i]->GetTransform().LocalRotation());
    vehicle.accelerationPoint = ToBt(car.accelerationPoint->GetTransform().LocalPosition());
    vehicle.springStiffness = car.springStiffness;
    vehicle.damperStiffness = car.damperStiffness;
    vehicle.restLength = car.restLength;
    vehicle.springTravel = car.springTravel;
    vehicle.wheelRadius = car.wheelRadius;
    vehicle.acceleration = car.acceleration;
    vehicle.maxSpeed = car.maxSpeed;
    vehicle.steerStrength = car.steerStrength;
    vehicle.dragCoefficient = car.dragCoefficient;
    vehicle.brakingDragCoefficient = car.brakingDragCoefficient;
    vehicle.tireRotSpeed = car.tireRotSpeed;
    vehicle.maxSteeringAngle = car.maxStreeingAngle;
    vehicle.minSideSkidVelocity = car.minSideSkidVelocity;
    vehicle.maxBodyRoll = car.maxBodyRoll;
    vehicle.minPitch = car.minPitch;
    vehicle.maxPitch = car.maxPitch;
    vehicle.turningCurve = &car.turningCurve;
  }

  // Full throttle and full lock to the right, as the engine's vehicles get from the pointer.
  template <WheelRays kWheelRays>
  void Step() {
    for (RawVehicle& vehicle : vehicles_) StepVehicle<kWheelRays>(vehicle, 1, 1, false);
    world_.stepSimulation(kStep, 0, kStep);
  }

  // Uses the same threshold as StepVehicle, at least two wheels down, on the flags left by the
  // last step.
  int Grounded() const {
    int grounded = 0;
    for (const RawVehicle& vehicle : vehicles_) {
      int wheels = 0;
      for (bool wheel : vehicle.grounded) wheels += wheel;
      grounded += wheels > 1;
    }
    return grounded;
  }

 private:
  template <WheelRays kWheelRays>
  void StepVehicle(RawVehicle& vehicle, float moveInput, float steerInput, bool braking) {
    btRigidBody& body = *vehicle.body;
    const btTransform& centre = body.getCenterOfMassTransform();
    const btTransform pose(centre.getBasis(), centre.getOrigin() - centre.getBasis() * vehicle.centerOfMass);
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 right = basis.getColumn(0);
    const btVector3 up = basis.getColumn(1);
    const btVector3 forward = basis.getColumn(2);
    const btVector3 com = centre.getOrigin();
    btVector3 linearPerSecond(0, 0, 0);
    btVector3 angularPerSecond(0, 0, 0);

    // Suspension: a spring-damper force along up at each mount, and the wheel placed on the hit.
    const float maxLength = vehicle.restLength + vehicle.springTravel;
    const btMatrix3x3 inverseInertia = body.getInvInertiaTensorWorld();
    for (std::size_t i = 0; i < 4; ++i) {
      const btVector3 origin = pose * vehicle.mounts[i];
      const btVector3 to = origin - up * (maxLength + vehicle.wheelRadius);
      btScalar fraction = 1;
      btVector3 hitPoint;
      if (CastWheelRay<kWheelRays>(origin, to, fraction, hitPoint)) {
        vehicle.grounded[i] = true;
        const float distance = fraction * (maxLength + vehicle.wheelRadius);
        const float compression = (vehicle.restLength - (distance - vehicle.wheelRadius)) / vehicle.springTravel;
        const btVector3 offset = origin - com;
        const float springSpeed = up.dot(body.getVelocityInLocalPoint(offset));
        const btVector3 force = up * (vehicle.springStiffness * compression - vehicle.damperStiffness * springSpeed);
        linearPerSecond += force * body.getInvMass();
        angularPerSecond += inverseInertia * offset.cross(force);
        vehicle.tirePositions[i] = hitPoint + up * vehicle.wheelRadius;
      } else {
        vehicle.grounded[i] = false;
        vehicle.tirePositions[i] = origin - up * maxLength;
      }
    }
    int wheelsDown = 0;
    for (bool wheel : vehicle.grounded) wheelsDown += wheel;
    const bool isGrounded = wheelsDown > 1;

    const btVector3 velocity = basis.transpose() * body.getLinearVelocity();
    const float ratio = velocity.z() / vehicle.maxSpeed;
    if (isGrounded) {
      if (velocity.z() < vehicle.maxSpeed) {
        const btVector3 drive = forward * (vehicle.acceleration * moveInput);
        linearPerSecond += drive;
        angularPerSecond += (pose * vehicle.accelerationPoint - com).cross(drive);
      }
      float turn = vehicle.steerStrength * steerInput * vehicle.turningCurve->Evaluate(std::fabs(ratio));
      if (ratio < 0) turn = -turn;
      angularPerSecond += up * turn;
      const float drag = braking ? vehicle.brakingDragCoefficient : vehicle.dragCoefficient;
      linearPerSecond += right * -(velocity.x() * drag);
    }
    body.setLinearVelocity(body.getLinearVelocity() + linearPerSecond * kStep);
    body.setAngularVelocity(body.getAngularVelocity() + angularPerSecond * kStep);

    // Looks: wheels spin and steer, the body leans, skids and engine pitch follow the speed.
    const float degrees = SIMD_PI / 180;
    for (std::size_t i = 0; i < 4; ++i) {
      const float spin = vehicle.tireRotSpeed * (i < 2 ? ratio : moveInput) * kStep;
      vehicle.tireSpins[i] = (vehicle.tireSpins[i] * btQuaternion(btVector3(1, 0, 0), spin * degrees)).normalized();
    }
    const btQuaternion steer(btVector3(0, 1, 0), vehicle.maxSteeringAngle * steerInput * degrees);
    vehicle.pivotRotations = {steer, steer};
    const float roll = steerInput > 0 ? vehicle.maxBodyRoll : steerInput < 0 ? -vehicle.maxBodyRoll : 0;
    vehicle.bodyRoll =
        vehicle.bodyRoll.slerp(btQuaternion(btVector3(0, 0, 1), roll * degrees), std::min(kStep * 6, 1.0f));
    vehicle.skidding = isGrounded && std::fabs(velocity.x()) > vehicle.minSideSkidVelocity && ratio > 0;
    vehicle.enginePitch = vehicle.minPitch + (vehicle.maxPitch - vehicle.minPitch) * std::min(std::fabs(ratio), 1.0f);

    // The boarding trigger rides with the chassis.
    vehicle.trigger->setWorldTransform(centre * vehicle.triggerOffset);
    world_.updateSingleAabb(vehicle.trigger.get());
  }

  template <WheelRays kWheelRays>
  bool CastWheelRay(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& hitPoint) {
    if constexpr (kWheelRays == WheelRays::BulletRayTest) {
      DrivableOnly callback(from, to);
      world_.rayTest(from, to, callback);
      fraction = callback.m_closestHitFraction;
      hitPoint = callback.m_hitPointWorld;
      return callback.hasHit();
    } else {
      BulletWalkExactRay ray(from, to, IsDrivable);
      broadphase_.rayTest(from, to, ray);
      fraction = ray.Fraction();
      hitPoint = ray.HitPoint();
      return ray.HasHit();
    }
  }

  OwnTriggerFilter filter_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // The world keeps pointers to members above it, so they have to be declared first and outlive
  // it.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape tileShape_{btVector3(kTileSize / 2, 0.5f, kTileSize / 2)};
  std::vector<std::unique_ptr<btCollisionObject>> tiles_;
  std::vector<RawVehicle> vehicles_;
};

// Kept out of line so that callgrind shows each side's inclusive instructions by name.
[[gnu::noinline]] void StepOurs(Engine& engine, int steps) {
  for (int i = 0; i < steps; ++i) engine.RunFrame(kStep);
}

[[gnu::noinline]] void StepRaw(RawRoad& road, int steps) {
  for (int i = 0; i < steps; ++i) road.Step<WheelRays::ExactOnBulletWalk>();
}

[[gnu::noinline]] void StepRawRayTest(RawRoad& road, int steps) {
  for (int i = 0; i < steps; ++i) road.Step<WheelRays::BulletRayTest>();
}

// Averages over the whole batch, so the two clock readings weigh little. The step count must be
// above zero.
template <class Run>
double MicrosecondsPerStep(int steps, Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  return took.count() / steps;
}

// Takes a copy, as sorting reorders the values. An even count averages the middle two: 1, 2, 3 and
// 10 give 2.5. At least one value is needed.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool Measure(int vehicles, int steps, int rounds) {
  BenchEngine bench("vehicle-vs-bullet-bench");
  Engine& engine = bench.Get();
  RegisterGameTypes(engine);
  engine.GetContent().LoadProject();
  const std::string scene = RoadScene(vehicles);
  if (!engine.GetWorld().LoadSceneNow("Road", &scene)) {
    std::fprintf(stderr, "the road scene did not load\n");
    return false;
  }
  auto road = std::make_unique<RawRoad>();
  auto rayTestRoad = std::make_unique<RawRoad>();
  int added = 0;
  engine.GetWorld().ForEachObject([&](GameObject& object) {
    if (const CarController* car = object.GetComponent<CarController>()) {
      road->Add(*car, VehicleStart(added));
      rayTestRoad->Add(*car, VehicleStart(added++));
    }
  });
  engine.GetInput().PointerDown(1400, 300);  // full lock to the right
  for (int i = 0; i < kWarmUpSteps; ++i) {
    engine.RunFrame(kStep);
    road->Step<WheelRays::ExactOnBulletWalk>();
    rayTestRoad->Step<WheelRays::BulletRayTest>();
  }

  std::vector<double> ours;
  std::vector<double> raw;
  std::vector<double> rayTest;
  for (int round = 0; round < rounds; ++round) {
    ours.push_back(MicrosecondsPerStep(steps, [&] { StepOurs(engine, steps); }));
    raw.push_back(MicrosecondsPerStep(steps, [&] { StepRaw(*road, steps); }));
    rayTest.push_back(MicrosecondsPerStep(steps, [&] { StepRawRayTest(*rayTestRoad, steps); }));
  }
  int grounded = 0;
  engine.GetWorld().ForEachObject([&grounded](GameObject& object) {
    if (const CarController* car = object.GetComponent<CarController>()) grounded += car->isGrounded;
  });
  const double oursMedian = Median(ours);
  const double rawMedian = Median(raw);
  std::printf("vehicles=%d ours_us=%.1f raw_us=%.1f ratio=%.2f raytest_us=%.1f\n", vehicles, oursMedian, rawMedian,
              oursMedian / rawMedian, Median(rayTest));
  // Every side still on its springs, or the figures measured falling cars.
  if (grounded != vehicles || road->Grounded() != vehicles || rayTestRoad->Grounded() != vehicles) {
    std::fprintf(stderr, "vehicles=%d: %d of ours, %d raw and %d raw with rayTest grounded\n", vehicles, grounded,
                 road->Grounded(), rayTestRoad->Grounded());
    return false;
  }
  return true;
}

// Accepts only name=value and takes the first match. Text that is no number comes out of atoi as
// 0.
int ArgumentValue(int argc, char** argv, const char* name, int fallback) {
  const std::size_t length = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    // Once the first length characters match, index length is at worst the terminating zero, so
    // the read stays inside the string.
    if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=') return std::atoi(argv[i] + length + 1);
  }
  return fallback;
}

}  // namespace
}  // namespace ravelmoor

int main(int argc, char** argv) {
  using namespace ravelmoor;
  const int only = ArgumentValue(argc, argv, "--vehicles", 0);
  const int steps = ArgumentValue(argc, argv, "--steps", 500);
  const int rounds = ArgumentValue(argc, argv, "--rounds", 5);
  bool ok = true;
  for (const int vehicles : {1, 7, 30, 100}) {
    // Measure stands before && so that a failed size doesn't keep the later ones from running.
    if (only == 0 || only == vehicles) ok = Measure(vehicles, steps, rounds) && ok;
  }
  return ok ? 0 : 1;
}
