/*
 * Simulates one emitter's particles on the CPU. Each update passes the frame time to Simulate,
 * which first emits what the burst and the rate owe, then ages, moves and removes particles,
 * including those just emitted. Randomness comes from a private state that Rewind seeds again, so
 * the same settings and the same steps replay the same effect. Awake has to run before anything
 * can be emitted, because the capacity it reserves is also the limit Emit obeys.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& type) {
  type.Field("playOnAwake", &ParticleEmitter::playOnAwake);
  type.Field("looping", &ParticleEmitter::looping);
  type.Field("duration", &ParticleEmitter::duration);
  type.Field("rateOverTime", &ParticleEmitter::rateOverTime);
  type.Field("burstCount", &ParticleEmitter::burstCount);
  type.Field("startLifetime", &ParticleEmitter::startLifetime);
  type.Field("startSpeed", &ParticleEmitter::startSpeed);
  type.Field("startSize", &ParticleEmitter::startSize);
  type.Field("endSize", &ParticleEmitter::endSize);
  type.Field("spreadAngle", &ParticleEmitter::spreadAngle);
  type.Field("gravity", &ParticleEmitter::gravity);
  type.Field("color", &ParticleEmitter::color);
  type.Field("material", &ParticleEmitter::material);
  type.Field("maxParticles", &ParticleEmitter::maxParticles);
  type.Field("randomSeed", &ParticleEmitter::randomSeed);
  type.Method("Play", &ParticleEmitter::Play);
  type.Method("Stop", &ParticleEmitter::Stop);
  type.Method("Clear", &ParticleEmitter::Clear);
  type.Method("Rewind", &ParticleEmitter::Rewind);
}

void ParticleEmitter::Awake() {
  // Room for every particle up front: emitting never allocates.
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
  Rewind();
}

void ParticleEmitter::OnEnable() {
  GetEngine().GetRender().Add(*this);
  if (playOnAwake) {
    // Each activation starts from the seed again. With playOnAwake off, the emitter keeps its
    // earlier time and waits for Play.
    Rewind();
    playing_ = true;
  }
}

void ParticleEmitter::OnDisable() {
  GetEngine().GetRender().Remove(*this);
  Clear();
  playing_ = false;
}

void ParticleEmitter::Update() { Simulate(GetClock().DeltaTime()); }

void ParticleEmitter::Play() {
  if (playing_) return;
  // A finished one-shot sits at time_ == duration, where no cycle is left to emit in, so it must
  // go back to 0. An emitter stopped midway skips this and resumes where it was, without a second
  // burst.
  if (!looping && time_ >= duration) {
    time_ = 0;
    burstDue_ = true;
  }
  playing_ = true;
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Rewind() {
  Clear();
  time_ = 0;
  emissionDebt_ = 0;
  emitted_ = 0;
  burstDue_ = true;
  // Unsigned arithmetic wraps, and the odd multiplier gives different seeds different products.
  // Seed 0 gives state 1.
  randomState_ = static_cast<std::uint32_t>(randomSeed) * 2654435761u + 1u;
  // Zero is a fixed point of xorshift: from there every number would be 0.
  if (randomState_ == 0) randomState_ = 1;
}

void ParticleEmitter::Simulate(float seconds) {
  if (seconds < 0) seconds = 0;
  if (playing_) {
    if (burstDue_) {
      Emit(burstCount);
      burstDue_ = false;
    }
    // The rate pays only for time inside the cycle. With duration 5 and time_ 4.9, a step of 0.3 s
    // at 10 per second earns about one particle, not three.
    const float cycleLeft = std::max(duration - time_, 0.0f);
    emissionDebt_ += rateOverTime * std::min(seconds, cycleLeft);
    // The slack lets ten frames of 0.1 particles make one despite rounding.
    const int owed = static_cast<int>(emissionDebt_ + 1e-4f);
    // The fraction is carried to the next step: 10 per second at 0.016 s owes 0.16 a frame, so a
    // particle appears about every sixth frame. Whole particles are deducted even when Emit has no
    // room for them.
    emissionDebt_ -= static_cast<float>(owed);
    Emit(owed);
    time_ += seconds;
    if (time_ >= duration) {
      // The duration test also keeps fmod from dividing by zero; a looping emitter of duration 0
      // gives its burst once and stops.
      if (looping && duration > 0) {
        // The overshoot is kept so cycles hold their length: 5.2 of 5 becomes 0.2. The new burst
        // goes out at the next step.
        time_ = std::fmod(time_, duration);
        burstDue_ = true;
      } else {
        time_ = duration;
        playing_ = false;
      }
    }
  }
  const Vector3 fall{0, -gravity * seconds, 0};
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& particle = particles_[i];
    particle.age += seconds;
    if (particle.age >= particle.lifetime) {
      // The last particle fills the gap, which makes removal constant-time but does not keep the
      // order. The index stays put so that the particle moved in is advanced in this step too.
      particle = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position, so the move already includes this step's gravity.
    particle.velocity += fall;
    particle.position += particle.velocity * seconds;
    ++i;
  }
}

float ParticleEmitter::SizeAt(const Particle& particle) const {
  // A life of 0 counts as finished, which avoids a division by zero. Halfway through, sizes 0.3 to
  // 0.6 give 0.45.
  const float t = particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
  return startSize + (endSize - startSize) * t;
}

void ParticleEmitter::Emit(int count) {
  const Transform& transform = GetTransform();
  const Vector3 origin = transform.Position();
  const Quaternion rotation = transform.Rotation();
  const float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
  // Stopping at the capacity means push_back cannot reallocate. Changing maxParticles after Awake
  // does not move this limit.
  for (int i = 0; i < count && particles_.size() < particles_.capacity(); ++i) {
    // A direction within the cone: uniform over the cap's area.
    const float cosTheta = 1 - NextRandom() * (1 - std::cos(spread));
    // Rounding could take the difference slightly below 0, and the square root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float around = 2 * std::numbers::pi_v<float> * NextRandom();
    const Vector3 local{sinTheta * std::cos(around), cosTheta, sinTheta * std::sin(around)};
    Particle particle;
    particle.position = origin;
    // Speed varies from 75% to 125%: a startSpeed of 2 gives 1.5 to 2.5. The rotation is applied
    // once here, so turning the object later does not bend particles in flight.
    particle.velocity = rotation * local * (startSpeed * (0.75f + 0.5f * NextRandom()));
    particle.lifetime = startLifetime * (0.8f + 0.4f * NextRandom());
    particle.serial = emitted_++;
    particles_.push_back(particle);
  }
}

float ParticleEmitter::NextRandom() {
  // xorshift32: the emitter's own stream, so effects never disturb the game's random numbers.
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 to just below 1.
  return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

}  // namespace ravelmoor
