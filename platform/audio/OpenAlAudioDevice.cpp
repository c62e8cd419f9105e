#include "platform/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "platform/audio/ClipLibrary.h"

namespace ravelmoor {

namespace {

// Full loudness up to this distance from the listener, in world units (a car is about 4 long).
constexpr float kReferenceDistance = 8;
// No quieter beyond this distance: a siren a city block away stays faintly audible.
constexpr float kMaxDistance = 200;

// Our world is left-handed (z forward); OpenAL's is right-handed with −z ahead of the listener.
void ToOpenAl(Vector3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

struct OpenAlAudioDevice::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> sources;
  std::vector<VoiceSettings> settings;  // last told, for re-placing partly positional voices
  std::vector<ALuint> buffers;          // by clip id; 0 until first used
  Vector3 listenerPosition;
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(int voiceCount, std::string& error) {
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(nullptr);
  if (!state->device) {
    error = "no audio output device can be opened";
    return nullptr;
  }
  state->context = alcCreateContext(state->device, nullptr);
  if (!state->context || !alcMakeContextCurrent(state->context)) {
    error = "the audio output device refuses a context";
    if (state->context) alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  state->sources.resize(static_cast<std::size_t>(voiceCount));
  alGetError();
  alGenSources(voiceCount, state->sources.data());
  if (alGetError() != AL_NO_ERROR) {
    error = "the audio output device cannot play " + std::to_string(voiceCount) + " sounds at once";
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  state->settings.resize(static_cast<std::size_t>(voiceCount));
  state->buffers.assign(static_cast<std::size_t>(ClipLibrary::Count()), 0);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  for (ALuint source : state->sources) {
    alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
  }
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(state)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  alSourceStopv(static_cast<ALsizei>(state_->sources.size()), state_->sources.data());
  alDeleteSources(static_cast<ALsizei>(state_->sources.size()), state_->sources.data());
  for (ALuint buffer : state_->buffers) {
    if (buffer) alDeleteBuffers(1, &buffer);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state_->context);
  alcCloseDevice(state_->device);
}

unsigned OpenAlAudioDevice::BufferFor(int clip) {
  ALuint& buffer = state_->buffers[static_cast<std::size_t>(clip)];
  if (buffer) return buffer;
  assert(clips_ && "the audio system hands the device its clips before the first start");
  const ClipSamples& made = clips_->Samples(clip);
  std::vector<std::int16_t> pcm(made.samples.size());
  std::transform(made.samples.begin(), made.samples.end(), pcm.begin(), [](float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * SHRT_MAX));
  });
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               made.sampleRate);
  return buffer;
}

void OpenAlAudioDevice::Start(int voice, int clip, const VoiceSettings& settings, bool /*restart*/, const void* tag) {
  const ALuint source = state_->sources[static_cast<std::size_t>(voice)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
  Apply(voice, settings, tag);
  alSourcePlay(source);
}

void OpenAlAudioDevice::Apply(int voice, const VoiceSettings& settings, const void* /*tag*/) {
  const ALuint source = state_->sources[static_cast<std::size_t>(voice)];
  state_->settings[static_cast<std::size_t>(voice)] = settings;
  alSourcef(source, AL_GAIN, settings.volume);
  alSourcef(source, AL_PITCH, settings.pitch);
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  ApplyPlacement(voice);
}

// A partly positional source sounds from between the listener and its object, so that it pans
// and fades less than a fully positional one.
void OpenAlAudioDevice::ApplyPlacement(int voice) {
  const ALuint source = state_->sources[static_cast<std::size_t>(voice)];
  const VoiceSettings& settings = state_->settings[static_cast<std::size_t>(voice)];
  ALfloat position[3] = {0, 0, 0};
  if (settings.spatialBlend <= 0) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  } else {
    const Vector3 listener = state_->listenerPosition;
    ToOpenAl(listener + (settings.position - listener) * settings.spatialBlend, position);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
  }
  alSourcefv(source, AL_POSITION, position);
}

void OpenAlAudioDevice::Stop(int voice, const void* /*tag*/) {
  alSourceStop(state_->sources[static_cast<std::size_t>(voice)]);
}

bool OpenAlAudioDevice::HasFinished(int voice) {
  ALint playState = AL_STOPPED;
  alGetSourcei(state_->sources[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &playState);
  return playState == AL_STOPPED;
}

void OpenAlAudioDevice::PlaceListener(Vector3 position, Vector3 forward, Vector3 up) {
  ALfloat at[3], alUp[3], alPosition[3];
  ToOpenAl(forward, at);
  ToOpenAl(up, alUp);
  ToOpenAl(position, alPosition);
  const ALfloat orientation[6] = {at[0], at[1], at[2], alUp[0], alUp[1], alUp[2]};
  alListenerfv(AL_POSITION, alPosition);
  alListenerfv(AL_ORIENTATION, orientation);
  const bool moved = position.x != state_->listenerPosition.x || position.y != state_->listenerPosition.y ||
                     position.z != state_->listenerPosition.z;
  state_->listenerPosition = position;
  if (!moved) return;
  for (std::size_t voice = 0; voice < state_->settings.size(); ++voice) {
    const float blend = state_->settings[voice].spatialBlend;
    if (blend > 0 && blend < 1) ApplyPlacement(static_cast<int>(voice));
  }
}

void OpenAlAudioDevice::Advance(double /*seconds*/) {}

}  // namespace ravelmoor
