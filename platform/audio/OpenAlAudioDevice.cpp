/*
 * Plays numbered voices through OpenAL, one source a voice. An ordinary clip becomes a single
 * buffer, made at its first start and shared by the voices that play it; music takes one of a few
 * stream slots, whose small buffers are decoded, queued and reused in turn. UseClips has to come
 * before the first Start, and Advance has to run often enough that no queue plays out between
 * calls. The last settings of each voice are kept, because a partly positional voice must be
 * placed anew when the listener moves. Throughout, a buffer is detached from its sources before it
 * is deleted.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <span>

#include "platform/Log.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/LayeredMusicStream.h"
#include "platform/audio/MusicStream.h"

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

// A slot for one playing piece of music, tied to its source by the voice number. The buffers are
// made once with the device and pass from one piece to the next.
struct OpenAlAudioDevice::Stream {
  int voice = -1;  // −1 while the slot is free
  int clip = -1;
  bool loop = false;
  bool ended = false;  // everything decoded; the queue plays out
  std::array<ALuint, kBuffersPerStream> buffers{};
  std::vector<std::int16_t> pcm = std::vector<std::int16_t>(kFramesPerBuffer * MusicTrack::kChannels);
  LayeredMusicStream decoder;
  LayeredMusicStream::Gains layers = LayeredMusicStream::kFullGains;  // as last applied to the voice
};

// sources and settings are indexed by voice, the clip tables by clip id. An open decoder reads
// straight from musicFiles, so those bytes must not change while a stream plays them.
struct OpenAlAudioDevice::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> sources;
  std::vector<VoiceSettings> settings;  // last told, for re-placing partly positional voices
  std::vector<ALuint> buffers;          // by clip id; 0 until first used
  // By clip id, one a layer; read at the first start.
  std::vector<std::array<std::vector<unsigned char>, MusicTrack::kMaxLayers>> musicFiles;
  std::vector<bool> reportedMusic;  // by clip id: a bad file is reported once
  std::array<Stream, kStreamSlots> streams;
  Vector3 listenerPosition;
  bool paused = false;
  bool warnedNoPause = false;
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(int voiceCount, Log& log, std::string& error) {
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
  // OpenAL holds an error until it is read. Clearing it here lets the one check below answer for
  // the sources and the stream buffers together.
  alGetError();
  alGenSources(voiceCount, state->sources.data());
  for (Stream& stream : state->streams) alGenBuffers(kBuffersPerStream, stream.buffers.data());
  if (alGetError() != AL_NO_ERROR) {
    error = "the audio output device cannot play " + std::to_string(voiceCount) + " sounds at once";
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  state->settings.resize(static_cast<std::size_t>(voiceCount));
  // With OpenAL's default rolloff of 1 the gain is 8 / distance: full up to 8 units, a half at 16,
  // and 0.04 from 200 on.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  for (ALuint source : state->sources) {
    alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
  }
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(state), log));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<State> state, Log& log) : state_(std::move(state)), log_(log) {}

// The old table's buffers go: OpenAL refuses to delete a buffer that a source still holds.
void OpenAlAudioDevice::UseClips(ClipLibrary& clips) {
  // Streams end first: their decoders still read the file bytes that the new tables replace below.
  for (Stream& stream : state_->streams) {
    if (stream.voice >= 0) EndStream(stream);
  }
  for (ALuint source : state_->sources) {
    // OpenAL refuses to change the buffer of a source that is playing, so the stop comes first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
  }
  DeleteClipBuffers();
  clips_ = &clips;
  const auto count = static_cast<std::size_t>(clips.Count());
  state_->buffers.assign(count, 0);
  state_->musicFiles.assign(count, {});
  state_->reportedMusic.assign(count, false);
  clips.PrepareAllInBackground();
}

void OpenAlAudioDevice::DeleteClipBuffers() {
  for (ALuint buffer : state_->buffers) {
    if (buffer) alDeleteBuffers(1, &buffer);
  }
  state_->buffers.clear();
}

// Sources go before the buffers they hold, and the context last, since the calls before it need
// one that is current.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  alSourceStopv(static_cast<ALsizei>(state_->sources.size()), state_->sources.data());
  for (ALuint source : state_->sources) alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(static_cast<ALsizei>(state_->sources.size()), state_->sources.data());
  for (Stream& stream : state_->streams) alDeleteBuffers(kBuffersPerStream, stream.buffers.data());
  DeleteClipBuffers();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state_->context);
  alcCloseDevice(state_->device);
}

unsigned OpenAlAudioDevice::BufferFor(int clip) {
  ALuint& buffer = state_->buffers[static_cast<std::size_t>(clip)];
  // 0 marks a buffer not made yet. The reference points into the table, so the name generated
  // below is remembered for later starts.
  if (buffer) return buffer;
  assert(clips_ && "the audio system hands the device its clips before the first start");
  const ClipSamples& made = clips_->Samples(clip);
  std::vector<std::int16_t> pcm(made.samples.size());
  std::transform(made.samples.begin(), made.samples.end(), pcm.begin(), [](float sample) {
    // 0.5 becomes 16384 and 1.5 is held at 32767; without the clamp it would not fit 16 bits.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * SHRT_MAX));
  });
  alGenBuffers(1, &buffer);
  // OpenAL copies the samples, so pcm may go out of scope. It places only mono buffers in space: a
  // stereo clip plays the same wherever its voice is.
  alBufferData(buffer, made.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), made.sampleRate);
  return buffer;
}

OpenAlAudioDevice::Stream* OpenAlAudioDevice::StreamOn(int voice) {
  for (Stream& stream : state_->streams) {
    if (stream.voice == voice) return &stream;
  }
  return nullptr;
}

void OpenAlAudioDevice::Start(int voice, int clip, const VoiceSettings& settings, bool /*restart*/, const void* tag) {
  const ALuint source = state_->sources[static_cast<std::size_t>(voice)];
  alSourceStop(source);
  // Frees the voice's own slot before a new one is looked for, so music can follow music on one
  // voice even when all slots are busy.
  if (Stream* previous = StreamOn(voice)) EndStream(*previous);
  // A source that still holds a single buffer would refuse a queue.
  alSourcei(source, AL_BUFFER, 0);
  state_->settings[static_cast<std::size_t>(voice)] = settings;
  if (clips_->Info(clip).music) {
    // The stream first: Apply keeps OpenAL's own looping off for a streamed voice.
    const bool streaming = StartStream(voice, clip, settings);
    Apply(voice, settings, tag);
    if (streaming) alSourcePlay(source);
    return;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
  Apply(voice, settings, tag);
  alSourcePlay(source);
}

bool OpenAlAudioDevice::StartStream(int voice, int clip, const VoiceSettings& settings) {
  assert(clips_ && "the audio system hands the device its clips before the first start");
  const auto free = std::find_if(state_->streams.begin(), state_->streams.end(),
                                 [](const Stream& stream) { return stream.voice < 0; });
  const std::string_view name = clips_->Info(clip).name;
  if (free == state_->streams.end()) {
    log_.WarningOnce("audio.streams", "music \"" + std::string(name) + "\" not played: all " +
                                          std::to_string(kStreamSlots) + " music streams are busy");
    return false;
  }
  const MusicTrack& track = *clips_->Info(clip).music;
  auto& files = state_->musicFiles[static_cast<std::size_t>(clip)];
  std::string error;
  bool read = true;
  for (int layer = 0; layer < track.Layers() && read; ++layer) {
    std::vector<unsigned char>& bytes = files[static_cast<std::size_t>(layer)];
    // Bytes read at an earlier start are used again, so only the first start goes to the disk. The
    // first layer that fails ends the loop.
    read = !bytes.empty() || MusicStream::ReadFile(clips_->MusicFile(clip, layer), bytes, error);
  }
  const std::span layerFiles(files.data(), static_cast<std::size_t>(track.Layers()));
  if (!read || !free->decoder.Open(layerFiles, track, error, settings.layers)) {
    if (!state_->reportedMusic[static_cast<std::size_t>(clip)]) {
      state_->reportedMusic[static_cast<std::size_t>(clip)] = true;
      log_.Error("music \"" + std::string(name) + "\" stays silent: " + error);
    }
    return false;
  }
  // The slot is claimed only once the decoder is open, so a failure leaves it free. Refill needs
  // the voice set, to find the source.
  free->voice = voice;
  free->clip = clip;
  free->loop = settings.loop;
  free->layers = settings.layers;
  free->ended = false;
  Refill(*free);
  return true;
}

void OpenAlAudioDevice::Refill(Stream& stream) {
  const ALuint source = state_->sources[static_cast<std::size_t>(stream.voice)];
  ALint processed = 0, queued = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  // Buffers that never went into the queue come first, then those it has played.
  std::array<ALuint, kBuffersPerStream> free{};
  int freeCount = 0;
  // On entry the queue holds no buffers (the first fill) or all of them, because each call refills
  // what it frees until the track ends, and an ended stream is not refilled. So the buffers from
  // index queued up are exactly the unused ones.
  for (int i = queued; i < kBuffersPerStream; ++i)
    free[static_cast<std::size_t>(freeCount++)] = stream.buffers[static_cast<std::size_t>(i)];
  if (processed > 0) {
    // A buffer must leave the queue before it can be filled again. No more are processed than
    // queued, so the array has room for them.
    alSourceUnqueueBuffers(source, processed, free.data() + freeCount);
    freeCount += processed;
  }
  for (int i = 0; i < freeCount && !stream.ended; ++i) {
    const int frames = stream.decoder.Read(stream.pcm.data(), kFramesPerBuffer, stream.loop, stream.layers);
    // A short read means the track is over, but its frames still count: with 100 left, the last
    // buffer queued holds just those 100.
    if (frames < kFramesPerBuffer) stream.ended = true;
    if (frames == 0) break;
    alBufferData(free[static_cast<std::size_t>(i)], AL_FORMAT_STEREO16, stream.pcm.data(),
                 static_cast<ALsizei>(frames * MusicTrack::kChannels * sizeof(std::int16_t)), MusicTrack::kSampleRate);
    alSourceQueueBuffers(source, 1, &free[static_cast<std::size_t>(i)]);
  }
}

void OpenAlAudioDevice::EndStream(Stream& stream) {
  const ALuint source = state_->sources[static_cast<std::size_t>(stream.voice)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);  // empties the queue
  stream.decoder.Close();
  stream.voice = -1;
  stream.clip = -1;
}

void OpenAlAudioDevice::Apply(int voice, const VoiceSettings& settings, const void* /*tag*/) {
  const ALuint source = state_->sources[static_cast<std::size_t>(voice)];
  state_->settings[static_cast<std::size_t>(voice)] = settings;
  alSourcef(source, AL_GAIN, settings.volume);
  alSourcef(source, AL_PITCH, settings.pitch);
  // A stream loops in its decoder: OpenAL would repeat only the buffers it holds.
  Stream* stream = StreamOn(voice);
  if (stream) {
    // Both take effect at the next Refill; what is already queued plays as it was decoded.
    stream->loop = settings.loop;
    stream->layers = settings.layers;
  }
  alSourcei(source, AL_LOOPING, settings.loop && !stream ? AL_TRUE : AL_FALSE);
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
    // With the listener at x = 10, the object at x = 30 and a blend of 0.25, the source sits at x
    // = 15: 5 units away instead of 20, so at full loudness instead of 0.4.
    ToOpenAl(listener + (settings.position - listener) * settings.spatialBlend, position);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
  }
  alSourcefv(source, AL_POSITION, position);
}

