/*
 * Plays voices on paper: Start, Apply and Stop change a voice's state, Advance moves its clock,
 * and HasFinished compares that clock with the clip's length. The three commands also put a record
 * into a fixed ring, which Records and RecordsOf read back. UseClips has to come before the first
 * Start, because lengths and names are looked up in the library.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/ClipLibrary.h"

namespace ravelmoor {

SilentAudioDevice::SilentAudioDevice(int voiceCount) : voices_(static_cast<std::size_t>(voiceCount)) {}

void SilentAudioDevice::Start(int voice, int clip, const VoiceSettings& settings, bool restart, const void* tag) {
  assert(clips_ && "the audio system hands the device its clips before the first start");
  VoiceState& state = voices_.at(static_cast<std::size_t>(voice));
  state.clip = clip;
  state.playing = true;
  state.playedSeconds = 0;
  state.settings = settings;
  Record(AudioRecord::Kind::Start, voice, tag, restart);
}

void SilentAudioDevice::Apply(int voice, const VoiceSettings& settings, const void* tag) {
  voices_.at(static_cast<std::size_t>(voice)).settings = settings;
  Record(AudioRecord::Kind::Change, voice, tag, false);
}

void SilentAudioDevice::Stop(int voice, const void* tag) {
  voices_.at(static_cast<std::size_t>(voice)).playing = false;
  Record(AudioRecord::Kind::Stop, voice, tag, false);
}

// A stopped or looping voice reports false. A clip of 3 s at pitch 2 is finished after 1.5 s,
// since Advance adds seconds times pitch.
bool SilentAudioDevice::HasFinished(int voice) {
  const VoiceState& state = voices_.at(static_cast<std::size_t>(voice));
  if (!state.playing || state.settings.loop) return false;
  return state.playedSeconds >= clips_->Info(state.clip).seconds;
}

void SilentAudioDevice::PlaceListener(Vector3 position, Vector3 forward, Vector3 /*up*/) {
  listenerPosition_ = position;
  listenerForward_ = forward;
}

void SilentAudioDevice::Advance(double seconds) {
  now_ += seconds;
  if (paused_) return;  // as the speakers: a paused voice does not play on
  for (VoiceState& state : voices_) {
    if (state.playing) state.playedSeconds += seconds * state.settings.pitch;
  }
}

// Callers update the voice first, because clip and settings are copied from its state. The write
// index wraps, so record 4096 overwrites slot 0.
void SilentAudioDevice::Record(AudioRecord::Kind kind, int voice, const void* tag, bool restart) {
  const VoiceState& state = voices_[static_cast<std::size_t>(voice)];
  AudioRecord& record = records_[recordCount_ % kRecordCapacity];
  record.kind = kind;
  record.voice = voice;
  record.source = tag;
  record.clip = state.clip >= 0 ? clips_->Info(state.clip).name : std::string_view();
  record.restart = restart;
  record.settings = state.settings;
  record.time = now_;
  ++recordCount_;
}

// With 5000 records made, 4096 are kept: i runs from 904 to 4999, reading slots 904 to 4095 and
// then 0 to 903.
std::vector<AudioRecord> SilentAudioDevice::Records() const {
  std::vector<AudioRecord> oldestFirst;
  const std::size_t kept = std::min(recordCount_, kRecordCapacity);
  for (std::size_t i = recordCount_ - kept; i < recordCount_; ++i) oldestFirst.push_back(records_[i % kRecordCapacity]);
  return oldestFirst;
}

std::vector<AudioRecord> SilentAudioDevice::RecordsOf(const void* source) const {
  std::vector<AudioRecord> records = Records();
  std::erase_if(records, [source](const AudioRecord& record) { return record.source != source; });
  return records;
}

}  // namespace ravelmoor
