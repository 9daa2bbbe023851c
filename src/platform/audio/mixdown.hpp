#pragma once
// Turns a recipe into the voices it plays and mixes them into one buffer.
#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/audio/recipe.hpp"
#include "platform/audio/voice.hpp"

namespace engine::audio {

// Unscaled mono mix. A loop's buffer is exactly one period long, and whatever still sounds at its
// end (a release, a ringing note, the tail of a filter) is folded back onto its start, so the
// loop point is a plain continuation of the signal. A one-shot ends with its last release, or at
// its duration with a short fade when that cuts sound off.
// `cancel`, when given and set, ends it early with an empty buffer (checked between voices).
std::vector<float> Mixdown(const Recipe& recipe, const std::atomic<bool>* cancel = nullptr);

// The length of Mixdown's buffer, without rendering it.
size_t MixFrames(const Recipe& recipe);

// Mixdown a voice at a time, for a thread that draws frames between voices: the same buffer,
// sample for sample. `recipe` must outlive it.
class VoiceByVoiceMix {
 public:
  explicit VoiceByVoiceMix(const Recipe& recipe);
  // Renders the next voice into the mix; false when every voice is in.
  bool AddNextVoice();
  // The mix, once every voice is in.
  std::vector<float> Take();

 private:
  const Recipe& recipe_;
  std::vector<Voice> voices_;
  size_t next_ = 0;
  std::vector<float> mix_;
  bool cut_ = false;  // a one-shot's voice ran past its end
};

}  // namespace engine::audio
