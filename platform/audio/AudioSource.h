#pragma once

#include <array>
#include <string>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/MusicTrack.h"
#include "platform/core/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A sound on an object. Content names the clip: {"type": "AudioSource", "clip": "Horn",
// "loop": true}. An unknown or empty clip name logs one error naming the object and the known
// clips, and the source stays silent. Settings changed during a frame are heard from the end of
// that frame; a 3D source sounds from its object's world position.
class AudioSource : public Component {
 public:
  std::string clip;          // a name in the audio system's ClipLibrary, from the table the game gave it
  bool playOnAwake = false;  // plays every time the component starts running
  bool mute = false;         // silent but still playing, so unmuting resumes mid-clip
  float volume = 1;          // gain, 0 to 1
  float pitch = 1;           // playback-rate factor, above 0; 2 plays an octave up and twice as fast
  bool loop = false;
  float spatialBlend = 0;  // 0 flat (music, interface), 1 fully positional (engines, sirens on cars)
  AudioChannel channel = AudioChannel::Effects;  // whose volume in the mixer it follows
  bool ducksMusic = false;                       // while it plays, the music sinks under it (the blast)
  // A layered music clip's stems, each 0 to 1 and all under `volume`: the game brings them in.
  std::array<float, MusicTrack::kMaxLayers> layerVolumes = {1, 1, 1, 1};

  static void Describe(TypeBuilder<AudioSource>& type);

  // From the beginning; playing a playing source restarts it. A disabled source or one on an
  // inactive object does not play (one warning).
  void Play();
  void Stop();
  // From Play until Stop, or until a clip that does not loop has played to its end.
  bool IsPlaying() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  // The clip id for `clip`, or −1 after logging what is wrong once.
  int ResolveClip();

  int voice_ = -1;
  bool playing_ = false;
  bool reportedBadClip_ = false;
  bool reportedNotRunning_ = false;
};

}  // namespace ravelmoor
