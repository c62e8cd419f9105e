#pragma once

#include <string>

#include "audio/GameSounds.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"
#include "vehicles/CarController.h"
#include "vehicles/MyInputManager.h"

namespace ravelmoor::testing {

// A four-wheeled raycast vehicle "Car" at the top of a scene, with every reference set, for tests to drive on a flat
// Drivable ground whose top is at y = 0. Mounts sit at the car's origin height, 0.9 to the sides
// and 1.4 fore and aft; the suspension constants are chosen so that the maths is easy to follow.
struct TestVehicle {
  float mass = 1000;  // kilograms
  float springStiffness = 20000;
  float damperStiffness = 2500;
  float restLength = 0.4f;
  float springTravel = 0.3f;
  float wheelRadius = 0.35f;
  float acceleration = 10;
  float maxSpeed = 20;
  float steerStrength = 10;
  float dragCoefficient = 4;
  float brakingDragCoefficient = 1;
  float angularDrag = 3;
  float height = 0.8f;  // where the car's origin starts
  bool testMode = false;
  bool parked = false;
  bool useGravity = true;
  std::string turningCurve = "[[0, 1], [1, 1]]";  // the shipped vehicles' turn nothing at rest

  std::string Json() const {
    const auto n = [](float value) { return std::to_string(value); };
    return R"({"name": "Car", "tag": "Player", "layer": "Vehicle", "position": [0, )" + n(height) + R"(, 0],
      "components": [
        {"type": "Rigidbody", "mass": )" +
           n(mass) + R"(, "drag": 0, "angularDrag": )" + n(angularDrag) + R"(, "useGravity": )" +
           (useGravity ? "true" : "false") + R"(, "centerOfMass": [0, -0.2, 0]},
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.8, 1, 4]},
        {"type": "CarController", "TestMode": )" +
           (testMode ? "true" : "false") + R"(, "parked": )" + (parked ? "true" : "false") + R"(,
         "rayPoints": ["Car/RayFL", "Car/RayFR", "Car/RayRL", "Car/RayRR"], "driveable": ["Drivable"], "accelerationPoint": "Car/Push",
         "tires": ["Car/PivotFL/WheelFL", "Car/PivotFR/WheelFR", "Car/WheelRL", "Car/WheelRR"], "frontTireParents": ["Car/PivotFL", "Car/PivotFR"],
         "skidMarks": ["Car/MarkL", "Car/MarkR"], "skidSmokes": ["Car/SmokeL", "Car/SmokeR"], "engineSound": "Car/Engine", "skidSound": "Car/Skid",
         "driver": "Car/Body/Driver",
         "springStiffness": )" +
           n(springStiffness) + R"(, "damperStiffness": )" + n(damperStiffness) + R"(, "restLength": )" +
           n(restLength) + R"(, "springTravel": )" + n(springTravel) + R"(, "wheelRadius": )" + n(wheelRadius) +
           R"(, "acceleration": )" + n(acceleration) + R"(, "maxSpeed": )" + n(maxSpeed) + R"(, "steerStrength": )" +
           n(steerStrength) + R"(, "turningCurve": )" + turningCurve + R"(, "dragCoefficient": )" + n(dragCoefficient) +
           R"(, "brakingDragCoefficient": )" + n(brakingDragCoefficient) + R"(,
         "minPitch": 0.5, "maxPitch": 2.5}],
      "children": [
        {"name": "Body", "children": [{"name": "Driver"}]},
        {"name": "RayFL", "position": [-0.9, 0, 1.4]}, {"name": "RayFR", "position": [0.9, 0, 1.4]},
        {"name": "RayRL", "position": [-0.9, 0, -1.4]}, {"name": "RayRR", "position": [0.9, 0, -1.4]},
        {"name": "Push", "position": [0, -0.2, 0]},
        {"name": "PivotFL", "position": [-0.9, 0, 1.4], "children": [{"name": "WheelFL", "components": [{"type": "BoxCollider", "size": [0.3, 0.7, 0.7]}]}]},
        {"name": "PivotFR", "position": [0.9, 0, 1.4], "children": [{"name": "WheelFR", "components": [{"type": "BoxCollider", "size": [0.3, 0.7, 0.7]}]}]},
        {"name": "WheelRL", "position": [-0.9, -0.4, -1.4], "components": [{"type": "BoxCollider", "size": [0.3, 0.7, 0.7]}]},
        {"name": "WheelRR", "position": [0.9, -0.4, -1.4], "components": [{"type": "BoxCollider", "size": [0.3, 0.7, 0.7]}]},
        {"name": "MarkL", "components": [{"type": "TrailEmitter"}]}, {"name": "MarkR", "components": [{"type": "TrailEmitter"}]},
        {"name": "SmokeL", "components": [{"type": "ParticleEmitter", "playOnAwake": false}]},
        {"name": "SmokeR", "components": [{"type": "ParticleEmitter", "playOnAwake": false}]},
        {"name": "Engine", "components": [{"type": "AudioSource", "clip": "EngineLoop", "loop": true, "playOnAwake": true}]},
        {"name": "Skid", "components": [{"type": "AudioSource", "clip": "TyreSkid", "loop": true, "playOnAwake": true, "mute": true}]}
      ]})";
  }
};

// The ground, the game state (for the pause flag), the input manager and a "Brake" touch button
// held by the Space key, around whatever vehicles the test adds.
inline std::string DrivingScene(const std::string& vehicles) {
  // The ground box is centred at y = -0.5 and 1 high, so its top is at 0; it reaches 100 units
  // each way from the origin, about 5 seconds at a speed of 20. The text before `vehicles` ends in
  // a comma, so pass at least one object, with commas between several and none at the end.
  return R"({"objects": [
    {"name": "Ground", "layer": "Drivable", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200]}]},
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Input", "components": [{"type": "MyInputManager"}]},
    {"name": "Brake", "components": [{"type": "TouchButton", "buttonName": "Brake", "keys": ["Space"]}]},
    )" + vehicles +
         "]}";
}

// With the game's clips, which the vehicle's sounds name.
inline void RegisterTestVehicleTypes(Engine& engine) {
  engine.GetAudio().UseClips(GameSounds::Clips());
  TypeRegistry& types = engine.GetTypes();
  types.Register<GameManager>("GameManager");
  types.Register<CarController>("CarController");
  types.Register<MyInputManager>("MyInputManager");
}

}  // namespace ravelmoor::testing
