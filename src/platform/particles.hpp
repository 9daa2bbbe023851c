#pragma once
// A particle emitter: bursts and continuous emission, simulated in frame time and seeded by the
// world's random numbers, so a run replays the same particles. The renderer draws `particles()`.
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

class Random;

struct ParticleSettings {
  std::string collection, sprite;  // what each particle shows
  float duration = 1;              // seconds of emission per play
  bool looping = false;
  int burst = 0;                   // particles emitted at once when played
  float rate = 0;                  // particles per second while emitting
  Vec2 lifetime{0.6f, 1.0f};       // min, max seconds
  Vec2 speed{1, 2};                // min, max units per second
  float direction = 90;            // degrees, 0 = right, 90 = up
  float spread = 360;              // degrees around the direction
  float gravity = 0;               // units per second squared, downwards
  Vec2 size{0.2f, 0.2f};           // world units at birth, at death
  Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
  float spin = 0;                  // degrees per second, random sign
  Vec2 emitBox;                    // particles are born anywhere in this box around the object
  int sortingOrder = 60;
  int maxParticles = 200;
};

struct Particle {
  Vec2 pos, vel;
  float age = 0, life = 1, angle = 0, spin = 0;
};

class ParticleEmitter : public Component {
 public:
  ParticleSettings settings;
  bool playOnAwake = false;

  void Play();  // restarts emission (and a burst) from now
  void Stop();  // stops emitting; live particles fade out on their own
  // Playing while emitting or while particles are alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }

  void Advance(float dt, Random& random);
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

 private:
  void Emit(int count, Random& random);
  std::vector<Particle> particles_;
  bool emitting_ = false, burstPending_ = false;
  float elapsed_ = 0, carry_ = 0;
};

}  // namespace engine
