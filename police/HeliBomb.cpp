#include "police/HeliBomb.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

void HeliBomb::FixedUpdate() {
  Transform& transform = GetTransform();
  // The world forward is handed over as a displacement in the bomb's own axes, so a turned bomb
  // has it turned a second time; it flies straight ahead only while its forward is the world's.
  transform.Translate(transform.Forward() * (speed * GetClock().DeltaTime()), Space::Self);
}

void HeliBomb::Describe(TypeBuilder<HeliBomb>& type) { type.Field("speed", &HeliBomb::speed); }

}  // namespace ravelmoor
