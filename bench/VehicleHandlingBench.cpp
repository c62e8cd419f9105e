#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameTypes.h"
#include "bench/support/BenchEngine.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarController.h"

// Drives every shipped vehicle on a flat Drivable plain and prints how it handles: where it
// settles on its springs, its top speed, how tight it takes a full-lock corner at top speed, and
// how far it slides with the brake held. The figures guide the tuning in the vehicle templates.
namespace ravelmoor {
namespace {

constexpr double kStep = 0.02;
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;
constexpr std::array<const char*, 7> kVehicles{"VehicleTinCan",    "VehicleMoorRunner",   "VehicleHatchling",
                                               "VehicleBogHopper", "VehicleHeathCruiser", "VehiclePeatHauler",
                                               "VehicleGoldTor"};

// Tiles rather than one huge box: the physics' ray casts lose their accuracy against a box
// thousands of units across, and the suspension rays would miss it.
std::string TrackScene(const std::string& vehicle) {
  constexpr int kTilesPerSide = 12;
  constexpr float kTileSize = 100;
  std::string objects;
  for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
    const float x = (i % kTilesPerSide - kTilesPerSide / 2) * kTileSize + kTileSize / 2;
    const float z = (i / kTilesPerSide - kTilesPerSide / 2) * kTileSize + kTileSize / 2;
    objects += R"({"name": "Tile", "layer": "Drivable", "position": [)" + std::to_string(x) + ", 0, " +
               std::to_string(z) +
               R"(], "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
    )";
  }
  return R"({"objects": [)" + objects + R"(
    {"name": "Input", "components": [{"type": "MyInputManager"}]},
    {"template": "TouchControls"},
    {"name": "Car", "template": ")" +
         vehicle + R"(", "position": [0, 0, -500]}]})";
}

struct Handling {
  float settleHeight = 0;    // mount points above the ground after settling, units
  float expectedHeight = 0;  // from the spring constants
  float topSpeed = 0;        // forward, after 12 s at full throttle
  float timeTo90 = 0;        // seconds to 90 % of maxSpeed
  float cornerTime = 0;      // seconds to turn 90 degrees at full lock from top speed
  float cornerRun = 0;       // distance run on along the old heading during that turn
  float cornerSide = 0;      // distance moved sideways during that turn
  float cornerSpeed = 0;     // forward speed when the heading reached 90 degrees
  float slideAngle = 0;      // largest slip angle with brake and full lock, degrees
  float gripAngle = 0;       // the same without the brake
  float lowestUp = 1;        // smallest up.y seen: 1 upright, below 0.9 a near-flip
  float maxSpeed = 0;
};

class Track {
 public:
  explicit Track(const std::string& vehicle) : bench_("vehicle-handling") {
    Engine& engine = bench_.Get();
    RegisterGameTypes(engine);
    engine.GetContent().LoadProject();
    const std::string scene = TrackScene(vehicle);
    engine.GetWorld().LoadSceneNow("Track", &scene);
    car_ = engine.GetWorld().Find("Car");
    controller_ = car_->GetComponent<CarController>();
    body_ = car_->GetComponent<Rigidbody>();
  }
  CarController& Controller() { return *controller_; }
  Rigidbody& Body() { return *body_; }
  GameObject& Car() { return *car_; }
  Input& GetInput() { return bench_.Get().GetInput(); }
  void Steer(int direction) {
    Input& input = GetInput();
    if (direction == 0) {
      input.PointerUp();
      return;
    }
    input.PointerDown(direction > 0 ? 1400.0f : 200.0f, 300.0f);
  }
  void Brake(bool held) { GetInput().SetKey("Space", held); }
  void Run(double seconds, Handling& figures) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
      bench_.Get().RunFrame(kStep);
      figures.lowestUp = std::min(figures.lowestUp, car_->GetTransform().Up().y);
    }
  }
  float Heading() const { return std::atan2(car_->GetTransform().Forward().x, car_->GetTransform().Forward().z); }
  float ForwardSpeed() const { return controller_->CurrentCarVelocity().z; }

 private:
  BenchEngine bench_;
  GameObject* car_ = nullptr;
  CarController* controller_ = nullptr;
  Rigidbody* body_ = nullptr;
};

float SlipDegrees(Track& track) {
  const Vector3 local = track.Car().GetTransform().InverseTransformDirection(track.Body().velocity());
  return std::atan2(std::fabs(local.x), std::max(local.z, 0.1f)) * 180 / kPi;
}

