/*
 * Plays a random particle burst and two random sounds, each found by a name built from its number.
 * A missing object or part logs a warning and the others still play.
 */
#include "interaction/praise.hpp"

#include <string>

#include "platform/audio_source.hpp"
#include "platform/log.hpp"
#include "platform/particles.hpp"

namespace game {

namespace {

template <class Part>
Part* Find(engine::World& world, const std::string& name) {
  engine::GameObject* o = world.Find(name);
  Part* part = o ? o->Get<Part>() : nullptr;
  if (!part) engine::Warn("praise: no active \"" + name + "\" with the part it plays");
  return part;
}

}  // namespace

void Praise(engine::World& world) {
  // Range leaves out its upper bound, so 14 gives at most 13. All three numbers are drawn before
  // any lookup, so a missing object does not shift the random sequence.
  int k = world.random.Range(1, 14);
  int m = world.random.Range(1, 8);
  int n = world.random.Range(1, 6);
  if (auto* p = Find<engine::ParticleEmitter>(world, "TaskP" + std::to_string(k))) p->Play();
  if (auto* a = Find<engine::AudioSource>(world, "Front" + std::to_string(m))) a->Play();
  if (auto* a = Find<engine::AudioSource>(world, "Task" + std::to_string(n))) a->Play();
}

}  // namespace game
