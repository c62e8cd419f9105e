#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/Color.h"
#include "platform/render/Material.h"

namespace ravelmoor {

struct Particle {
  Vector3 position;  // world units
  Vector3 velocity;  // world units per second
  float age = 0;     // seconds
  float lifetime = 1;
  std::uint32_t serial = 0;  // emitted before it since the emitter was last rewound
};

// Small blocks thrown out of a point for smoke, explosions and spray. One emission cycle lasts
// `duration` seconds: `burstCount` particles at its start and `rateOverTime` per second through
// it. Particles fly in world space within a cone around the object's up axis and run on scaled
// game time.
class ParticleEmitter : public Component {
 public:
  bool playOnAwake = true;  // plays from time 0 each time the object is activated
  bool looping = true;
  float duration = 5;       // seconds of one cycle
  float rateOverTime = 10;  // particles per second while playing; 20 for tyre smoke
  int burstCount = 0;       // at the start of every cycle; 40 for an explosion
  float startLifetime = 1;  // seconds
  float startSpeed = 2;     // world units per second
  float startSize = 0.3f;   // edge of a particle's block, world units
  float endSize = 0.6f;     // the same at the end of its life
  float spreadAngle = 25;   // half-angle of the cone, degrees; 90 throws over a half-sphere
  float gravity = 0;        // world units per second², downward; negative makes smoke rise
  Color color{1, 1, 1, 1};
  Material* material = nullptr;  // when set, its colour replaces `color` (a spray's paint)
  int maxParticles = 100;
  int randomSeed = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Starts emitting; a stopped one-shot emitter starts its cycle again. Playing a playing emitter
  // changes nothing.
  void Play();
  // Stops emitting; the particles in flight live out their lives.
  void Stop();
  // Removes every particle in flight.
  void Clear();
  // Back to time 0 with no particles, the burst due again; playing or not stays as it was.
  void Rewind();
  // Advances by `seconds`, as a frame does.
  void Simulate(float seconds);

  bool IsPlaying() const { return playing_; }
  float Time() const { return time_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  Color CurrentColor() const { return material ? material->color : color; }
  // Size of a particle at `age` seconds of a life of `lifetime` seconds.
  float SizeAt(const Particle& particle) const;

  static void Describe(TypeBuilder<ParticleEmitter>& type);

 private:
  void Emit(int count);
  float NextRandom();  // uniform in [0, 1]

  std::vector<Particle> particles_;
  float time_ = 0;
  float emissionDebt_ = 0;  // fractional particles owed by the rate
  std::uint32_t emitted_ = 0;
  bool playing_ = false;
  bool burstDue_ = true;
  std::uint32_t randomState_ = 1;
};

}  // namespace ravelmoor
