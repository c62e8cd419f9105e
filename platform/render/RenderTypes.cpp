/*
 * Registers the render components and assets with the type registry. MeshPart is registered here
 * as well, ahead of the types that draw.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailEmitter.h"

namespace ravelmoor {

// The template argument picks the class and the string is its registered name, so renaming a class
// leaves its name unchanged.
void RegisterRenderTypes(TypeRegistry& types) {
  types.Register<MeshPart>("MeshPart");
  types.Register<Material>("Material");
  types.Register<Sprite>("Sprite");
  types.Register<MeshRenderer>("MeshRenderer");
  types.Register<Camera>("Camera");
  types.Register<Light>("Light");
  types.Register<ParticleEmitter>("ParticleEmitter");
  types.Register<TrailEmitter>("TrailEmitter");
  types.Register<SpriteRenderer>("SpriteRenderer");
}

}  // namespace ravelmoor
