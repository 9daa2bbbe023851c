#pragma once
// Turns a recipe into the voices it plays and mixes them into one buffer.
#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/audio/recipe.hpp"

namespace engine::audio {

// Unscaled mono mix. A loop's buffer is exactly one period long, and whatever still sounds at its
// end (a release, a ringing note, the tail of a filter) is folded back onto its start, so the
// loop point is a plain continuation of the signal. A one-shot ends with its last release, or at
// its duration with a short fade when that cuts sound off.
// `cancel`, when given and set, ends it early with an empty buffer (checked between voices).
std::vector<float> Mixdown(const Recipe& recipe, const std::atomic<bool>* cancel = nullptr);

// The length of Mixdown's buffer, without rendering it.
size_t MixFrames(const Recipe& recipe);

}  // namespace engine::audio
