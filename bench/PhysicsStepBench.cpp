#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "bench/support/BulletWalkExactRay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

// A city of 40 × 40 road tiles (10 × 10 each) with 200 buildings, and N cars held up by four
// suspension rays each, the way the game's raycast vehicles are. The same work runs through the
// game's physics layer and on Bullet directly, in the same process. The table's columns:
//   layer    the physics layer: rays walk the broadphase nearest first, boxes met exactly
//   raw      the reference: Bullet alone, its rays on Bullet's own broadphase walk with the
//            layer's exact box test and the same layer filter
//   ratio    layer / raw, the layer's overhead
//   rayTest  for information: Bullet alone with its own `rayTest` (a convex cast on every box)
namespace ravelmoor {
namespace {

constexpr float kStep = 0.02f;
constexpr int kTilesPerSide = 40;
constexpr float kTileSize = 10;
constexpr int kBuildings = 200;
constexpr int kWarmUpSteps = 100;  // the cars settle on their springs
// Layers are bit positions: 3 becomes the mask 1 << 3 = 8, and 6 becomes 64. Both cities use these
// bits to let the suspension rays find the road and not the cars.
constexpr int kDrivableLayer = 3;
constexpr int kVehicleLayer = 6;
constexpr float kCarMass = 1200;           // kilograms
constexpr float kSpringStiffness = 30000;  // newtons per unit of compression
constexpr float kDamperStiffness = 3000;   // newton seconds per metre
constexpr float kRestLength = 0.5f;        // from the mount to the ground at rest
constexpr float kRayLength = 1.0f;
const Vector3 kCarSize{2, 1, 4};
const std::array<Vector3, 4> kMounts{
    {{-0.9f, -0.5f, 1.6f}, {0.9f, -0.5f, 1.6f}, {-0.9f, -0.5f, -1.6f}, {0.9f, -0.5f, -1.6f}}};

// Fills the grid row by row, centred on the origin: tile 0 lies at (-200, -0.1, -200), tile 41 at
// (-190, -0.1, -190). Tiles are 0.2 thick, so their centre at -0.1 puts the road surface at height
// 0.
Vector3 TilePosition(int i) {
  const float half = kTilesPerSide * kTileSize / 2;
  return {(i % kTilesPerSide) * kTileSize - half, -0.1f, (i / kTilesPerSide) * kTileSize - half};
}

// Buildings stand on every eighth tile, on its corner, clear of the cars' lanes.
Vector3 BuildingPosition(int i) {
  const Vector3 tile = TilePosition((i * 8) % (kTilesPerSide * kTilesPerSide));
  return tile + Vector3{3, 10, 3};
}

// 13 shares no factor with the 1600 tiles, so up to 1600 cars get a tile each. A car starts with
// its centre at 0.9 and its mounts at 0.4 above the road, slightly compressed, and rises to its
// resting height during the warm-up.
Vector3 CarPosition(int i) {
  const Vector3 tile = TilePosition((i * 13 + 7) % (kTilesPerSide * kTilesPerSide));
  return tile + Vector3{-2, 1.0f, -2};
}

// Compression is a fraction of the rest length: at distance 0.4 it is 0.2, which gives 6000 N at
// zero speed. A positive springSpeed means the mount is moving away from the ground and lowers the
// force by 3000 N per m/s. Beyond the rest length the result turns negative and pulls the car
// down.
float SpringForce(float distance, float springSpeed) {
  const float compression = (kRestLength - distance) / kRestLength;
  return kSpringStiffness * compression - kDamperStiffness * springSpeed;
}

struct Figures {
  double microsecondsPerStep = 0;
  double allocationsPerStep = 0;
};
// Keyed by kind and object count, so repeated runs of one case meet in the same entry.
std::map<std::pair<std::string, int>, Figures>& Results() {
  static std::map<std::pair<std::string, int>, Figures> results;
  return results;
}

// The library may call a benchmark several times while it looks for a suitable iteration count.
// Each call arrives here with a newly built city, warms it up again and enters its own figures.
template <class StepFunction>
void Measure(benchmark::State& state, const char* kind, StepFunction step) {
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  const std::uint64_t allocationsBefore = AllocationsSoFar();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) step();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  const double steps = static_cast<double>(state.iterations());
  // The allocation count is read before the counters and the result map are filled, since those
  // allocate memory themselves.
  const Figures figures{took.count() / steps, static_cast<double>(AllocationsSoFar() - allocationsBefore) / steps};
  state.counters["allocsPerStep"] = figures.allocationsPerStep;
  // The best of the repetitions: other work on the machine only ever adds time.
  const auto [entry, fresh] = Results().try_emplace({kind, static_cast<int>(state.range(0))}, figures);
  // Time and allocations are replaced together, so both columns of the table describe the same
  // run.
  if (!fresh && figures.microsecondsPerStep < entry->second.microsecondsPerStep) entry->second = figures;
}

// The city as scene objects with our components.
class LayerCity {
 public:
  // Crates rest on the road, touching it every step, unlike the sprung cars.
  explicit LayerCity(int cars, int crates = 0) {
    World& world = bench_.Get().GetWorld();
    for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
      GameObject& tile = world.CreateObject("Road");
      tile.SetLayer(kDrivableLayer);
      tile.GetTransform().SetPosition(TilePosition(i));
      tile.AddComponent<BoxCollider>().size = {kTileSize, 0.2f, kTileSize};
    }
    for (int i = 0; i < kBuildings; ++i) {
      GameObject& building = world.CreateObject("Building");
      building.GetTransform().SetPosition(BuildingPosition(i));
      building.AddComponent<BoxCollider>().size = {4, 20, 4};
    }
    for (int i = 0; i < cars; ++i) {
      GameObject& car = world.CreateObject("Car");
      car.SetLayer(kVehicleLayer);
      car.GetTransform().SetPosition(CarPosition(i));
      Rigidbody& body = car.AddComponent<Rigidbody>();
      body.mass = kCarMass;
      body.angularDrag = 0.5f;
      car.AddComponent<BoxCollider>().size = kCarSize;
      // These pointers are borrowed from the world inside bench_; they stay usable because no car
      // is destroyed while the city lives.
      bodies_.push_back(&body);
    }
    for (int i = 0; i < crates; ++i) {
      GameObject& crate = world.CreateObject("Crate");
      crate.GetTransform().SetPosition(CarPosition(i) + Vector3{4, 0, 0});
      crate.AddComponent<Rigidbody>().mass = 50;
      crate.AddComponent<BoxCollider>();
    }
  }

