/*
 * Turns a cutoff and a resonance into normalised coefficients, then filters one sample per call;
 * the two state values carry over between samples and are left alone by Set, so a sweep can retune
 * a sounding voice.
 */
#include "platform/audio/biquad.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

void Biquad::Set(FilterType type, double freq, double q, double sampleRate) {
  // The upper limit keeps w below pi, where its sine is positive: 30000 Hz at 44100 becomes 19845.
  double f = std::clamp(freq, 10.0, 0.45 * sampleRate);
  double w = 2.0 * std::numbers::pi * f / sampleRate;
  double cosw = std::cos(w);
  double alpha = std::sin(w) / (2.0 * q);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case FilterType::kLowPass:
      b0 = b2 = (1.0 - cosw) / 2.0;
      b1 = 1.0 - cosw;
      break;
    case FilterType::kHighPass:
      b0 = b2 = (1.0 + cosw) / 2.0;
      b1 = -(1.0 + cosw);
      break;
    case FilterType::kBandPass:
      b0 = alpha;
      b2 = -alpha;
      break;
  }
  double a0 = 1.0 + alpha;
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cosw / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Biquad::Process(double x) {
  // Transposed direct form II: well-behaved when the coefficients change during a sweep.
  double y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

}  // namespace engine::audio
