/*
 * Mixes a clip by adding sounds into a float buffer whose length is fixed at construction. Bell
 * turns seconds into indices and writes through Add, which settles what happens past the end. The
 * oscillator, noise and filters yield single samples for a caller to combine, and a filter's
 * memory lives in the caller's object. Finish sets the level and gives the buffer away, so it
 * comes last.
 */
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
  // The correction climbs from −1 at the jump to 0 one step later; before the jump it climbs from
  // 0 to +1. Half a step either side gives −0.25 and +0.25.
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

}  // namespace

void ClipSynth::LowPass::SetCutoff(double hertz, int sampleRate) {
  // A cutoff of 0 gives 0, which freezes the state; high cutoffs approach 1, which passes the
  // input through.
  coefficient = static_cast<float>(1 - std::exp(-kTwoPi * hertz / sampleRate));
}

void ClipSynth::BandPass::Set(double hertz, float dampingFactor, int sampleRate) {
  // The cap holds this at 2 sin(π/6) = 1 or less; the filter goes unstable as it grows towards 2.
  frequency = static_cast<float>(2 * std::sin(std::numbers::pi * std::min(hertz, sampleRate / 6.0) / sampleRate));
  damping = dampingFactor;
}

float ClipSynth::BandPass::operator()(float x) {
  // The order matters: low takes the previous band, then high takes the new low.
  low += frequency * band;
  const float high = x - low - damping * band;
  band += frequency * high;
  return band;
}

// A xorshift state of 0 would stay 0 for good, so a seed of 0 becomes 1.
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
  // The state is never 0; dividing by 2^31 spreads it over 0 to 2, so a state of 2^31 gives 0.
  return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

float ClipSynth::Oscillator(Wave wave, double phase, double cyclesPerSample) {
  // The shapes below need a phase from 0 up to 1; −0.25 becomes 0.75.
  phase -= std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Triangle:
      return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Wave::Saw:
      // The saw falls at phase 0, so the correction is subtracted: there −1 − (−1) lands midway,
      // on 0.
      return static_cast<float>(2 * phase - 1 - Blep(phase, cyclesPerSample));
    case Wave::Square: {
      double half = phase + 0.5;
      half -= std::floor(half);
      return static_cast<float>((phase < 0.5 ? 1 : -1) + Blep(phase, cyclesPerSample) - Blep(half, cyclesPerSample));
    }
  }
  return 0;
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
      // A partial past the highest frequency the rate can carry would fold back as a false tone.
      if (hertz * kRatio[p] >= 0.45 * SampleRate()) break;
      const double level = p == 0 ? kLevel[p] : kLevel[p] * brightness;
      // For a 2 second bell the lowest partial fades with a time constant of 0.6 s, the highest
      // with 0.09 s.
      sum += level * std::sin(kTwoPi * hertz * kRatio[p] * t) * std::exp(-t / (seconds * 0.3 * kDecay[p]));
    }
    // Ramps of 2 ms in and 20 ms out avoid clicks where the bell starts and is cut off.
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