  void Step() {
    Physics& physics = bench_.Get().GetPhysics();
    for (Rigidbody* body : bodies_) {
      const Transform& transform = body->GetTransform();
      const Vector3 up = transform.Up();
      for (const Vector3& mount : kMounts) {
        const Vector3 point = transform.TransformPoint(mount);
        RaycastHit hit;
        // A mount with no road within reach adds no force. The mask also keeps the ray, which
        // starts on the underside of the car's own box, from hitting cars.
        if (!physics.Raycast(point, -up, kRayLength, LayerMask{1u << kDrivableLayer}, hit)) continue;
        const float springSpeed = Vector3::Dot(up, body->GetPointVelocity(point));
        body->AddForceAtPosition(up * SpringForce(hit.distance, springSpeed), point, ForceMode::Force);
      }
    }
    physics.Step(kStep);
    // Delivering the notifications counts as part of the layer's step and is timed with it; the
    // raw city has no counterpart.
    physics.DispatchNotifications();
  }

 private:
  BenchEngine bench_{"physics-bench"};
  std::vector<Rigidbody*> bodies_;
};

// The same city on Bullet alone, set up the way a careful hand would: sleeping static scenery
// whose bounds are not recomputed, and cars that never sleep.
class RawCity {
 public:
  // The layer's ray work on Bullet's walk, or, for information, Bullet's own `rayTest`.
  enum class Rays { ExactOnBulletWalk, BulletRayTest };

