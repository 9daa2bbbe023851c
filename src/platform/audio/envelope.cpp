/*
 * Computes a voice's level from the time alone, keeping no state: attack, decay and sustain until
 * the hold time, then a release.
 */
#include "platform/audio/envelope.hpp"

#include <algorithm>

namespace engine::audio {

namespace {

// Falls from 1 at u = 0 to 0 at u = 1.
double Fall(const Envelope& env, double u) {
  double rest = 1.0 - std::clamp(u, 0.0, 1.0);
  return env.linear ? rest : rest * rest * rest;
}

double HeldLevel(const Envelope& env, double t) {
  if (t < env.attack) return t / env.attack;
  t -= env.attack;
  if (t < env.decay) return env.sustain + (1.0 - env.sustain) * Fall(env, t / env.decay);
  return env.sustain;
}

}  // namespace

double EnvelopeLevel(const Envelope& env, double t, double hold) {
  if (t < 0) return 0.0;
  if (t < hold) return HeldLevel(env, t);
  if (env.release <= 0) return 0.0;
  // Released 2 ms into a 5 ms attack, the fall starts at 0.4, without a jump.
  return HeldLevel(env, hold) * Fall(env, (t - hold) / env.release);
}

}  // namespace engine::audio
