/*
 * Registers the game's audio components with the type registry under fixed strings, which content
 * refers to and which therefore have to stay the same even if a class is renamed.
 */
#include "audio/GameAudioTypes.h"

#include "audio/AudioMixerSettings.h"
#include "audio/EngineSoundLayers.h"
#include "audio/ImpactSound.h"
#include "audio/ListenerScript.h"
#include "audio/MusicController.h"
#include "platform/core/TypeRegistry.h"

namespace ravelmoor {

void RegisterGameAudioTypes(TypeRegistry& types) {
  types.Register<MusicController>("MusicController");
  types.Register<ListenerScript>("ListenerScript");
  types.Register<AudioMixerSettings>("AudioMixerSettings");
  types.Register<EngineSoundLayers>("EngineSoundLayers");
  types.Register<ImpactSound>("ImpactSound");
}

}  // namespace ravelmoor