void OpenAlAudioDevice::Stop(int voice, const void* /*tag*/) {
  if (Stream* stream = StreamOn(voice)) {
    EndStream(*stream);
    return;
  }
  // The clip's buffer stays attached until the next Start, UseClips or DropRebuildable.
  alSourceStop(state_->sources[static_cast<std::size_t>(voice)]);
}

void OpenAlAudioDevice::SetPaused(bool paused) {
  if (paused == state_->paused) return;
  // Pausing is an extension, not core OpenAL, so its functions are looked up at run time. Where it
  // is absent, paused keeps its value and the warning comes once.
  if (!alcIsExtensionPresent(state_->device, "ALC_SOFT_pause_device")) {
    if (!state_->warnedNoPause) log_.Warning("audio: this OpenAL cannot pause its device; the sound plays on");
    state_->warnedNoPause = true;
    return;
  }
  const auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(state_->device, "alcDevicePauseSOFT"));
  const auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(state_->device, "alcDeviceResumeSOFT"));
  if (!pause || !resume) return;
  (paused ? pause : resume)(state_->device);
  state_->paused = paused;
}

int OpenAlAudioDevice::DropRebuildable() {
  std::vector<bool> inUse(state_->buffers.size(), false);
  for (std::size_t voice = 0; voice < state_->sources.size(); ++voice) {
    const ALuint source = state_->sources[voice];
    if (StreamOn(static_cast<int>(voice))) continue;  // its buffers are the stream's own
    ALint playState = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &playState);
    if (playState != AL_PLAYING && playState != AL_PAUSED) {
      alSourcei(source, AL_BUFFER, 0);  // a buffer still attached cannot be deleted
      continue;
    }
    ALint buffer = 0;
    alGetSourcei(source, AL_BUFFER, &buffer);
    // Voices share a clip's buffer, so it has to stay while even one of them plays: if voices 2
    // and 5 play clip 7 and 2 stops, clip 7 is kept.
    for (std::size_t clip = 0; clip < state_->buffers.size(); ++clip) {
      if (buffer != 0 && state_->buffers[clip] == static_cast<ALuint>(buffer)) inUse[clip] = true;
    }
  }
  int dropped = 0;
  for (std::size_t clip = 0; clip < state_->buffers.size(); ++clip) {
    if (!state_->buffers[clip] || inUse[clip]) continue;
    alDeleteBuffers(1, &state_->buffers[clip]);
    state_->buffers[clip] = 0;  // filled again from the clip when next started
    ++dropped;
  }
  return dropped;
}

