#pragma once
// Two-pole filter (the usual audio-cookbook low-pass, high-pass and band-pass).

namespace engine::audio {

enum class FilterType { kLowPass, kHighPass, kBandPass };

class Biquad {
 public:
  // Cutoff or centre frequency in Hz (kept inside the audible band of the sample rate); q is the
  // resonance, 0.707 for a plain roll-off. The band-pass peaks at unity gain.
  void Set(FilterType type, double freq, double q, double sampleRate);
  double Process(double x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

}  // namespace engine::audio
