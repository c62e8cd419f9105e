/*
 * Puts the component into the engine's render world while it is enabled and takes it out when
 * disabled; it does no drawing of its own.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/Engine.h"
#include "platform/render/RenderWorld.h"

namespace ravelmoor {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
  type.Field("sprite", &SpriteRenderer::sprite);
  type.Field("color", &SpriteRenderer::color);
  type.Field("width", &SpriteRenderer::width);
  type.Field("height", &SpriteRenderer::height);
}

void SpriteRenderer::OnEnable() { GetEngine().GetRender().Add(*this); }
void SpriteRenderer::OnDisable() { GetEngine().GetRender().Remove(*this); }

}  // namespace ravelmoor
