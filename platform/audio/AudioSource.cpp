/*
 * Turns a clip name into an id and asks the audio system to play or stop it for this component.
 * Play first checks that the component is running, then resolves the name, and only then reaches
 * the audio system, whose answer becomes the playing state. Disabling and destroying both stop the
 * source.
 */
#include "platform/audio/AudioSource.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("channel", &AudioSource::channel)
      .Field("ducksMusic", &AudioSource::ducksMusic);
  type.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    // Nothing would stop it again: a source is stopped by its deactivation.
    if (!reportedNotRunning_) {
      // Not cleared here again, so a source that is asked to play every frame while disabled warns
      // once.
      reportedNotRunning_ = true;
      GetLog().Warning("AudioSource on \"" + Object().Path() +
                       "\" cannot play while it is disabled or its object inactive; activate it first");
    }
    return;
  }
  const int clipId = ResolveClip();
  if (clipId < 0) return;
  playing_ = GetEngine().GetAudio().Play(*this, clipId);
}

void AudioSource::Stop() { GetEngine().GetAudio().Stop(*this); }

void AudioSource::OnEnable() {
  // Runs at each enabling, so a source switched off and on again starts its clip from the
  // beginning.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

int AudioSource::ResolveClip() {
  const ClipLibrary& clips = GetEngine().GetAudio().Clips();
  if (const std::optional<int> found = clips.Find(clip)) {
    // A name that is found arms the error again: a bad name, a good one and another bad one log
    // two errors, while two bad names in a row log one.
    reportedBadClip_ = false;
    return *found;
  }
  if (!reportedBadClip_) {
    reportedBadClip_ = true;
    const std::string what = clip.empty() ? "has no clip" : "names the unknown clip \"" + clip + "\"";
    // Lists the known names only when there are some; otherwise the message points at the missing
    // table.
    const std::string fix = clips.Count() > 0 ? "set \"clip\" to one of " + std::string(clips.Names())
                                              : "the audio system was given no clips";
    GetLog().Error("AudioSource on \"" + Object().Path() + "\" " + what + " and stays silent; " + fix);
  }
  return -1;
}

}  // namespace ravelmoor
