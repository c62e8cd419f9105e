/*
 * Ties each audio component class to the type name that content writes for it, in the given
 * registry.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/TypeBuilder.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace ravelmoor {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Register<AudioSource>("AudioSource");
  types.Register<AudioListener>("AudioListener");
}

}  // namespace ravelmoor
