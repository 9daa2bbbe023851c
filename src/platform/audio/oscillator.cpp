#include "platform/audio/oscillator.hpp"

#include <cmath>
#include <numbers>

namespace engine::audio {

std::uint64_t NoiseSource::NextBits() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

// Rounds off the jump of a saw or square edge so its harmonics do not fold back as audible
// aliasing on high notes. t is the phase, dt the phase step.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::Next(double step) {
  double t = phase_;
  double out = 0;
  switch (wave_) {
    case Wave::kSine:
      out = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Wave::kTriangle:
      out = t < 0.25 ? 4.0 * t : t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0;
      break;
    case Wave::kSaw:
      out = 2.0 * t - 1.0 - PolyBlep(t, step);
      break;
    case Wave::kSquare: {
      double fall = t + 1.0 - duty_;
      fall -= std::floor(fall);
      // Minus the mean, so narrow pulses carry no offset.
      out =
          (t < duty_ ? 1.0 : -1.0) + PolyBlep(t, step) - PolyBlep(fall, step) - (2.0 * duty_ - 1.0);
      break;
    }
    case Wave::kNoise:
      out = 2.0 * noise_.Unit() - 1.0;
      break;
  }
  phase_ += step;
  phase_ -= std::floor(phase_);
  return out;
}

}  // namespace engine::audio
