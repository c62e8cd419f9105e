#pragma once

namespace ravelmoor {

class TypeRegistry;

// Makes the render components and assets nameable in content: MeshRenderer, Camera, Light,
// ParticleEmitter, TrailEmitter, SpriteRenderer, Material and Sprite.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace ravelmoor
