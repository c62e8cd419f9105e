#pragma once

#include "platform/audio/VoiceSettings.h"
#include "platform/maths/Vector3.h"

namespace ravelmoor {

class ClipLibrary;

// Where the audio system's voices sound: OpenAL on a real device, or a silent recorder for
// tests and headless runs. Voices are numbered 0 .. voice count − 1; clips are ClipLibrary ids.
// `tag` identifies the source that owns the voice, for recording only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // The library whose ids Start receives; given again whenever its table changes, before any start.
  virtual void UseClips(ClipLibrary& clips) = 0;

  // Starts `clip` on `voice` from its beginning; `restart` when the source was already playing.
  virtual void Start(int voice, int clip, const VoiceSettings& settings, bool restart, const void* tag) = 0;
  virtual void Apply(int voice, const VoiceSettings& settings, const void* tag) = 0;
  virtual void Stop(int voice, const void* tag) = 0;
  // A voice that played a clip without looping to its end.
  virtual bool HasFinished(int voice) = 0;
  virtual void PlaceListener(Vector3 position, Vector3 forward, Vector3 up) = 0;
  // Real time moves on by `seconds`; the silent device plays its voices forward by it.
  virtual void Advance(double seconds) = 0;
  // The whole output stops where it is and later goes on from there (the application went to
  // the background); voices keep their places meanwhile.
  virtual void SetPaused(bool paused) = 0;
  // Frees what the device can make again from the clips when next needed (low memory); returns
  // how many sound buffers went.
  virtual int DropRebuildable() = 0;
};

}  // namespace ravelmoor
