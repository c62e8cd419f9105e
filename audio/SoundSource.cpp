/*
 * Keeps a sound's play state without producing audio: Play marks it playing and counts the call,
 * while Stop clears only the mark.
 */
#include "audio/SoundSource.h"

#include "platform/TypeBuilder.h"

namespace ravelmoor {

void SoundSource::Play() {
  playing_ = true;
  ++playCount_;
}

void SoundSource::Describe(TypeBuilder<SoundSource>& type) {
  type.Field("clip", &SoundSource::clip).Field("volume", &SoundSource::volume).Field("loop", &SoundSource::loop);
  type.Method("Play", &SoundSource::Play).Method("Stop", &SoundSource::Stop);
}

}  // namespace ravelmoor
