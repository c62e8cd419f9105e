#include "audio/SoundEffectRecipes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/audio/ClipSynth.h"

namespace ravelmoor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Adds a tone whose frequency follows `hertzAt(t)`, with the harmonics' levels in `harmonics`
// (fundamental first). In a loop the frequencies are scaled by a hair so that the tone ends on a
// whole number of cycles and meets its own start.
void SweptTone(ClipSynth& synth, bool loops, const std::function<double(double)>& hertzAt,
               std::initializer_list<float> harmonics, float gain) {
  const double rate = synth.SampleRate();
  double cycles = 0;
  for (std::size_t i = 0; i < synth.Length(); ++i) cycles += hertzAt(synth.TimeAt(i)) / rate;
  const double scale = loops ? std::round(cycles) / cycles : 1.0;
  double phase = 0;
  for (std::size_t i = 0; i < synth.Length(); ++i) {
    float sum = 0;
    int harmonic = 1;
    for (float level : harmonics) sum += level * static_cast<float>(std::sin(kTwoPi * phase * harmonic++));
    synth.Add(i, gain * sum);
    phase += hertzAt(synth.TimeAt(i)) * scale / rate;
  }
}

// Both sirens are one horn voice; only the pitch sweep `hertzAt(t)` differs.
ClipSamples SirenHorn(double seconds, std::uint32_t seed, const std::function<double(double)>& hertzAt) {
  ClipSynth synth(seconds, true, seed);
  SweptTone(synth, true, hertzAt, {1.0f, 0.3f, 0.22f, 0.08f, 0.05f}, 1.0f);
  ClipSynth::LowPass horn;
  horn.SetCutoff(4500, synth.SampleRate());
  synth.FilterInPlace(horn);
  return synth.Finish(0.75f);
}

// A damped ringing at `hertz`, as a struck or popping thing makes; `decay` seconds to 1/e.
void Ring(ClipSynth& synth, double start, double hertz, double decay, float gain) {
  const std::size_t first = synth.IndexAt(start);
  const std::size_t count = synth.IndexAt(decay * 7);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = synth.TimeAt(i);
    synth.Add(first + i, gain * static_cast<float>(std::sin(kTwoPi * hertz * t) * std::exp(-t / decay)));
  }
}

// A burst of filtered noise; `decay` seconds to 1/e, band-passed at `hertz`.
void NoiseBurst(ClipSynth& synth, double start, double hertz, float damping, double decay, float gain) {
  ClipSynth::BandPass band;
  band.Set(hertz, damping, synth.SampleRate());
  const std::size_t first = synth.IndexAt(start);
  const std::size_t count = synth.IndexAt(decay * 7);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = synth.TimeAt(i);
    synth.Add(first + i, gain * band(synth.Noise()) * static_cast<float>(std::exp(-t / decay)));
  }
}

void SquareNote(ClipSynth& synth, double start, double seconds, double hertz, double decay, float gain) {
  const std::size_t first = synth.IndexAt(start);
  const std::size_t count = synth.IndexAt(seconds);
  const double step = hertz / synth.SampleRate();
  for (std::size_t i = 0; i < count; ++i) {
    const double t = synth.TimeAt(i);
    const double level = std::min(1.0, t / 0.002) * std::exp(-t / decay) * std::min(1.0, (seconds - t) / 0.005);
    const float tone = ClipSynth::Oscillator(ClipSynth::Wave::Square, step * static_cast<double>(i), step);
    synth.Add(first + i, gain * tone * static_cast<float>(level));
  }
}

}  // namespace

// An engine idling at 45 firings a second: each firing a low pop and a bark over a steady hum.
// The game raises the pitch up to 5 times with speed, so the firings then come at 225 a second.
ClipSamples SoundEffectRecipes::EngineLoop() {
  ClipSynth synth(kEngineLoopSeconds, true, 11);
  constexpr int kFirings = 45;
  for (int firing = 0; firing < kFirings; ++firing) {
    const double at = firing / static_cast<double>(kFirings);
    const float strength = 0.85f + 0.15f * synth.Noise();
    Ring(synth, at, 95, 0.014, 0.7f * strength);
    Ring(synth, at, 190, 0.008, 0.5f * strength);
    Ring(synth, at, 310, 0.005, 0.45f * strength);
    NoiseBurst(synth, at, 700, 1.5f, 0.003, 0.6f * strength);
  }
  // Small speakers drop everything below about 150 Hz, so the hum's upper harmonics carry it.
  SweptTone(
      synth, true, [](double) { return 45.0; }, {0.3f, 0.25f, 0.2f, 0.2f, 0.15f, 0.12f, 0.1f, 0.08f}, 1.0f);
  ClipSynth::LowPass muffler;
  muffler.SetCutoff(2500, synth.SampleRate());
  synth.FilterInPlace(muffler);
  return synth.Finish(0.8f);
}

