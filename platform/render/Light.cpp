/*
 * Exposes the light's settings by name and registers the light with the engine's render world on
 * enable, taking it out again on disable.
 */
#include "platform/render/Light.h"

#include "platform/Engine.h"
#include "platform/render/RenderWorld.h"

namespace ravelmoor {

void Light::Describe(TypeBuilder<Light>& type) {
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("shadows", &Light::shadows);
  type.Field("shadowStrength", &Light::shadowStrength);
  type.Field("ambientColor", &Light::ambientColor);
}

void Light::OnEnable() { GetEngine().GetRender().Add(*this); }
void Light::OnDisable() { GetEngine().GetRender().Remove(*this); }

}  // namespace ravelmoor
