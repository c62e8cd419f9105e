/*
 * Plans the vehicle's route while it is far from the target and hands it to AI_Police once it is
 * near. Start looks up the player and the two sibling components; Update then holds the agent
 * during a pause, renews its destination when NeedsNewPath asks for it, and finally checks the
 * distance. After the handover this component is disabled until something enables it again.
 */
#include "police/AI_Test.h"

#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Vector3.h"
#include "platform/navigation/NavMeshAgent.h"
#include "police/AI_Police.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {

void AI_Test::Start() {
  if (const PlayerSpawner* players = PlayerSpawner::instance.Get()) target = players->player;
  agent = GetComponent<NavMeshAgent>();
  aiPolice = GetComponent<AI_Police>();
  if (!target) {
    GetLog().WarningOnce("AI_Test.target",
                         "AI_Test: no player to approach, so police vehicles stand still; put a PlayerSpawner in the "
                         "run scene");
  }
  if (!agent || !aiPolice) {
    GetLog().Error("AI_Test on " + Object().Path() +
                   ": a police vehicle needs a NavMeshAgent and an AI_Police beside its AI_Test");
  }
}

// A pooled vehicle back in play plans afresh.
void AI_Test::OnEnable() { planned_ = false; }

// Frames are counted only while unpaused. A plan is renewed at the latest on the 15th frame after
// it was made; with the target 100 units away, a move of more than 10 renews it sooner.
bool AI_Test::NeedsNewPath(Vector3 goal, float distance) const {
  return !planned_ || framesSincePlan_ + 1 >= kRetargetFrames ||
         Vector3::Distance(goal, plannedGoal_) > kRetargetShare * distance;
}

void AI_Test::Update() {
  if (!agent) return;
  const GameManager* game = GameManager::instance.Get();
  if (game && game->paused) {
    agent->Stop();
    return;
  }
  agent->Resume();
  if (!target) return;
  const Vector3 goal = target->GetTransform().Position();
  const float distance = Vector3::Distance(goal, GetTransform().Position());
  if (NeedsNewPath(goal, distance)) {
    agent->SetDestination(goal);
    plannedGoal_ = goal;
    framesSincePlan_ = 0;
    planned_ = true;
  } else {
    ++framesSincePlan_;
  }
  // Agent and chase driver must not both move the vehicle, so one goes on as the other goes off.
  // Without an AI_Police the agent keeps driving.
  if (distance < kChaseDistance && aiPolice) {
    aiPolice->SetEnabled(true);
    agent->SetEnabled(false);
    SetEnabled(false);
  }
}

void AI_Test::FixedUpdate() {
  if (!agent || !agent->isStopped()) return;
  const GameManager* game = GameManager::instance.Get();
  if (!game || !game->paused) agent->Resume();
}

void AI_Test::Describe(TypeBuilder<AI_Test>& type) {
  type.Field("target", &AI_Test::target).Field("agent", &AI_Test::agent).Field("aiPolice", &AI_Test::aiPolice);
}

}  // namespace ravelmoor