// Rubber squealing on tarmac: a wavering high tone over a rough hiss.
ClipSamples SoundEffectRecipes::TyreSkid() {
  ClipSynth synth(kTyreSkidSeconds, true, 23);
  SweptTone(
      synth, true, [](double t) { return 1150 + 70 * std::sin(kTwoPi * 6 * t) + 25 * std::sin(kTwoPi * 17 * t); },
      {0.6f, 0.25f, 0.1f}, 1.0f);
  for (std::size_t i = 0; i < synth.Length(); ++i) {
    synth[i] *= static_cast<float>(0.75 + 0.25 * std::sin(kTwoPi * 3 * synth.TimeAt(i)));
  }
  ClipSynth synthHiss(kTyreSkidSeconds, true, 29);
  for (std::size_t i = 0; i < synthHiss.Length(); ++i) synthHiss[i] = synthHiss.Noise();
  ClipSynth::BandPass rough;
  rough.Set(2600, 1.2f, synth.SampleRate());
  synthHiss.FilterInPlace(rough);
  for (std::size_t i = 0; i < synth.Length(); ++i) synth[i] += 0.5f * synthHiss[i];
  return synth.Finish(0.7f);
}

// The slow siren: up from 550 to 1350 Hz in 1.6 s and back down in 2.4 s.
ClipSamples SoundEffectRecipes::SirenWail() {
  return SirenHorn(kSirenWailSeconds, 31, [](double t) {
    const double rise = std::sin(std::numbers::pi * std::pow(t / kSirenWailSeconds, 0.75));
    return 550 + 800 * rise * rise;
  });
}

// The fast siren: four sweeps a second between 700 and 1500 Hz.
ClipSamples SoundEffectRecipes::SirenYelp() {
  return SirenHorn(kSirenYelpSeconds, 37, [](double t) {
    double sweep = t * 4;
    sweep -= std::floor(sweep);
    const double rise = std::sin(std::numbers::pi * std::pow(sweep, 0.8));
    return 700 + 800 * rise * rise;
  });
}

// A short, dry tick: a high blip on a tiny knock.
ClipSamples SoundEffectRecipes::ButtonClick() {
  ClipSynth synth(kButtonClickSeconds, false, 41);
  Ring(synth, 0, 1900, 0.006, 0.7f);
  Ring(synth, 0, 620, 0.008, 0.5f);
  NoiseBurst(synth, 0, 4000, 1.0f, 0.0015, 0.8f);
  return synth.Finish(0.6f);
}

// The two-note coin pickup, B5 then a ringing E6.
ClipSamples SoundEffectRecipes::Coin() {
  ClipSynth synth(kCoinSeconds, false, 43);
  SquareNote(synth, 0, 0.075, 987.77, 1.0, 0.5f);
  SquareNote(synth, 0.075, kCoinSeconds - 0.075, 1318.51, 0.11, 0.5f);
  return synth.Finish(0.6f);
}

// A till: the drawer's clack, then a bright ring.
ClipSamples SoundEffectRecipes::Purchase() {
  ClipSynth synth(kPurchaseSeconds, false, 47);
  NoiseBurst(synth, 0, 2800, 0.8f, 0.006, 0.9f);
  Ring(synth, 0.01, 140, 0.03, 0.5f);
  synth.Bell(0.05, kPurchaseSeconds - 0.05, 1567.98, 0.45f, 0.7f);
  synth.Bell(0.05, kPurchaseSeconds - 0.05, 2093.0, 0.35f, 0.6f);
  synth.Bell(0.13, kPurchaseSeconds - 0.13, 2637.02, 0.3f, 0.5f);
  return synth.Finish(0.8f);
}

