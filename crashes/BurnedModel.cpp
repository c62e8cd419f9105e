#include "crashes/BurnedModel.h"

#include "platform/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace ravelmoor {

// With ForceMode::Force the throw changes the velocity by force × 0.02 / mass: a wreck of
// 10 kg leaves the ground at 4 units per second, about 0.8 high, drifting 0.8 per second ahead.
void BurnedModel::StartEffect() {
  rb = GetComponent<Rigidbody>();
  if (Rigidbody* body = rb.Get()) {
    const Transform& placement = GetTransform();
    body->AddForce(placement.Up() * kThrowUp, ForceMode::Force);
    body->AddForce(placement.Forward() * kThrowForward, ForceMode::Force);
  } else {
    GetLog().WarningOnce("BurnedModel.rb",
                         "BurnedModel on " + Object().Path() + ": no Rigidbody, so the wreck is not thrown; add one");
  }
  StartRoutine("HideEffect");
}

void BurnedModel::OnDisable() {
  StopRoutine("HideEffect");
  // Switched off mid-blink, the shell would come back hidden on its next use.
  if (!renderers.empty()) {
    if (MeshRenderer* shell = renderers.front().Get()) shell->SetEnabled(true);
  }
}

Routine BurnedModel::HideEffect() {
  co_await WaitSeconds{kLieSeconds};
  if (renderers.empty()) co_return;
  // Held by handle across the waits: a shell destroyed meanwhile is simply not blinked.
  const Ref<MeshRenderer> shell = renderers.front();
  co_await WaitSeconds{kBlinkSeconds};
  for (int blink = 0; blink < kBlinks; ++blink) {
    if (MeshRenderer* renderer = shell.Get()) renderer->SetEnabled(blink % 2 == 1);
    co_await WaitSeconds{kBlinkSeconds};
  }
  if (MeshRenderer* renderer = shell.Get()) renderer->SetEnabled(true);
  Object().SetActive(false);
}

void BurnedModel::Describe(TypeBuilder<BurnedModel>& type) {
  type.Field("wheels", &BurnedModel::wheels).Field("renderers", &BurnedModel::renderers);
  type.Method("StartEffect", &BurnedModel::StartEffect);
  type.Routine("HideEffect", &BurnedModel::HideEffect);
}

}  // namespace ravelmoor
