/*
 * Carries what sources ask for over to an audio device through a fixed pool of 64 voices. Play and
 * Stop work on the entries in voices_, and Sync later walks the pool, starting pending voices,
 * releasing finished ones and passing on settings that differ from those last applied. A source
 * and its voice refer to each other by voice_ and owner, so both ends have to change together, as
 * they do in Play and Release. Clips are installed only while no voice is owned.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace ravelmoor {

std::unique_ptr<AudioSystem> AudioSystem::OpenSpeakers(Log& log, const std::filesystem::path& musicFolder) {
  std::string error;
  std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::Open(kVoiceCount, log, error);
  // A missing device is not a failure for the caller, who still gets a working system, only with a
  // silent device behind it.
  if (!device) {
    log.Warning("no sound: " + error + "; the game runs silently");
    return OpenSilent(log, musicFolder);
  }
  return std::make_unique<AudioSystem>(log, std::move(device), nullptr, musicFolder);
}

std::unique_ptr<AudioSystem> AudioSystem::OpenSilent(Log& log, const std::filesystem::path& musicFolder) {
  auto device = std::make_unique<SilentAudioDevice>(kVoiceCount);
  // Taken before the move below empties the pointer. The system owns the device, so this second
  // pointer is good only as long as the system lives.
  SilentAudioDevice* recorder = device.get();
  return std::make_unique<AudioSystem>(log, std::move(device), recorder, musicFolder);
}

AudioSystem::AudioSystem(Log& log, std::unique_ptr<AudioDevice> device, SilentAudioDevice* recorder,
                         const std::filesystem::path& musicFolder)
    : log_(log), device_(std::move(device)), recorder_(recorder), clips_(musicFolder) {
  device_->UseClips(clips_);
}

void AudioSystem::UseClips(std::span<const ClipInfo> clips) {
  assert(VoicesInUse() == 0 && "clips are handed over before anything plays: a voice holds a clip id");
  clips_.Install(clips);
  device_->UseClips(clips_);
}

AudioSystem::~AudioSystem() = default;

int AudioSystem::VoicesInUse() const {
  // A non-null owner is the one mark of a voice in use, so voices still waiting for their first
  // Sync are counted too.
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.owner; }));
}

bool AudioSystem::Play(AudioSource& source, int clip) {
  // A source that already holds a voice reuses it, so playing it again succeeds even when the pool
  // is full and never takes a second voice.
  if (source.voice_ < 0) {
    const auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.owner; });
    if (free == voices_.end()) {
      if (!warnedNoVoice_) {
        warnedNoVoice_ = true;
        log_.Warning("AudioSource on \"" + source.Object().Path() + "\" not played: all " +
                     std::to_string(kVoiceCount) + " voices are busy; stop sounds that are no longer heard");
      }
      return false;
    }
    *free = Voice{};
    free->owner = &source;
    source.voice_ = static_cast<int>(free - voices_.begin());
  }
  Voice& voice = voices_[static_cast<std::size_t>(source.voice_)];
  // Must be worked out before startPending is set, or it would come out true every time. A first
  // Play gives false; a second one, before or after the next Sync, gives true.
  voice.restart = voice.started || voice.startPending;
  voice.startPending = true;
  voice.clip = clip;
  return true;
}

void AudioSystem::Stop(AudioSource& source) {
  source.playing_ = false;
  if (source.voice_ < 0) return;
  const int voice = source.voice_;
  // A source played and stopped between two Syncs never reached the device, so there is only the
  // bookkeeping to undo.
  if (voices_[static_cast<std::size_t>(voice)].started) device_->Stop(voice, &source);
  Release(voice);
}

void AudioSystem::Release(int voice) {
  Voice& released = voices_[static_cast<std::size_t>(voice)];
  assert(released.owner && released.owner->voice_ == voice);
  // Goes first, because wiping the voice loses the pointer to its owner.
  released.owner->voice_ = -1;
  released = Voice{};
}

void AudioSystem::AddListener(AudioListener& listener) {
  const auto free = std::find(listeners_.begin(), listeners_.end(), nullptr);
  // Slots fill from the front, which keeps the earliest enabled listener in slot 0, the one
  // PlaceListener reads. With all slots taken the array stays as it is.
  if (free != listeners_.end()) *free = &listener;
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  const auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
  if (found == listeners_.end()) return;
  // Shift the rest down so that the first enabled stays first.
  std::move(found + 1, listeners_.end(), found);
  // The shift leaves the last slot's old pointer behind; with all eight in use, that listener
  // would otherwise be listed twice.
  listeners_.back() = nullptr;
}

VoiceSettings AudioSystem::SettingsOf(const AudioSource& source) const {
  VoiceSettings settings;
  settings.muted = source.mute;
  // The source's volume is clamped before the channel gain is applied, so a volume of 1.5 on a
  // channel at 0.5 gives 0.5, not 0.75.
  settings.volume = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * mixer_.Gain(source.channel);
  // OpenAL refuses a pitch of 0 or less; a hundredth is as good as stopped.
  settings.pitch = std::max(source.pitch, 0.01f);
  settings.loop = source.loop;
  settings.spatialBlend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  settings.position = source.GetTransform().Position();
  for (std::size_t layer = 0; layer < settings.layers.size(); ++layer) {
    settings.layers[layer] = std::clamp(source.layerVolumes[layer], 0.0f, 1.0f);
  }
  return settings;
}

void AudioSystem::PlaceListener() {
  AudioListener* listener = listeners_[0];
  if (!listener) return;
  // The slots have no gaps, so a listener in the second one is enough to show that several are
  // enabled.
  if (listeners_[1] && !warnedListeners_) {
    warnedListeners_ = true;
    log_.Warning("more than one AudioListener is enabled; the game is heard from \"" + listener->Object().Path() +
                 "\"; disable the others");
  }
  const Transform& transform = listener->GetTransform();
  device_->PlaceListener(transform.Position(), transform.Forward(), transform.Up());
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  device_->SetPaused(paused);
  log_.Info(paused ? "audio: paused" : "audio: resumed");
}

void AudioSystem::Sync(double unscaledSeconds) {
  device_->Advance(unscaledSeconds);
  PlaceListener();
  const bool ducking = std::any_of(voices_.begin(), voices_.end(),
                                   [](const Voice& v) { return v.owner && v.owner->ducksMusic && v.owner->playing_; });
  // Runs before the loop so that SettingsOf reads this frame's gains. A ducking voice found
  // finished below still counts here, and drops out at the next Sync.
  mixer_.Update(unscaledSeconds, ducking);
  for (int index = 0; index < kVoiceCount; ++index) {
    Voice& voice = voices_[static_cast<std::size_t>(index)];
    if (!voice.owner) continue;
    const VoiceSettings settings = SettingsOf(*voice.owner);
    // Checked before HasFinished, so a source played again in the frame its old sound ran out is
    // restarted rather than released.
    if (voice.startPending) {
      device_->Start(index, voice.clip, settings, voice.restart, voice.owner);
      voice.startPending = false;
      voice.started = true;
      voice.applied = settings;
    } else if (device_->HasFinished(index)) {
      // Has to precede Release, which resets the voice and with it the owner pointer.
      voice.owner->playing_ = false;
      Release(index);
    } else if (!(settings == voice.applied)) {
      device_->Apply(index, settings, voice.owner);
      voice.applied = settings;
    }
  }
}

}  // namespace ravelmoor
