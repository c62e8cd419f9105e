#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace ravelmoor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Rounds off a jump of 2 at phase 0 over one sample either side (PolyBLEP).
double Blep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    const double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// Attack, then exponential decay with `decaySeconds` to 1/e, then a short release at the end.
float PluckEnvelope(double t, double length, double attack, double decaySeconds, double release) {
  double level = t < attack ? t / attack : std::exp(-(t - attack) / decaySeconds);
  if (t > length - release) level *= std::max(0.0, (length - t) / release);
  return static_cast<float>(level);
}

}  // namespace

void ClipSynth::LowPass::SetCutoff(double hertz, int sampleRate) {
  coefficient = static_cast<float>(1 - std::exp(-kTwoPi * hertz / sampleRate));
}

void ClipSynth::BandPass::Set(double hertz, float dampingFactor, int sampleRate) {
  frequency = static_cast<float>(2 * std::sin(std::numbers::pi * std::min(hertz, sampleRate / 6.0) / sampleRate));
  damping = dampingFactor;
}

float ClipSynth::BandPass::operator()(float x) {
  low += frequency * band;
  const float high = x - low - damping * band;
  band += frequency * high;
  return band;
}

ClipSynth::ClipSynth(double seconds, bool wraps, std::uint32_t seed)
    : samples_(static_cast<std::size_t>(std::lround(seconds * ClipLibrary::kSampleRate)), 0.0f),
      wraps_(wraps),
      noiseState_(seed ? seed : 1) {}

std::size_t ClipSynth::IndexAt(double seconds) const {
  return static_cast<std::size_t>(std::max<long>(0, std::lround(seconds * SampleRate())));
}

void ClipSynth::Add(std::size_t index, float value) {
  if (index >= samples_.size()) {
    if (!wraps_) return;
    index %= samples_.size();
  }
  samples_[index] += value;
}

float ClipSynth::Noise() {
  // xorshift32: fast, and the same sequence on every machine.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

float ClipSynth::Oscillator(Wave wave, double phase, double cyclesPerSample) {
  phase -= std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Triangle:
      return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Wave::Saw:
      return static_cast<float>(2 * phase - 1 - Blep(phase, cyclesPerSample));
    case Wave::Square: {
      double half = phase + 0.5;
      half -= std::floor(half);
      return static_cast<float>((phase < 0.5 ? 1 : -1) + Blep(phase, cyclesPerSample) - Blep(half, cyclesPerSample));
    }
  }
  return 0;
}

void ClipSynth::Kick(double start, float gain) {
  const std::size_t first = IndexAt(start);
  const std::size_t count = IndexAt(0.4);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeAt(i);
    // The pitch drops from 150 to 45 Hz in the first tenth of a second: the thump.
    const double hertz = 45 + 105 * std::exp(-t / 0.03);
    phase += hertz / SampleRate();
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.16);
    const double click = t < 0.004 ? Noise() * (1 - t / 0.004) * 0.3 : 0;
    Add(first + i, gain * static_cast<float>(body + click));
  }
}

void ClipSynth::Snare(double start, float gain) {
  const std::size_t first = IndexAt(start);
  const std::size_t count = IndexAt(0.25);
  HighPass rattle;
  rattle.SetCutoff(1800, SampleRate());
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeAt(i);
    const double tone = (std::sin(kTwoPi * 185 * t) + 0.5 * std::sin(kTwoPi * 330 * t)) * std::exp(-t / 0.04);
    const double noise = rattle(Noise()) * std::exp(-t / 0.07);
    Add(first + i, gain * static_cast<float>(0.45 * tone + 0.9 * noise));
  }
}

void ClipSynth::HiHat(double start, float gain, bool open) {
  const std::size_t first = IndexAt(start);
  const double decay = open ? 0.12 : 0.025;
  const std::size_t count = IndexAt(decay * 6);
  HighPass hiss;
  hiss.SetCutoff(7000, SampleRate());
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeAt(i);
    Add(first + i, gain * static_cast<float>(hiss(Noise()) * std::exp(-t / decay)));
  }
}