// Full throttle from rest to top speed, then full lock to the right with or without the brake.
float LargestSlip(const std::string& vehicle, bool brake, Handling& figures) {
  Track track(vehicle);
  track.Run(12, figures);
  track.Steer(1);
  track.Brake(brake);
  float largest = 0;
  for (int i = 0; i < 75; ++i) {
    track.Run(kStep, figures);
    largest = std::max(largest, SlipDegrees(track));
  }
  return largest;
}

Handling Measure(const std::string& vehicle) {
  Handling figures;
  {
    Track track(vehicle);
    track.Controller().TestMode = true;
    track.Run(3, figures);
    const CarController& car = track.Controller();
    const float compression = track.Body().mass * kGravity / (4 * car.springStiffness);
    figures.expectedHeight = car.restLength - compression * car.springTravel + car.wheelRadius;
    figures.settleHeight = car.rayPoints[0]->GetTransform().Position().y;
    figures.maxSpeed = car.maxSpeed;
  }
  {
    Track track(vehicle);
    for (int i = 0; i < 600; ++i) {
      track.Run(kStep, figures);
      if (figures.timeTo90 == 0 && track.ForwardSpeed() >= 0.9f * figures.maxSpeed) figures.timeTo90 = (i + 1) * kStep;
    }
    figures.topSpeed = track.ForwardSpeed();
    const float startHeading = track.Heading();
    const Vector3 start = track.Car().GetTransform().Position();
    const Vector3 along = track.Car().GetTransform().Forward();
    const Vector3 side = track.Car().GetTransform().Right();
    track.Steer(1);
    for (int i = 0; i < 500; ++i) {
      track.Run(kStep, figures);
      float turned = track.Heading() - startHeading;
      if (turned > kPi) turned -= 2 * kPi;
      if (turned < -kPi) turned += 2 * kPi;
      if (turned >= kPi / 2) {
        figures.cornerTime = (i + 1) * kStep;
        const Vector3 moved = track.Car().GetTransform().Position() - start;
        figures.cornerRun = Vector3::Dot(moved, along);
        figures.cornerSide = Vector3::Dot(moved, side);
        figures.cornerSpeed = track.ForwardSpeed();
        break;
      }
    }
    track.Run(4, figures);  // keeps circling: it must stay on its wheels
    track.Steer(0);
    track.Run(3, figures);
  }
  figures.gripAngle = LargestSlip(vehicle, false, figures);
  figures.slideAngle = LargestSlip(vehicle, true, figures);
  return figures;
}

void PrintTable() {
  std::printf("\n%-20s %7s %7s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s\n", "vehicle", "settle", "expect", "max", "top",
              "t90%", "turn s", "run", "side", "v@90", "grip°", "slide°", "up.y");
  for (const char* vehicle : kVehicles) {
    const Handling h = Measure(vehicle);
    std::printf("%-20s %7.3f %7.3f %6.1f %6.1f %6.2f %6.2f %6.1f %6.1f %6.1f %6.1f %6.1f %6.3f\n", vehicle,
                h.settleHeight, h.expectedHeight, h.maxSpeed, h.topSpeed, h.timeTo90, h.cornerTime, h.cornerRun,
                h.cornerSide, h.cornerSpeed, h.gripAngle, h.slideAngle, h.lowestUp);
  }
  std::printf(
      "settle: mount height above the ground after 3 s on the springs alone; run/side: units moved along the old "
      "heading and to the right while turning 90 degrees at full lock from top speed; grip/slide: largest slip angle "
      "at full lock without and with the brake; up.y: lowest up-axis height over the whole drive.\n\n");
}

// One timed drive per vehicle, so the tool also reports what a handling run costs.
void BM_HandlingDrive(benchmark::State& state) {
  const std::string vehicle = kVehicles[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    Handling figures;
    Track track(vehicle);
    track.Steer(1);
    track.Run(2, figures);
    benchmark::DoNotOptimize(figures.lowestUp);
  }
  state.SetLabel(vehicle);
}

}  // namespace
}  // namespace ravelmoor

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_HandlingDrive", ravelmoor::BM_HandlingDrive)
      ->DenseRange(0, static_cast<int>(ravelmoor::kVehicles.size()) - 1)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ravelmoor::PrintTable();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
