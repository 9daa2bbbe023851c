#include "platform/particles.hpp"

#include <algorithm>
#include <cmath>

#include "platform/object.hpp"
#include "platform/random.hpp"

namespace engine {

void ParticleEmitter::Play() {
  emitting_ = true;
  burstPending_ = settings.burst > 0;
  elapsed_ = 0;
  carry_ = 0;
}

void ParticleEmitter::Stop() {
  emitting_ = false;
  burstPending_ = false;
}

void ParticleEmitter::Advance(float dt, Random& random) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.vel.y -= settings.gravity * dt;
    p.pos = p.pos + p.vel * dt;
    p.angle += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!emitting_) return;
  if (burstPending_) {
    burstPending_ = false;
    Emit(settings.burst, random);
  }
  if (settings.rate > 0) {
    carry_ += settings.rate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Emit(n, random);
  }
  elapsed_ += dt;
  if (elapsed_ + 1e-6f < settings.duration) return;
  if (settings.looping && settings.duration > 0) {
    elapsed_ -= settings.duration;
    burstPending_ = settings.burst > 0;  // every cycle starts with its burst
  } else {
    emitting_ = false;
  }
}

void ParticleEmitter::Emit(int count, Random& random) {
  const ParticleSettings& s = settings;
  Vec3 origin = gameObject().Position();
  float baseAngle = s.direction + gameObject().AngleZ();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < s.maxParticles; ++i) {
    Particle p;
    p.pos = origin.xy() +
            Vec2{random.Range(-0.5f, 0.5f) * s.emitBox.x, random.Range(-0.5f, 0.5f) * s.emitBox.y};
    float a = (baseAngle + random.Range(-0.5f, 0.5f) * s.spread) * kDegToRad;
    float v = random.Range(s.speed.x, s.speed.y);
    p.vel = {std::cos(a) * v, std::sin(a) * v};
    p.life = std::max(1e-3f, random.Range(s.lifetime.x, s.lifetime.y));
    if (s.spin != 0) {
      p.angle = random.Range(0.0f, 360.0f);
      p.spin = s.spin * (random.Value() < 0.5f ? -1.0f : 1.0f);
    }
    particles_.push_back(p);
  }
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return settings.size.x + (settings.size.y - settings.size.x) * t;
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  const Color &a = settings.colorStart, &b = settings.colorEnd;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace engine
