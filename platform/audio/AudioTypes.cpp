/*
 * Ties the two audio component classes to string names in the registry it is given, spelled like
 * the classes.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Register<AudioSource>("AudioSource");
  types.Register<AudioListener>("AudioListener");
}

}  // namespace ravelmoor