bool OpenAlAudioDevice::HasFinished(int voice) {
  Stream* stream = StreamOn(voice);
  // A source that ran dry before its track ended is only waiting for Advance to start it again.
  if (stream && !stream->ended) return false;
  ALint playState = AL_STOPPED;
  alGetSourcei(state_->sources[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &playState);
  // A source never started (music whose file could not be read) has finished as well.
  if (playState != AL_STOPPED && playState != AL_INITIAL) return false;
  // Asking has an effect: a piece that has played out holds its slot until this call, or until its
  // voice is stopped or started anew.
  if (stream) EndStream(*stream);
  return true;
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
  // Stored before the loop, since ApplyPlacement reads it.
  state_->listenerPosition = position;
  if (!moved) return;
  for (std::size_t voice = 0; voice < state_->settings.size(); ++voice) {
    const float blend = state_->settings[voice].spatialBlend;
    // At 0 the source moves with the listener and at 1 it sits on its object; only in between does
    // its place depend on both.
    if (blend > 0 && blend < 1) ApplyPlacement(static_cast<int>(voice));
  }
}

void OpenAlAudioDevice::Advance(double /*seconds*/) {
  for (Stream& stream : state_->streams) {
    // Once a stream has ended, its source must be left to stop: playing it again would repeat the
    // buffers still queued.
    if (stream.voice < 0 || stream.ended) continue;
    // Refilling comes before the restart. A stopped source counts its whole queue as processed, so
    // Refill takes the old buffers off and play begins with the new ones.
    Refill(stream);
    // A frame long enough to play every queued buffer stops the source: start it again.
    const ALuint source = state_->sources[static_cast<std::size_t>(stream.voice)];
    ALint playState = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &playState);
    if (playState == AL_STOPPED) alSourcePlay(source);
  }
}

}  // namespace ravelmoor
