#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/VoiceSettings.h"

namespace ravelmoor {

class AudioListener;
class AudioSource;
class Log;
class SilentAudioDevice;

// Keeps the device's voices in step with the AudioSource components, once a frame, after the
// frame's game code has run. A source holds a voice only while it plays; the voices and
// listener slots are fixed arrays, so nothing is allocated per frame.
class AudioSystem {
 public:
  static constexpr int kVoiceCount = 64;
  static constexpr int kListenerSlots = 8;

  // Opens OpenAL's default device; when there is none, logs why and records silently instead.
  static std::unique_ptr<AudioSystem> OpenSpeakers(Log& log, const std::filesystem::path& musicFolder);
  static std::unique_ptr<AudioSystem> OpenSilent(Log& log, const std::filesystem::path& musicFolder);

  AudioSystem(Log& log, std::unique_ptr<AudioDevice> device, SilentAudioDevice* recorder,
              const std::filesystem::path& musicFolder);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The recorder when the device is silent, else null.
  SilentAudioDevice* Recorder() { return recorder_; }
  // The game's clips, handed over once at start-up before anything plays; until then content can
  // name none. The table must outlive the audio system.
  void UseClips(std::span<const ClipInfo> clips);
  ClipLibrary& Clips() { return clips_; }
  const ClipLibrary& Clips() const { return clips_; }
  // The player's volumes per channel and the music's duck, applied at every sync.
  AudioMixer& Mixer() { return mixer_; }
  const AudioMixer& Mixer() const { return mixer_; }
  int VoicesInUse() const;
  // Pauses and resumes the whole output; the game's sources keep their state meanwhile.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // Low memory: frees the sound buffers no voice is playing; they are made again when needed.
  int DropRebuildable() { return device_->DropRebuildable(); }

  // Once a frame: moves the music's duck, starts what was played, passes changed settings on,
  // frees finished voices and places the device's listener on the enabled AudioListener.
  void Sync(double unscaledSeconds);

 private:
  friend class AudioSource;
  friend class AudioListener;

  struct Voice {
    AudioSource* owner = nullptr;
    int clip = -1;
    bool startPending = false;
    bool restart = false;
    bool started = false;
    VoiceSettings applied;
  };

  // Play and Stop of AudioSource; the voice starts at the next Sync with the settings of then.
  bool Play(AudioSource& source, int clip);
  void Stop(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  VoiceSettings SettingsOf(const AudioSource& source) const;
  void PlaceListener();
  void Release(int voice);

  Log& log_;
  std::unique_ptr<AudioDevice> device_;
  SilentAudioDevice* recorder_;
  ClipLibrary clips_;
  AudioMixer mixer_;
  std::array<Voice, kVoiceCount> voices_{};
  std::array<AudioListener*, kListenerSlots> listeners_{};
  bool paused_ = false;
  bool warnedNoVoice_ = false;
  bool warnedListeners_ = false;
};

}  // namespace ravelmoor
