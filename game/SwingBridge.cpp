/*
 * Moves a swing bridge, its barriers and its lamps through a repeating timetable, and closes its
 * roadway to path finding while the span is away. The timetable functions are pure: each computes
 * its answer from a time in seconds and the configured durations. FixedUpdate advances one clock,
 * and Apply asks those functions for the pose, lamps and road state at that time. Start must first
 * record the rest rotations and the deck's box, since Apply turns everything relative to them.
 */
#include "game/SwingBridge.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

// Eases in and out, so that what rides on the span is not jolted at either end of a swing.
float Smooth(float fraction) {
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  // Slope is zero at both ends: a quarter of the time gives 0.156 of the way, half gives 0.5.
  return t * t * (3 - 2 * t);
}

Vector3 Lowest(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Highest(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

}  // namespace

double SwingBridge::CycleSeconds() const {
  // The swing counts twice, out and back. The barriers' way down falls within the warning, so only
  // their way up is added: 60 + 8 + 12 + 20 + 12 + 3 = 115 seconds by default.
  return double{closedSeconds} + warningSeconds + swingSeconds + openSeconds + swingSeconds + barrierSeconds;
}

double SwingBridge::SecondsIntoCycle(double seconds) const {
  const double cycle = CycleSeconds();
  // Time before the start counts as 0, and 130 seconds wraps to 15 in a 115 second cycle. The test
  // avoids a division by zero when all durations are 0.
  return cycle > 0 ? std::fmod(std::max(seconds, 0.0), cycle) : 0;
}

SwingBridge::Phase SwingBridge::PhaseAt(double seconds) const {
  double t = SecondsIntoCycle(seconds);
  const std::array<std::pair<Phase, float>, 5> phases{{{Phase::Closed, closedSeconds},
                                                       {Phase::Warning, warningSeconds},
                                                       {Phase::Opening, swingSeconds},
                                                       {Phase::Open, openSeconds},
                                                       {Phase::Closing, swingSeconds}}};
  // Takes off each phase's length until the rest fits: 75 seconds leaves 15 after Closed, then 7
  // after Warning, which is within the 12 of Opening. A boundary belongs to the next phase, and a
  // phase of length 0 is skipped. What remains is Lifting.
  for (const auto& [phase, length] : phases) {
    if (t < length) return phase;
    t -= length;
  }
  return Phase::Lifting;
}

float SwingBridge::SpanAngleAt(double seconds) const {
  const double t = SecondsIntoCycle(seconds);
  // These start times must follow the same order of phases as the table in PhaseAt.
  const double opening = double{closedSeconds} + warningSeconds;
  const double open = opening + swingSeconds;
  const double closing = open + openSeconds;
  switch (PhaseAt(seconds)) {
    case Phase::Opening:
      // At 71 seconds the swing is 3 of 12 seconds in, so the angle is 0.156 * 90, about 14
      // degrees. The division is sound because PhaseAt does not return Opening for a swing of
      // length 0.
      return openAngle * Smooth(static_cast<float>((t - opening) / swingSeconds));
    case Phase::Open:
      return openAngle;
    case Phase::Closing:
      return openAngle * (1 - Smooth(static_cast<float>((t - closing) / swingSeconds)));
    default:
      return 0;
  }
}

float SwingBridge::BarrierLoweredAt(double seconds) const {
  const double t = SecondsIntoCycle(seconds);
  const auto travelled = [&](double since) {
    // A travel time of 0 means the arm is at its end at once.
    return barrierSeconds > 0 ? std::clamp(static_cast<float>(since / barrierSeconds), 0.0f, 1.0f) : 1.0f;
  };
  switch (PhaseAt(seconds)) {
    case Phase::Closed:
      return 0;
    case Phase::Warning:
      // If the warning is shorter than the barrier's travel, the arm jumps to fully down when
      // Opening begins.
      return travelled(t - closedSeconds);
    case Phase::Lifting:
      // Lifting fills the last barrierSeconds of the cycle: it starts at 112 of 115, and at 113.5
      // the arm is half up.
      return 1 - travelled(t - (CycleSeconds() - barrierSeconds));
    default:
      return 1;
  }
}

bool SwingBridge::RedLampsLitAt(double seconds) const {
  if (PhaseAt(seconds) == Phase::Closed) return false;
  if (flashSeconds <= 0) return true;
  const double sinceWarning = SecondsIntoCycle(seconds) - closedSeconds;
  // Even intervals are lit, odd ones dark: with 0.5 second flashes, 0.2 seconds into the warning
  // is lit and 0.7 is dark. The flashing goes on through Lifting.
  return static_cast<long long>(std::floor(sinceWarning / flashSeconds)) % 2 == 0;
}

bool SwingBridge::RoadShutAt(double seconds) const {
  const Phase phase = PhaseAt(seconds);
  // Routes reopen as soon as the span is back, while the barriers are still rising and the red
  // lamps still flash.
  return phase != Phase::Closed && phase != Phase::Lifting;
}

void SwingBridge::Start() {
  if (GameObject* turning = span.Get()) {
    spanRest_ = turning->GetTransform().LocalRotation();
  } else {
    GetLog().WarningOnce("SwingBridge.span:" + Object().Path(),
                         "SwingBridge on " + Object().Path() + " has no span to turn: set its \"span\"");
  }
  barrierRest_.clear();
  for (const Ref<GameObject>& barrier : barriers) {
    // A missing barrier still takes a slot, so that index i means the same arm in both lists.
    barrierRest_.push_back(barrier.Get() ? barrier->GetTransform().LocalRotation() : Quaternion::Identity());
  }
  // Must come before Apply, which can pass the road state on to navigation once the deck's box is
  // known.
  FindDeckBounds();
  Apply();
}

// The deck's box where it stands closed, in world axes.
void SwingBridge::FindDeckBounds() {
  const GameObject* roadway = deck.Get();
  const BoxCollider* box = roadway ? roadway->GetComponent<BoxCollider>() : nullptr;
  if (!box) {
    GetLog().WarningOnce(
        "SwingBridge.deck:" + Object().Path(),
        "SwingBridge on " + Object().Path() +
            " has no deck with a BoxCollider: police routes will cross the open span; set its \"deck\"");
    return;
  }
  const Transform& transform = roadway->GetTransform();
  // Starts inside out, so the first corner replaces both bounds.
  Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the side on x, y and z: i = 5 gives +x, -y, +z. The eight
    // values cover the eight corners, which a turned deck needs for its box in world axes.
    const Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    const Vector3 corner = transform.TransformPoint(box->center + Vector3::Scale(box->size, sign));
    low = Lowest(low, corner);
    high = Highest(high, corner);
  }
  deckCenter_ = (low + high) * 0.5f;
  deckHalfExtents_ = (high - low) * 0.5f + Vector3{0, 1, 0};  // and the climb onto it
  hasDeck_ = true;
}