  RawCity(int cars, Rays rays) : rays_(rays) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i)
      AddScenery(tileShape_, TilePosition(i), 1 << kDrivableLayer);
    for (int i = 0; i < kBuildings; ++i) AddScenery(buildingShape_, BuildingPosition(i), 1);
    btVector3 inertia;
    carShape_.calculateLocalInertia(kCarMass, inertia);
    for (int i = 0; i < cars; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, &carShape_, inertia);
      auto body = std::make_unique<btRigidBody>(info);
      const Vector3 position = CarPosition(i);
      body->setCenterOfMassTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setDamping(0, 1 - std::pow(1 - 0.5f * kStep, 1 / kStep));
      body->setUserIndex(1 << kVehicleLayer);
      world_.addRigidBody(body.get(), 1, 3);
      cars_.push_back(std::move(body));
    }
  }
  ~RawCity() {
    for (auto& car : cars_) world_.removeRigidBody(car.get());
    for (auto& object : scenery_) world_.removeCollisionObject(object.get());
  }

  void Step() {
    for (auto& car : cars_) {
      const btTransform& pose = car->getCenterOfMassTransform();
      const btVector3 up = pose.getBasis().getColumn(1);
      for (const Vector3& mount : kMounts) {
        const btVector3 point = pose * btVector3(mount.x, mount.y, mount.z);
        const btVector3 to = point - up * kRayLength;
        btScalar fraction = 1;
        if (!CastRay(point, to, fraction)) continue;
        const btVector3 offset = point - pose.getOrigin();
        const float springSpeed = up.dot(car->getVelocityInLocalPoint(offset));
        car->applyForce(up * SpringForce(fraction * kRayLength, springSpeed), offset);
      }
    }
    world_.stepSimulation(kStep, 0, kStep);
  }

 private:
  static bool IsDrivable(const btCollisionObject& object) {
    return (object.getUserIndex() & (1 << kDrivableLayer)) != 0;
  }

  struct DrivableOnly : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return IsDrivable(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
  };

  bool CastRay(const btVector3& from, const btVector3& to, btScalar& fraction) {
    if (rays_ == Rays::BulletRayTest) {
      DrivableOnly callback(from, to);
      world_.rayTest(from, to, callback);
      fraction = callback.m_closestHitFraction;
      return callback.hasHit();
    }
    BulletWalkExactRay ray(from, to, IsDrivable);
    broadphase_.rayTest(from, to, ray);
    fraction = ray.Fraction();
    return ray.HasHit();
  }

  void AddScenery(btCollisionShape& shape, Vector3 position, int layers) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setActivationState(ISLAND_SLEEPING);
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
    object->setUserIndex(layers);
    world_.addCollisionObject(object.get(), 2, 1);
    scenery_.push_back(std::move(object));
  }

  Rays rays_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // The world keeps pointers to the four members above, so they must be declared before it, to be
  // built first and destroyed last.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  // Bullet boxes take half extents: (5, 0.1, 5) here is the layer's tile size of (10, 0.2, 10).
  btBoxShape tileShape_{btVector3(kTileSize / 2, 0.1f, kTileSize / 2)};
  btBoxShape buildingShape_{btVector3(2, 10, 2)};
  btBoxShape carShape_{btVector3(kCarSize.x / 2, kCarSize.y / 2, kCarSize.z / 2)};
  std::vector<std::unique_ptr<btCollisionObject>> scenery_;
  std::vector<std::unique_ptr<btRigidBody>> cars_;
};

void BM_StepThroughLayer(benchmark::State& state) {
  LayerCity city(static_cast<int>(state.range(0)));
  Measure(state, "layer", [&] { city.Step(); });
}

// Many touching pairs every step: the contact bookkeeping must not allocate either.
void BM_StepWithRestingCrates(benchmark::State& state) {
  LayerCity city(0, static_cast<int>(state.range(0)));
  Measure(state, "crates", [&] { city.Step(); });
}

void BM_StepOnRawBullet(benchmark::State& state) {
  RawCity city(static_cast<int>(state.range(0)), RawCity::Rays::ExactOnBulletWalk);
  Measure(state, "raw", [&] { city.Step(); });
}

void BM_StepOnRawBulletRayTest(benchmark::State& state) {
  RawCity city(static_cast<int>(state.range(0)), RawCity::Rays::BulletRayTest);
  Measure(state, "rayTest", [&] { city.Step(); });
}

// Layer and raw side by side for each count, so that both see the same load on the machine.
void RegisterBenchmarks() {
  for (const int cars : {1, 10, 30, 100}) {
    for (int round = 0; round < 3; ++round) {
      benchmark::RegisterBenchmark("BM_StepThroughLayer", BM_StepThroughLayer)
          ->ArgName("cars")
          ->Arg(cars)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_StepOnRawBullet", BM_StepOnRawBullet)
          ->ArgName("cars")
          ->Arg(cars)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_StepOnRawBulletRayTest", BM_StepOnRawBulletRayTest)
          ->ArgName("cars")
          ->Arg(cars)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("BM_StepWithRestingCrates", BM_StepWithRestingCrates)
      ->ArgName("crates")
      ->Arg(100)
      ->Unit(benchmark::kMicrosecond);
}

void PrintTable() {
  std::printf("\nBest of three rounds, microseconds per physics step:\n%6s %14s %14s %8s %16s %16s %16s\n", "cars",
              "layer us/step", "raw us/step", "ratio", "rayTest us/step", "layer allocs/step", "raw allocs/step");
  for (const int cars : {1, 10, 30, 100}) {
    const auto layer = Results().find({"layer", cars});
    const auto raw = Results().find({"raw", cars});
    const auto rayTest = Results().find({"rayTest", cars});
    if (layer == Results().end() || raw == Results().end() || rayTest == Results().end()) continue;
    std::printf("%6d %14.1f %14.1f %8.2f %16.1f %16.2f %16.2f\n", cars, layer->second.microsecondsPerStep,
                raw->second.microsecondsPerStep, layer->second.microsecondsPerStep / raw->second.microsecondsPerStep,
                rayTest->second.microsecondsPerStep, layer->second.allocationsPerStep, raw->second.allocationsPerStep);
  }
}

}  // namespace
}  // namespace ravelmoor

int main(int argc, char** argv) {
  ravelmoor::RegisterBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ravelmoor::PrintTable();
  return 0;
}
