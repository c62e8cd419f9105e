/*
 * Enabling adds the listener to the audio system; disabling and destroying both remove it, so
 * RemoveListener can be called for one already removed.
 */
#include "platform/audio/AudioListener.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void AudioListener::Describe(TypeBuilder<AudioListener>& /*type*/) {}

void AudioListener::OnEnable() { GetEngine().GetAudio().AddListener(*this); }

void AudioListener::OnDisable() { GetEngine().GetAudio().RemoveListener(*this); }

void AudioListener::OnDestroy() { GetEngine().GetAudio().RemoveListener(*this); }

}  // namespace ravelmoor
