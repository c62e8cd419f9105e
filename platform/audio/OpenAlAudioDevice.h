#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace ravelmoor {

class ClipLibrary;
class Log;

// The speakers, through OpenAL Soft. One OpenAL source per voice, made up front. Sound effects
// get one buffer per clip, filled the first time the clip is started; music streams from its
// file through a few stream slots whose buffers and decoders are made up front too, refilled
// once a frame.
class OpenAlAudioDevice : public AudioDevice {
 public:
  static constexpr int kStreamSlots = 4;
  static constexpr int kBuffersPerStream = 4;
  static constexpr int kFramesPerBuffer = 16384;  // four of them hold 1.5 s: a long frame does not starve the music

  // Null, with the reason in `error`, when no output device can be opened.
  static std::unique_ptr<OpenAlAudioDevice> Open(int voiceCount, Log& log, std::string& error);
  ~OpenAlAudioDevice() override;

  // Also starts synthesizing the clips' sound effects in the background.
  void UseClips(ClipLibrary& clips) override;

  void Start(int voice, int clip, const VoiceSettings& settings, bool restart, const void* tag) override;
  void Apply(int voice, const VoiceSettings& settings, const void* tag) override;
  void Stop(int voice, const void* tag) override;
  bool HasFinished(int voice) override;
  void PlaceListener(Vector3 position, Vector3 forward, Vector3 up) override;
  void Advance(double seconds) override;
  void SetPaused(bool paused) override;
  int DropRebuildable() override;

 private:
  struct State;
  struct Stream;
  OpenAlAudioDevice(std::unique_ptr<State> state, Log& log);
  void DeleteClipBuffers();
  unsigned BufferFor(int clip);
  void ApplyPlacement(int voice);
  // The stream slot playing on `voice`, or null.
  Stream* StreamOn(int voice);
  // Opens the clip's file on a free stream slot and queues its first buffers; false when it cannot.
  bool StartStream(int voice, int clip, const VoiceSettings& settings);
  void EndStream(Stream& stream);
  // Decodes into the stream's free buffers and queues them.
  void Refill(Stream& stream);

  std::unique_ptr<State> state_;
  ClipLibrary* clips_ = nullptr;
  Log& log_;
};

}  // namespace ravelmoor
