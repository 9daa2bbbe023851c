#pragma once
// One sounding copy of a layer: a note of a track, or a layer or one of its repeats.
#include <cstdint>
#include <vector>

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

// The voice's samples from its onset to the end of its release.
std::vector<float> RenderVoice(const Voice& voice, int sampleRate);

}  // namespace engine::audio
