#pragma once
// One sounding copy of a layer: a note of a track, or a layer or one of its repeats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/biquad.hpp"
#include "platform/audio/oscillator.hpp"
#include "platform/audio/recipe.hpp"

namespace engine::audio {

struct Voice {
  const Layer* layer = nullptr;
  double onset = 0;  // seconds into the clip
  double freq = 0;   // Hz, before the layer's ratio, sweep and vibrato
  double hold = 0;   // seconds until the release starts
  double gain = 1;
  std::uint64_t seed = 0;
};

// A voice's samples from its onset to the end of its release, a run at a time: each run goes on
// from where the last one left the wave and its filters, so the samples are the same however
// they are split.
class VoiceRenderer {
 public:
  VoiceRenderer(const Voice& voice, int sampleRate);
  // How many samples the voice has, and how many are behind.
  size_t count() const { return count_; }
  size_t done() const { return i_; }
  // Adds the next `n` samples (at most count() - done()) onto `out`.
  void AddTo(float* out, size_t n);
  // Goes past the next `n` samples unheard (the wave and its filters run on).
  void Skip(size_t n);

 private:
  template <bool kHeard>
  void Run(float* out, size_t n);

  const Voice* voice_;
  double rate_;
  double total_;
  size_t count_;
  double sweepTime_;
  double baseStep_;
  bool bends_;
  Oscillator osc_;
  std::vector<Biquad> filters_;
  size_t i_ = 0;
};

}  // namespace engine::audio
