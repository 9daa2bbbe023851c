#include "platform/render/particle_system.hpp"

#include <limits>

#include "platform/particles.hpp"

namespace engine {

// Seeded from a copy of the run's generator: the game's own draws stay exactly as they would be
// without particles.
ParticleSystem::ParticleSystem(World& world) {
  Random probe = world.random;
  random_.Seed(static_cast<std::uint64_t>(probe.Range(0, std::numeric_limits<int>::max())));
}

void ParticleSystem::Advance(World& world, float dt) {
  for (ParticleEmitter* e : world.Each<ParticleEmitter>()) {
    GameObject* o = &e->gameObject();
    if (!o->ActiveInHierarchy()) continue;
    if (awake_.insert(o->id()).second && e->playOnAwake && !e->isPlaying()) e->Play();
    e->Advance(dt, random_);
  }
}

}  // namespace engine
