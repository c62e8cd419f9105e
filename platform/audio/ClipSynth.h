#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/ClipLibrary.h"

namespace ravelmoor {

// A mixing buffer with the few building blocks our sound effects are made of. A looping clip's buffer
// wraps: a note that rings past the end goes on at the start, and filters run round the loop
// twice so their state at the seam matches, which makes the loop seamless by construction.
class ClipSynth {
 public:
  enum class Wave { Sine, Saw, Square, Triangle };

  // One-pole low-pass: y += a (x − y). Cheap, gentle (6 dB per octave).
  struct LowPass {
    float coefficient = 1;
    float state = 0;
    void SetCutoff(double hertz, int sampleRate);
    float operator()(float x) { return state += coefficient * (x - state); }
  };
  // The input less its low-passed part.
  struct HighPass {
    LowPass low;
    void SetCutoff(double hertz, int sampleRate) { low.SetCutoff(hertz, sampleRate); }
    float operator()(float x) { return x - low(x); }
  };
  // State-variable band-pass (Chamberlin); `damping` 2 is broad, 0.2 rings.
  struct BandPass {
    float frequency = 0.1f, damping = 1, low = 0, band = 0;
    void Set(double hertz, float dampingFactor, int sampleRate);
    float operator()(float x);
  };

  ClipSynth(double seconds, bool wraps, std::uint32_t seed);

  int SampleRate() const { return ClipLibrary::kSampleRate; }
  std::size_t Length() const { return samples_.size(); }
  std::size_t IndexAt(double seconds) const;
  double TimeAt(std::size_t index) const { return static_cast<double>(index) / SampleRate(); }
  // Adds at `index`; past the end wraps round (loop) or is dropped.
  void Add(std::size_t index, float value);
  float& operator[](std::size_t index) { return samples_[index]; }

  // White noise from −1 to +1, the same for the same seed.
  float Noise();
  // One period of `wave` at `phase` in cycles, with `cyclesPerSample` used to round off the
  // edges of saw and square (PolyBLEP), so high notes do not alias into whistles.
  static float Oscillator(Wave wave, double phase, double cyclesPerSample);

  // Runs `filter` over the buffer in place; round the loop twice for a wrapping buffer.
  template <class Filter>
  void FilterInPlace(Filter& filter);

  // Struck metal: inharmonic partials that die away; `brightness` 0 to 1 keeps the upper ones.
  void Bell(double start, double seconds, double hertz, float gain, float brightness);

  // Scales the sound so that its loudest sample is `peak` and hands it over.
  ClipSamples Finish(float peak);

 private:
  std::vector<float> samples_;
  bool wraps_;
  std::uint32_t noiseState_;
};

template <class Filter>
void ClipSynth::FilterInPlace(Filter& filter) {
  if (wraps_) {
    for (float sample : samples_) filter(sample);  // first lap settles the state
  }
  for (float& sample : samples_) sample = filter(sample);
}

}  // namespace ravelmoor
