#pragma once
// Band-limited basic waves and seeded white noise.
#include <cstdint>

namespace engine::audio {

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };

// Small, fully specified generator: the same seed gives the same noise with every compiler and
// standard library, so a recipe always renders the same samples.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
  std::uint64_t NextBits();
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

class Oscillator {
 public:
  // `duty` is the high fraction of a square wave's cycle; the noise seed only matters for noise.
  Oscillator(Wave wave, double duty, std::uint64_t seed) : wave_(wave), duty_(duty), noise_(seed) {}
  // One sample in [-1, 1]; `step` is the frequency in cycles per sample.
  double Next(double step);

 private:
  Wave wave_;
  double duty_;
  NoiseSource noise_;
  double phase_ = 0;
};

}  // namespace engine::audio