// An explosion: a falling boom under a roar that darkens as it dies, with debris crackling.
ClipSamples SoundEffectRecipes::Blast() {
  ClipSynth synth(kBlastSeconds, false, 53);
  ClipSynth::LowPass first, second;
  double phase = 0;
  for (std::size_t i = 0; i < synth.Length(); ++i) {
    const double t = synth.TimeAt(i);
    const double cutoff = 150 + 3800 * std::exp(-t / 0.3);
    first.SetCutoff(cutoff, synth.SampleRate());
    second.SetCutoff(cutoff, synth.SampleRate());
    const double level = std::min(1.0, t / 0.004) * (0.75 * std::exp(-t / 0.45) + 0.25 * std::exp(-t / 1.1));
    const float roar = second(first(synth.Noise())) * static_cast<float>(level) * 2.2f;
    phase += (30 + 50 * std::exp(-t / 0.12)) / synth.SampleRate();
    const double boom = std::sin(kTwoPi * phase) * std::min(1.0, t / 0.003) * std::exp(-t / 0.35);
    const double fade = std::min(1.0, (kBlastSeconds - t) / 0.3);
    synth.Add(i, static_cast<float>((roar + 0.9 * boom) * fade));
  }
  for (int crackle = 0; crackle < 36; ++crackle) {
    const double at = 0.05 + 1.3 * std::pow(0.5 + 0.5 * synth.Noise(), 1.6);
    const float loudness = static_cast<float>(0.5 * std::exp(-at / 0.6)) * (0.6f + 0.4f * synth.Noise());
    NoiseBurst(synth, at, 3000 + 1500 * synth.Noise(), 1.0f, 0.0012, loudness);
  }
  return synth.Finish(0.9f);
}

// Bone giving way: a few dry, sharp snaps over a dull body thud.
ClipSamples SoundEffectRecipes::BoneCrack() {
  ClipSynth synth(kBoneCrackSeconds, false, 59);
  Ring(synth, 0, 85, 0.05, 0.6f);
  constexpr double kSnapTimes[] = {0.0, 0.026, 0.047, 0.105};
  constexpr float kSnapLoudness[] = {1.0f, 0.7f, 0.85f, 0.4f};
  for (int snap = 0; snap < 4; ++snap) {
    NoiseBurst(synth, kSnapTimes[snap], 3200, 0.7f, 0.0018, 1.6f * kSnapLoudness[snap]);
    Ring(synth, kSnapTimes[snap], 900 + 250 * snap, 0.008, 0.35f * kSnapLoudness[snap]);
  }
  return synth.Finish(0.85f);
}

// A spray can: the valve's click, then a steady hiss that stops with the finger.
ClipSamples SoundEffectRecipes::Spray() {
  ClipSynth synth(kSpraySeconds, false, 61);
  ClipSynth::HighPass airy;
  airy.SetCutoff(2500, synth.SampleRate());
  ClipSynth::BandPass nozzle;
  nozzle.Set(6500, 1.1f, synth.SampleRate());
  ClipSynth::LowPass notHarsh;
  notHarsh.SetCutoff(9000, synth.SampleRate());
  for (std::size_t i = 0; i < synth.Length(); ++i) {
    const double t = synth.TimeAt(i);
    const float noise = synth.Noise();
    const double level =
        std::min(1.0, t / 0.04) * std::min(1.0, (kSpraySeconds - t) / 0.2) * (0.92 + 0.08 * std::sin(kTwoPi * 13 * t));
    synth.Add(i, static_cast<float>(level) * (0.6f * notHarsh(airy(noise)) + 0.7f * nozzle(noise)));
  }
  NoiseBurst(synth, 0, 1800, 0.8f, 0.003, 0.5f);
  return synth.Finish(0.6f);
}

// The same engine near the top of its range, 150 firings a second: a harder, buzzier note from
// the exhaust with the intake's roar over it. It is crossfaded in over the idle layer as the car
// gathers speed, played at three tenths of the idle's pitch so both fire at the same rate.
ClipSamples SoundEffectRecipes::EngineHigh() {
  ClipSynth synth(kEngineHighSeconds, true, 13);
  SweptTone(
      synth, true, [](double) { return 150.0; },
      {0.5f, 0.8f, 0.45f, 0.5f, 0.3f, 0.28f, 0.18f, 0.16f, 0.1f, 0.08f, 0.06f, 0.05f}, 1.0f);
  // Each firing pushes a puff of noise through the pipe: roar that pulses at the firing rate.
  ClipSynth roar(kEngineHighSeconds, true, 17);
  for (std::size_t i = 0; i < roar.Length(); ++i) {
    double cycle = 150 * roar.TimeAt(i);
    cycle -= std::floor(cycle);
    roar[i] = roar.Noise() * static_cast<float>(0.35 + 0.65 * std::exp(-cycle * 5));
  }
  ClipSynth::BandPass intake;
  intake.Set(1100, 1.4f, roar.SampleRate());
  roar.FilterInPlace(intake);
  for (std::size_t i = 0; i < synth.Length(); ++i) synth[i] += 0.9f * roar[i];
  ClipSynth::LowPass muffler;
  muffler.SetCutoff(3500, synth.SampleRate());
  synth.FilterInPlace(muffler);
  return synth.Finish(0.8f);
}

