/*
 * Gives an effect one timed life per activation: enabling it rewinds the particles, plays the
 * shared blast sound and schedules the switch-off. The delayed call goes by name, so the string in
 * Invoke, the one in CancelInvoke and the one registered in Describe have to stay the same.
 */
#include "crashes/DestroyOverTime.h"

#include "audio/MusicController.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ParticleEmitter.h"

namespace ravelmoor {

void DestroyOverTime::OnEnable() {
  if (!particlesSystem) particlesSystem = GetComponent<ParticleEmitter>();
  if (ParticleEmitter* particles = particlesSystem.Get()) {
    particles->Rewind();
  } else {
    GetLog().WarningOnce(
        "DestroyOverTime.particles",
        "DestroyOverTime on " + Object().Path() + ": no ParticleEmitter on the object, so the effect shows nothing");
  }
  if (!firstSpawn) PlayBlast();
  firstSpawn = false;
  // OnDisable cancels a call still pending, so an object switched off early does not have its next
  // life cut short by the old timer.
  Invoke("DestroyThis", destroyTime);
}

void DestroyOverTime::PlayBlast() {
  MusicController* music = MusicController::Instance.Get();
  if (AudioSource* blast = music ? music->blastSound.Get() : nullptr) {
    blast->Play();
  } else {
    GetLog().WarningOnce("DestroyOverTime.blast",
                         "DestroyOverTime on " + Object().Path() +
                             ": no MusicController with a blastSound source, so the blast is silent");
  }
}

void DestroyOverTime::DestroyThis() { Object().SetActive(false); }

void DestroyOverTime::Describe(TypeBuilder<DestroyOverTime>& type) {
  type.Field("destroyTime", &DestroyOverTime::destroyTime);
  type.Method("DestroyThis", &DestroyOverTime::DestroyThis);
}

}  // namespace ravelmoor
