#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace ravelmoor {

class ClipLibrary;

// The speakers, through OpenAL Soft. One OpenAL source per voice, made up front; one buffer per
// clip, filled the first time the clip is started.
class OpenAlAudioDevice : public AudioDevice {
 public:
  // Null, with the reason in `error`, when no output device can be opened.
  static std::unique_ptr<OpenAlAudioDevice> Open(int voiceCount, std::string& error);
  ~OpenAlAudioDevice() override;

  void UseClips(ClipLibrary& clips) { clips_ = &clips; }

  void Start(int voice, int clip, const VoiceSettings& settings, bool restart, const void* tag) override;
  void Apply(int voice, const VoiceSettings& settings, const void* tag) override;
  void Stop(int voice, const void* tag) override;
  bool HasFinished(int voice) override;
  void PlaceListener(Vector3 position, Vector3 forward, Vector3 up) override;
  void Advance(double seconds) override;

 private:
  struct State;
  explicit OpenAlAudioDevice(std::unique_ptr<State> state);
  unsigned BufferFor(int clip);
  void ApplyPlacement(int voice);

  std::unique_ptr<State> state_;
  ClipLibrary* clips_ = nullptr;
};

}  // namespace ravelmoor