// A knock: a panel thumped and a short rattle of loose metal.
ClipSamples SoundEffectRecipes::CrashLight() {
  ClipSynth synth(kCrashLightSeconds, false, 67);
  Ring(synth, 0, 110, 0.035, 0.8f);
  Ring(synth, 0, 230, 0.02, 0.5f);
  NoiseBurst(synth, 0, 900, 1.2f, 0.02, 1.4f);
  for (int rattle = 0; rattle < 5; ++rattle) {
    const double at = 0.02 + 0.03 * rattle + 0.01 * synth.Noise();
    NoiseBurst(synth, at, 2400 + 600 * synth.Noise(), 0.6f, 0.004, 0.5f * std::exp(-rattle * 0.5f));
    Ring(synth, at, 1700 + 500 * synth.Noise(), 0.012, 0.12f);
  }
  return synth.Finish(0.8f);
}

// A smash: a heavy boom, steel crumpling in a long crunch, and glass raining down after it.
ClipSamples SoundEffectRecipes::CrashHeavy() {
  ClipSynth synth(kCrashHeavySeconds, false, 71);
  double phase = 0;
  for (std::size_t i = 0; i < synth.Length(); ++i) {
    const double t = synth.TimeAt(i);
    phase += (55 + 60 * std::exp(-t / 0.05)) / synth.SampleRate();
    synth.Add(
        i, static_cast<float>(std::sin(2 * std::numbers::pi * phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.18)));
  }
  NoiseBurst(synth, 0, 700, 1.5f, 0.06, 2.2f);
  // The crunch: many small tearing bursts bunched at the start.
  for (int tear = 0; tear < 60; ++tear) {
    const double at = 0.35 * std::pow(0.5 + 0.5 * synth.Noise(), 2.0);
    NoiseBurst(synth, at, 1500 + 1200 * synth.Noise(), 0.5f, 0.006, 0.8f * static_cast<float>(std::exp(-at / 0.25)));
  }
  // Glass: bright, short, inharmonic rings scattered over the first second.
  for (int shard = 0; shard < 40; ++shard) {
    const double at = 0.05 + 0.9 * std::pow(0.5 + 0.5 * synth.Noise(), 1.5);
    const float loudness = 0.22f * static_cast<float>(std::exp(-at / 0.5)) * (0.6f + 0.4f * synth.Noise());
    synth.Bell(at, std::min(0.25, kCrashHeavySeconds - at), 3200 + 2200 * (0.5 + 0.5 * synth.Noise()), loudness, 0.8f);
  }
  return synth.Finish(0.9f);
}

// A police helicopter overhead: the main rotor's blades chopping the air 18 times a second, the
// tail rotor's buzz and the turbine's thin whine.
ClipSamples SoundEffectRecipes::HelicopterRotor() {
  ClipSynth synth(kHelicopterRotorSeconds, true, 73);
  constexpr int kChops = 36;  // 18 a second
  for (int chop = 0; chop < kChops; ++chop) {
    const double at = chop / 18.0;
    const float strength = 0.9f + 0.1f * synth.Noise();
    NoiseBurst(synth, at, 180, 1.2f, 0.018, 2.6f * strength);
    Ring(synth, at, 70, 0.02, 0.7f * strength);
  }
  SweptTone(
      synth, true, [](double) { return 92.0; }, {0.12f, 0.1f, 0.08f, 0.05f}, 1.0f);
  SweptTone(
      synth, true, [](double t) { return 2300 + 15 * std::sin(2 * std::numbers::pi * 0.5 * t); }, {0.025f}, 1.0f);
  ClipSynth::LowPass air;
  air.SetCutoff(3000, synth.SampleRate());
  synth.FilterInPlace(air);
  return synth.Finish(0.8f);
}

}  // namespace ravelmoor
