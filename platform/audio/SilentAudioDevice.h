#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace ravelmoor {

// One thing a voice was told, as the silent device keeps it.
struct AudioRecord {
  enum class Kind { Start, Change, Stop };
  Kind kind = Kind::Start;
  int voice = -1;
  const void* source = nullptr;  // the AudioSource that owned the voice; compare, never follow
  std::string_view clip;         // the clip's name
  bool restart = false;          // Start of a source that was already playing
  VoiceSettings settings;        // after the call; for Stop, the last settings
  double time = 0;               // real seconds since the device opened
};

// Makes no sound and records what was played, for tests and --headless. Voices play forward in
// real time at their pitch, so a clip that does not loop ends after its length / pitch.
class SilentAudioDevice : public AudioDevice {
 public:
  // The latest records are kept; older ones are dropped so that a long run costs no memory.
  static constexpr std::size_t kRecordCapacity = 4096;

  explicit SilentAudioDevice(int voiceCount);

  void UseClips(ClipLibrary& clips) override { clips_ = &clips; }

  void Start(int voice, int clip, const VoiceSettings& settings, bool restart, const void* tag) override;
  void Apply(int voice, const VoiceSettings& settings, const void* tag) override;
  void Stop(int voice, const void* tag) override;
  bool HasFinished(int voice) override;
  void PlaceListener(Vector3 position, Vector3 forward, Vector3 up) override;
  void Advance(double seconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }
  int DropRebuildable() override { return 0; }
  bool Paused() const { return paused_; }

  // Oldest first.
  std::vector<AudioRecord> Records() const;
  // The records about one source, oldest first.
  std::vector<AudioRecord> RecordsOf(const void* source) const;
  void ClearRecords() { recordCount_ = 0; }

  Vector3 ListenerPosition() const { return listenerPosition_; }
  Vector3 ListenerForward() const { return listenerForward_; }

 private:
  struct VoiceState {
    int clip = -1;
    bool playing = false;
    double playedSeconds = 0;  // of the clip, scaled by pitch
    VoiceSettings settings;
  };

  void Record(AudioRecord::Kind kind, int voice, const void* tag, bool restart);

  const ClipLibrary* clips_ = nullptr;
  std::vector<VoiceState> voices_;
  std::array<AudioRecord, kRecordCapacity> records_;
  std::size_t recordCount_ = 0;  // all ever made; the ring holds the last kRecordCapacity
  double now_ = 0;
  bool paused_ = false;
  Vector3 listenerPosition_;
  Vector3 listenerForward_ = Vector3::Forward();
};

}  // namespace ravelmoor
