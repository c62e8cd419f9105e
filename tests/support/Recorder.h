/*
 * Gives engine tests small types whose behaviour is easy to observe. Recorder funnels its hooks
 * and callable methods through Note into the shared journal, Everything gathers the field kinds
 * along with the asset, struct and enum they refer to, and Keeper claims a static slot when it
 * awakes. The Describe functions bind names to members, so content can only set what is listed
 * there.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"
#include "platform/core/TypeBuilder.h"
#include "tests/support/Journal.h"

namespace ravelmoor::testing {

// Writes "label.Hook" to the journal for every engine call it receives.
class Recorder : public Component {
 public:
  std::string label = "recorder";
  bool disableSelfOnEnable = false;
  bool deactivateSelfOnAwake = false;
  // Counts and deltas are left out of Describe: they are results to read from C++, and each delta
  // holds just the latest call's value.
  int updates = 0;
  int fixedUpdates = 0;
  float lastUpdateDelta = 0;
  float lastFixedUpdateDelta = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override { Note("Start"); }
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTap() override { Note("OnTap"); }
  void OnFocusLost() override { Note("OnFocusLost"); }
  void OnQuit() override { Note("OnQuit"); }

  void Ping() { Note("Ping"); }
  // With the default label, Say("hi") writes "recorder.Say hi".
  void Say(const std::string& words) { Note("Say " + words); }
  Routine Blink();
  // Takes arguments and is not registered in Describe, unlike Blink, so it has to be started from
  // C++.
  Routine Countdown(int steps, double interval);

  void Note(const std::string& what) { Journal().push_back(label + "." + what); }

  static void Describe(TypeBuilder<Recorder>& type);
};

struct Tuning : DataAsset {
  float grip = 1;
  std::vector<int> gears;
  static void Describe(TypeBuilder<Tuning>& type) {
    type.Field("grip", &Tuning::grip);
    type.Field("gears", &Tuning::gears);
  }
};

enum class Mood { Calm, Wary, Furious };

// Has its own Describe because Everything::route holds a list of these, each filled member by
// member.
struct Waypoint {
  std::string name;
  Ref<GameObject> marker;
  static void Describe(TypeBuilder<Waypoint>& type) {
    type.Field("name", &Waypoint::name);
    type.Field("marker", &Waypoint::marker);
  }
};

// A component with one field of every kind content can set.
class Everything : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double money = 0;
  std::string title;
  Vector3 offset;
  Color tint;
  Mood mood = Mood::Calm;
  LayerMask mask;
  Curve curve;
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  TemplateRef spawn;
  Tuning* tuning = nullptr;
  std::vector<Waypoint> route;
  std::vector<Ref<GameObject>> wheels;

  static void Describe(TypeBuilder<Everything>& type);
};

// Registers itself as the one instance, as the game's singletons do.
class Keeper : public Component {
 public:
  inline static SingletonSlot<Keeper> instance;
  // Read once, in Awake; changing it afterwards has no effect.
  bool survivesLoads = false;
  void Awake() override;
  static void Describe(TypeBuilder<Keeper>& type) { type.Field("survivesLoads", &Keeper::survivesLoads); }
};

}  // namespace ravelmoor::testing

template <>
struct ravelmoor::EnumNames<ravelmoor::testing::Mood> {
  // Must follow the enumerators' order and count: Wary has value 1 and names[1] is "Wary".
  static constexpr std::array<std::string_view, 3> names{"Calm", "Wary", "Furious"};
};
