/*
 * Builds a capsule-bodied car and drives it from the pointer. Place assembles the object and hands
 * it to the player spawner, whose instance must already exist. From then on each physics step
 * turns the pointer's state into a steer value and overwrites the body's velocities with it.
 */
#include "tests/support/PointerCar.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor::testing {

GameObject& PointerCar::Place(Engine& engine, Vector3 position, float headingDegrees) {
  GameObject& car = engine.GetWorld().CreateObject("TestCar");
  car.SetTag("Player");
  car.SetLayer(engine.GetContent().LayerIndex("Vehicle"));
  car.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(0, headingDegrees, 0));
  car.AddComponent<Rigidbody>().mass = 1000;
  // Lying along the car, a capsule rides up kerbs as wheels would.
  CapsuleCollider& shape = car.AddComponent<CapsuleCollider>();
  // Centre height equals radius, so the capsule's lowest point is 0.6 - 0.6 = 0, level with the
  // object's own position.
  shape.center = {0, 0.6f, 0};
  shape.radius = 0.6f;
  shape.height = 4;
  shape.direction = 2;
  car.AddComponent<PointerCar>();
  PlayerSpawner::instance->UpdatePlayer(&car);
  return car;
}

void PointerCar::FixedUpdate() {
  const Input& input = GetEngine().GetInput();
  if (input.IsPointerHeld()) {
    const Vector3 at = input.PointerPosition();
    const int half = input.ScreenWidth() / 2;
    // A hold in the top strip, or exactly on the middle, leaves steer at its last value; only
    // release zeroes it. On a 740-high screen the strip starts at y = 540.
    if (at.y < static_cast<float>(input.ScreenHeight() - 200)) {
      if (at.x < static_cast<float>(half)) steer = -1;
      if (at.x > static_cast<float>(half)) steer = 1;
    }
  } else {
    steer = 0;
  }
  Rigidbody* body = Object().GetComponent<Rigidbody>();
  if (!body) return;
  const Vector3 pointing = GetTransform().Forward();
  const Vector3 forward = Vector3{pointing.x, 0, pointing.z}.Normalized();
  const Vector3 velocity = body->velocity();
  // Only speed along the flattened heading is carried over, so sideways drift vanishes each step.
  // From rest, 8 per second squared reaches 18 after 2.25 seconds.
  const float along = std::min(Vector3::Dot(velocity, forward) + acceleration * GetClock().DeltaTime(), topSpeed);
  // The vertical part is kept so that gravity still acts.
  body->SetVelocity(forward * along + Vector3{0, velocity.y, 0});
  body->SetAngularVelocity({0, static_cast<float>(steer) * turnRate, 0});
}

void PointerCar::Describe(TypeBuilder<PointerCar>& type) {
  type.Field("topSpeed", &PointerCar::topSpeed);
  type.Field("acceleration", &PointerCar::acceleration);
  type.Field("turnRate", &PointerCar::turnRate);
}

}  // namespace ravelmoor::testing
