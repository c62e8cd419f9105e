#include "tools/music/ScoreRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ravelmoor {

namespace {

struct Event {
  long frame;
  bool on;
  int channel, key, velocity;
};

// Above the knee a sample is bent toward, never past, the ceiling: the few loudest drum hits of
// a track are rounded instead of the whole track being turned down for them. The ceiling stays a
// two decibels under full scale, which the compressed file's ripple needs.
constexpr float kKnee = 0.5f, kCeiling = 0.8f;

float SoftLimit(float x) {
  const float magnitude = std::abs(x);
  if (magnitude <= kKnee) return x;
  return std::copysign(kKnee + (kCeiling - kKnee) * std::tanh((magnitude - kKnee) / (kCeiling - kKnee)), x);
}

// The rendered loop's end must run on into its start as any two neighbouring frames of it do: a
// jump there, steeper than all but a thousandth of its steps, means the loop was put together
// from the wrong frames, and the build stops rather than ship a click.
void CheckJoin(const MusicTrack& track, const std::vector<float>& interleaved) {
  const long frames = track.Frames(), loopStart = track.LoopStartFrame();
  for (int channel = 0; channel < MusicTrack::kChannels; ++channel) {
    const auto at = [&](long frame) { return interleaved[static_cast<std::size_t>(2 * frame + channel)]; };
    std::vector<float> steps;
    steps.reserve(static_cast<std::size_t>(frames));
    for (long i = 1; i < frames; ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
    const auto rare = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), rare, steps.end());
    const float join = std::abs(at(loopStart) - at(frames - 1));
    if (join > *rare) {
      throw std::runtime_error(std::string(track.name) + ": the loop's end jumps by " + std::to_string(join) +
                               " into its start, steeper than the music's steps (" + std::to_string(*rare) + ")");
    }
  }
}

}  // namespace

struct ScoreRenderer::Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  bool used = false;
};

ScoreRenderer::ScoreRenderer(const std::filesystem::path& soundFont)
    : synth_(std::make_unique<Synth>()), soundFont_(soundFont) {
  // FluidSynth's own messages would interleave with the build's; its failures come back as results.
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
  synth_->settings = new_fluid_settings();
  fluid_settings_setnum(synth_->settings, "synth.sample-rate", MusicTrack::kSampleRate);
  fluid_settings_setint(synth_->settings, "synth.polyphony", 512);
  fluid_settings_setint(synth_->settings, "synth.cpu-cores", 1);  // one thread: the same mix every time
  fluid_settings_setnum(synth_->settings, "synth.gain", 0.4);
  fluid_settings_setint(synth_->settings, "synth.reverb.active", 1);
  fluid_settings_setint(synth_->settings, "synth.chorus.active", 1);
  fluid_settings_setnum(synth_->settings, "synth.reverb.room-size", 0.55);
  fluid_settings_setnum(synth_->settings, "synth.reverb.damp", 0.4);
  fluid_settings_setnum(synth_->settings, "synth.reverb.width", 0.9);
  fluid_settings_setnum(synth_->settings, "synth.reverb.level", 0.7);
  try {
    FreshSynth();
  } catch (...) {
    if (synth_->synth) delete_fluid_synth(synth_->synth);
    delete_fluid_settings(synth_->settings);
    throw;
  }
}

void ScoreRenderer::FreshSynth() {
  if (synth_->synth) delete_fluid_synth(synth_->synth);
  synth_->synth = new_fluid_synth(synth_->settings);
  const int font = synth_->synth ? fluid_synth_sfload(synth_->synth, soundFont_.c_str(), 1) : FLUID_FAILED;
  if (font == FLUID_FAILED) throw std::runtime_error("cannot load the SoundFont " + soundFont_.string());
}

ScoreRenderer::~ScoreRenderer() {
  if (synth_->synth) delete_fluid_synth(synth_->synth);
  delete_fluid_settings(synth_->settings);
}

std::vector<std::vector<float>> ScoreRenderer::Render(const Score& score, float loudness) {
  const MusicTrack& track = score.track;
  std::vector<std::vector<float>> stems;
  for (int layer = 0; layer < track.Layers(); ++layer) stems.push_back(Perform(score, layer));
  std::vector<float> whole = stems[0];
  for (std::size_t layer = 1; layer < stems.size(); ++layer) {
    for (std::size_t i = 0; i < whole.size(); ++i) whole[i] += stems[layer][i];
  }
  if (track.Loops()) CheckJoin(track, whole);

  double sum = 0;
  for (float sample : whole) sum += static_cast<double>(sample) * sample;
  const double rms = std::sqrt(sum / static_cast<double>(whole.size()));
  if (rms <= 0) throw std::runtime_error(std::string(track.name) + " rendered to silence");
  const auto gain = static_cast<float>(loudness / rms);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const float scaled = whole[i] * gain, limited = SoftLimit(scaled);
    if (stems.size() == 1) {
      stems[0][i] = limited;
      continue;
    }
    // Every stem is bent by what the limit does to the whole, so that they still sum to it.
    const float bend = scaled != 0 ? gain * limited / scaled : 0;
    for (std::vector<float>& stem : stems) stem[i] *= bend;
  }
  return stems;
}