void ClipSynth::Bass(double start, double seconds, double hertz, float gain) {
  const std::size_t first = IndexAt(start);
  const std::size_t count = IndexAt(seconds);
  const double step = hertz / SampleRate();
  LowPass tone;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeAt(i);
    // The filter closes after the pluck, from bright to round.
    tone.SetCutoff(250 + 1400 * std::exp(-t / 0.08), SampleRate());
    const double phase = step * static_cast<double>(i);
    const float raw = 0.7f * Oscillator(Wave::Saw, phase, step) + 0.6f * Oscillator(Wave::Sine, phase, step);
    Add(first + i, gain * tone(raw) * PluckEnvelope(t, seconds, 0.004, 0.5, 0.02));
  }
}

void ClipSynth::Lead(double start, double seconds, double hertz, float gain, Wave wave) {
  const std::size_t first = IndexAt(start);
  const std::size_t count = IndexAt(seconds);
  LowPass soften;
  soften.SetCutoff(3200, SampleRate());
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeAt(i);
    // Vibrato comes in after the note has settled, as a singer's would.
    const double vibrato = 1 + 0.006 * std::min(1.0, std::max(0.0, t - 0.15) * 4) * std::sin(kTwoPi * 5.5 * t);
    const double step = hertz * vibrato / SampleRate();
    phase += step;
    double level = std::min(1.0, t / 0.008) * (0.7 + 0.3 * std::exp(-t / 0.12));
    if (t > seconds - 0.05) level *= std::max(0.0, (seconds - t) / 0.05);
    Add(first + i, gain * soften(Oscillator(wave, phase, step)) * static_cast<float>(level));
  }
}

void ClipSynth::Pad(double start, double seconds, double hertz, float gain) {
  // The chord rings on while the next one swells, so held chords join without a dip.
  constexpr double kSwell = 0.08, kRelease = 0.3;
  const std::size_t first = IndexAt(start);
  const std::size_t count = IndexAt(seconds + kRelease);
  LowPass warm;
  warm.SetCutoff(900, SampleRate());
  constexpr double kDetune[3] = {0.996, 1.0, 1.004};
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeAt(i);
    float sum = 0;
    for (double detune : kDetune) {
      const double step = hertz * detune / SampleRate();
      sum += Oscillator(Wave::Saw, step * static_cast<double>(i), step);
    }
    const double level = std::min(1.0, t / kSwell) * std::clamp((seconds + kRelease - t) / kRelease, 0.0, 1.0);
    Add(first + i, gain * warm(sum / 3) * static_cast<float>(level));
  }
}

void ClipSynth::Bell(double start, double seconds, double hertz, float gain, float brightness) {
  const std::size_t first = IndexAt(start);
  const std::size_t count = IndexAt(seconds);
  // Partials of a struck bar, with their loudness and how fast each dies away.
  constexpr double kRatio[4] = {1, 2.756, 5.404, 8.933};
  constexpr double kLevel[4] = {1, 0.5, 0.25, 0.12};
  constexpr double kDecay[4] = {1, 0.5, 0.28, 0.15};
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeAt(i);
    double sum = 0;
    for (int p = 0; p < 4; ++p) {
      const double level = p == 0 ? kLevel[p] : kLevel[p] * brightness;
      sum += level * std::sin(kTwoPi * hertz * kRatio[p] * t) * std::exp(-t / (seconds * 0.3 * kDecay[p]));
    }
    const double fade = std::min(1.0, t / 0.002) * std::min(1.0, (seconds - t) / 0.02);
    Add(first + i, gain * static_cast<float>(sum * fade));
  }
}

ClipSamples ClipSynth::Finish(float peak) {
  float loudest = 0;
  for (float sample : samples_) loudest = std::max(loudest, std::abs(sample));
  assert(loudest > 0 && "a clip recipe made silence");
  const float scale = peak / loudest;
  for (float& sample : samples_) sample *= scale;
  ClipSamples made;
  made.sampleRate = SampleRate();
  made.samples = std::move(samples_);
  return made;
}

}  // namespace ravelmoor