void SwingBridge::FixedUpdate() {
  // Skipping the clock holds the whole timetable, so the bridge resumes where it stood. Without a
  // GameManager it keeps running.
  if (GameManager::instance && GameManager::instance->paused) return;
  elapsed_ += GameClock::kFixedDeltaTime;
  Apply();
}

// Gives the roadway back to path finding, so a bridge switched off while open leaves no closed
// area behind. Once enabled again, the next Apply shuts it if the timetable says so.
void SwingBridge::OnDisable() { ShutRoad(false); }

void SwingBridge::OnDestroy() { ShutRoad(false); }

void SwingBridge::Apply() {
  if (GameObject* turning = span.Get()) {
    const Quaternion pose = spanRest_ * Quaternion::AngleAxis(SpanAngleAt(elapsed_), Vector3::Up());
    if (Rigidbody* body = turning->GetComponent<Rigidbody>()) {
      // The body takes a world rotation, so the parent's rotation is put in front of the local
      // pose; a span without a body is set locally below.
      body->MoveRotation(turning->Parent() ? turning->Parent()->GetTransform().Rotation() * pose : pose);
    } else {
      turning->GetTransform().SetLocalRotation(pose);
    }
  }
  // The rest pose is the arm down: a lowered share of 0 gives the full 80 degrees, 0.25 gives 60,
  // and 1 gives 0.
  const float raised = barrierRaisedAngle * (1 - BarrierLoweredAt(elapsed_));
  for (std::size_t i = 0; i < barriers.size() && i < barrierRest_.size(); ++i) {
    if (GameObject* arm = barriers[i].Get()) {
      arm->GetTransform().SetLocalRotation(barrierRest_[i] * Quaternion::AngleAxis(raised, Vector3::Forward()));
    }
  }
  const bool red = RedLampsLitAt(elapsed_);
  const bool green = PhaseAt(elapsed_) == Phase::Closed;
  for (const Ref<GameObject>& lamp : redLamps) {
    // Switches a lamp only when its state differs, as this runs on each fixed step.
    if (lamp.Get() && lamp->IsActiveSelf() != red) lamp->SetActive(red);
  }
  for (const Ref<GameObject>& lamp : greenLamps) {
    if (lamp.Get() && lamp->IsActiveSelf() != green) lamp->SetActive(green);
  }
  ShutRoad(RoadShutAt(elapsed_));
}

void SwingBridge::ShutRoad(bool shut) {
  // Navigation is told about changes only, not on each step. Without a known deck box the flag
  // stays false as well, so it matches what navigation was told.
  if (shut == roadShut_ || !hasDeck_) return;
  roadShut_ = shut;
  GetEngine().GetNavigation().SetAreaClosed(deckCenter_, deckHalfExtents_, shut);
}

void SwingBridge::Describe(TypeBuilder<SwingBridge>& type) {
  type.Field("span", &SwingBridge::span)
      .Field("deck", &SwingBridge::deck)
      .Field("barriers", &SwingBridge::barriers)
      .Field("redLamps", &SwingBridge::redLamps)
      .Field("greenLamps", &SwingBridge::greenLamps)
      .Field("closedSeconds", &SwingBridge::closedSeconds)
      .Field("warningSeconds", &SwingBridge::warningSeconds)
      .Field("barrierSeconds", &SwingBridge::barrierSeconds)
      .Field("swingSeconds", &SwingBridge::swingSeconds)
      .Field("openSeconds", &SwingBridge::openSeconds)
      .Field("openAngle", &SwingBridge::openAngle)
      .Field("barrierRaisedAngle", &SwingBridge::barrierRaisedAngle)
      .Field("flashSeconds", &SwingBridge::flashSeconds);
}

}  // namespace ravelmoor