std::vector<float> ScoreRenderer::Perform(const Score& score, int layer) {
  const MusicTrack& track = score.track;
  // A synthesizer that has played keeps its reverb's and chorus's tails: each piece starts afresh.
  if (synth_->used) FreshSynth();
  synth_->used = true;
  fluid_synth_t* synth = synth_->synth;

  const long step = track.samplesPerStep;
  const int passes = track.Loops() ? 2 : 1;
  const long renderFrames = track.LoopStartFrame() + passes * track.LoopFrames() + track.tailSteps * step;
  const int loopStart = track.introSteps, loopEnd = track.introSteps + track.loopSteps;
  std::vector<Event> events;
  for (const ScorePart& part : score.parts) {
    if (part.layer != layer) continue;
    for (const ScoreNote& note : part.notes) {
      const bool inLoop = track.Loops() && note.step >= loopStart;
      if (inLoop && note.step >= loopEnd) {
        throw std::runtime_error(std::string(track.name) + ": a note of " + part.name + " at step " +
                                 std::to_string(note.step) + " is past the loop's end");
      }
      for (int pass = 0; pass < (inLoop ? passes : 1); ++pass) {
        const long on = (note.step + pass * track.loopSteps) * step;
        events.push_back({on, true, part.channel, note.key, note.velocity});
        events.push_back({on + note.length * step, false, part.channel, note.key, 0});
      }
    }
  }
  // A note that ends where the same note starts again is let go first.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });

  for (const ScorePart& part : score.parts) {
    fluid_synth_bank_select(synth, part.channel, static_cast<unsigned>(part.bank));
    fluid_synth_program_change(synth, part.channel, part.program);
    fluid_synth_cc(synth, part.channel, 7, part.volume);
    fluid_synth_cc(synth, part.channel, 10, part.pan);
    fluid_synth_cc(synth, part.channel, 91, part.reverb);
    fluid_synth_cc(synth, part.channel, 93, part.chorus);
  }

  std::vector<float> left(static_cast<std::size_t>(renderFrames)), right(left.size());
  long done = 0;
  const auto renderTo = [&](long frame) {
    frame = std::min(frame, renderFrames);
    if (frame <= done) return;
    fluid_synth_write_float(synth, static_cast<int>(frame - done), left.data(), static_cast<int>(done), 1, right.data(),
                            static_cast<int>(done), 1);
    done = frame;
  };
  for (const Event& event : events) {
    if (event.frame >= renderFrames) break;
    renderTo(event.frame);
    if (event.on) {
      fluid_synth_noteon(synth, event.channel, event.key, event.velocity);
    } else {
      fluid_synth_noteoff(synth, event.channel, event.key);
    }
  }
  renderTo(renderFrames);

  // Frame i of the file is frame Source(i) of the rendering.
  const long introFrames = track.LoopStartFrame(), loopFrames = track.LoopFrames();
  const auto source = [&](long frame) { return frame < introFrames ? frame : frame + loopFrames * (passes - 1); };
  const long frames = track.Frames();
  std::vector<float> out(static_cast<std::size_t>(frames * 2));
  for (long i = 0; i < frames; ++i) {
    const auto from = static_cast<std::size_t>(source(i));
    out[static_cast<std::size_t>(2 * i)] = left[from];
    out[static_cast<std::size_t>(2 * i + 1)] = right[from];
  }
  if (track.Loops()) {
    // Both joins lead into the loop's start, so both cross onto what leads to it in the rendering.
    const long leadIn = introFrames + loopFrames - kJoinFrames;
    for (long joinEnd : {introFrames, introFrames + loopFrames}) {
      for (long k = 0; k < kJoinFrames; ++k) {
        const float toward = static_cast<float>(k + 1) / kJoinFrames;
        const auto at = static_cast<std::size_t>(joinEnd - kJoinFrames + k);
        const auto lead = static_cast<std::size_t>(leadIn + k);
        out[2 * at] += toward * (left[lead] - out[2 * at]);
        out[2 * at + 1] += toward * (right[lead] - out[2 * at + 1]);
      }
    }
  } else {
    // A piece played once dies away by its end instead of being cut off.
    const long fade = std::min<long>(frames, MusicTrack::kSampleRate / 4);
    for (long k = 0; k < fade; ++k) {
      const float level = static_cast<float>(fade - k) / static_cast<float>(fade);
      const auto at = static_cast<std::size_t>(frames - fade + k);
      out[2 * at] *= level;
      out[2 * at + 1] *= level;
    }
  }

  if (track.Loops()) {
    const auto start = static_cast<std::ptrdiff_t>(2 * introFrames);
    out.insert(out.end(), out.begin() + start, out.begin() + start + 2 * MusicTrack::kLoopLeadOut);
  }
  return out;
}

}  // namespace ravelmoor
