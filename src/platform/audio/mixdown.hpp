#pragma once
// Turns a recipe into the voices it plays and mixes them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/audio/recipe.hpp"
#include "platform/audio/synth.hpp"
#include "platform/audio/voice.hpp"

namespace engine::audio {

// What a recipe plays: its voices, the frames each sounds at, and the clip's length. The voices
// point into the recipe, which must outlive the plan.
struct MixPlan {
  struct Span {
    size_t at = 0, count = 0;  // frames: where the voice starts, how many it sounds
  };
  std::vector<Voice> voices;
  std::vector<Span> spans;
  size_t frames = 1;
  bool loop = false;
  int sampleRate = 44100;
};
MixPlan PlanMix(const Recipe& recipe);

// The length of the mix, without its voices.
size_t MixFrames(const Recipe& recipe);

// A mixed sample scaled to the recipe's peak, quantised towards zero as the audio library
// converts float samples.
inline Sample ToSample(float mixed, float scale) {
  const float s = mixed * scale;
  return s >= 1.0f    ? Sample{32767}
         : s <= -1.0f ? Sample{-32768}
                      : static_cast<Sample>(s * kFullScale);
}

// Sums a plan's voices over runs of frames of its timeline, a voice at a time in the voices'
// order. A loop's timeline repeats without end: each voice sounds again every time round, so
// whatever still sounds at the loop's end (a release, a ringing note, a filter's tail) goes on
// over its start, and the loop point is a plain continuation of the signal. A one-shot's timeline
// is the clip. Each voice goes on from where the last run left it: runs that follow on from each
// other cost their own frames only, whatever their length.
class WindowMixer {
 public:
  explicit WindowMixer(const MixPlan& plan) : plan_(plan) {}
  // Starts the run of out.size() frames from frame `from` of the timeline, summed into `out`.
  void Begin(std::uint64_t from, std::span<float> out);
  // Adds the next voice that sounds in the run; false once they all are in.
  bool AddNextVoice();

 private:
  void AddTurn(size_t voice, std::int64_t turn);

  const MixPlan& plan_;
  std::int64_t from_ = 0;
  std::span<float> out_;
  size_t next_ = 0;
  // The voices under way, by voice and turn round the loop (0 for a one-shot).
  std::map<std::pair<size_t, std::int64_t>, VoiceRenderer> running_;
};

// A recipe's mix as 16-bit samples, a voice at a time, for a thread that draws frames between
// voices. A loop's buffer is exactly one period long (its timeline's first turn, see WindowMixer).
// A one-shot ends with its last release, or at its duration with a short fade when that cuts
// sound off. Empty for a mix that is silence.
// The mix is made a window of frames at a time, twice (first for its peak, then for the samples),
// so that no float buffer of the whole clip is ever held; each sample sums the same voices in
// the same order whatever the windows. A clip that fits one window is made once. `recipe` must
// outlive it.
class VoiceByVoiceMix {
 public:
  static constexpr size_t kWindowFrames = 32768;
  enum class Passes {
    kSamples,   // both
    kPeakOnly,  // the first: for a clip made as it plays (see streamed_mix.hpp)
  };

  explicit VoiceByVoiceMix(const Recipe& recipe, size_t windowFrames = kWindowFrames,
                           Passes passes = Passes::kSamples);
  // Adds the next voice into the window under way; false when the mix is done.
  bool AddNextVoice();
  // The mix, once done; empty when it is silence or only its peak was asked for.
  std::vector<Sample> Take();
  // What the mix is multiplied by to reach the recipe's peak, once done; 0 for silence.
  float scale() const;
  // Once done: the voices, for whatever plays the mix later.
  MixPlan TakePlan();

 private:
  void BeginWindow();
  void EndWindow();

  const Recipe& recipe_;
  MixPlan plan_;
  size_t windowFrames_ = 0, windows_ = 0;
  bool cut_ = false;  // a one-shot's voice runs past its end
  Passes passes_;
  int pass_ = 0;  // 0: finding the peak, 1: making the samples, 2: done
  size_t window_ = 0;
  std::vector<float> mix_;  // the window under way
  std::optional<WindowMixer> voices_;
  float peak_ = 0;
  std::vector<Sample> out_;
};

}  // namespace engine::audio
