#pragma once
// Turns a recipe into the voices it plays and mixes them into one buffer.
#include <atomic>
#include <cstddef>
#include <map>
#include <vector>

#include "platform/audio/recipe.hpp"
#include "platform/audio/synth.hpp"
#include "platform/audio/voice.hpp"

namespace engine::audio {

// The mono mix, scaled to the recipe's peak, as 16-bit samples (see synth.hpp). A loop's buffer
// is exactly one period long, and whatever still sounds at its end (a release, a ringing note,
// the tail of a filter) is folded back onto its start, so the loop point is a plain continuation
// of the signal. A one-shot ends with its last release, or at its duration with a short fade
// when that cuts sound off. Empty for a mix that is silence.
// `cancel`, when given and set, ends it early with an empty buffer (checked between voices).
std::vector<Sample> Mixdown(const Recipe& recipe, const std::atomic<bool>* cancel = nullptr);

// The length of Mixdown's buffer, without rendering it.
size_t MixFrames(const Recipe& recipe);

// Mixdown a voice at a time, for a thread that draws frames between voices: the same buffer,
// sample for sample. The mix is made a window of frames at a time, twice (first for its peak,
// then for the samples), so that no float buffer of the whole clip is ever held: each sample
// sums the same voices in the same order as one window of the whole clip would. A clip that
// fits one window is made once. `recipe` must outlive it.
class VoiceByVoiceMix {
 public:
  static constexpr size_t kWindowFrames = 32768;

  explicit VoiceByVoiceMix(const Recipe& recipe, size_t windowFrames = kWindowFrames);
  // Adds the next voice into the window under way; false when the mix is done.
  bool AddNextVoice();
  // The mix, once done; empty when it is silence.
  std::vector<Sample> Take();

 private:
  struct Span {
    size_t at = 0, count = 0;  // frames: where the voice starts, how many it renders
  };
  bool Touches(const Span& v, size_t window) const;
  void AddInto(size_t voice, const std::vector<float>& samples);
  void EndWindow();

  const Recipe& recipe_;
  std::vector<Voice> voices_;
  std::vector<Span> spans_;
  size_t frames_ = 0, windowFrames_ = 0, windows_ = 0;
  bool cut_ = false;  // a one-shot's voice runs past its end
  int pass_ = 0;      // 0: finding the peak, 1: making the samples, 2: done
  size_t window_ = 0, next_ = 0;
  std::vector<float> mix_;                         // the window under way
  std::map<size_t, std::vector<float>> rendered_;  // voices that reach a later window
  float peak_ = 0;
  std::vector<Sample> out_;
};

}  // namespace engine::audio
