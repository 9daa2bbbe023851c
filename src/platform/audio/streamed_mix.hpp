#pragma once
// A long loop (the music) made as it plays instead of held whole: only its voices are kept, and
// the scale that the first pass of its mix found, and each play makes its samples a short window
// at a time as it reads them. What it reads is the held clip sample for sample, round and round
// the loop.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/mixdown.hpp"
#include "platform/audio/recipe.hpp"
#include "platform/audio/synth.hpp"

namespace engine::audio {

class StreamedMix {
 public:
  // `plan` points into `recipe`; `scale` is VoiceByVoiceMix::scale() of a first pass.
  StreamedMix(std::unique_ptr<const Recipe> recipe, MixPlan plan, float scale);
  size_t frames() const { return plan_.frames; }
  const MixPlan& plan() const { return plan_; }
  float scale() const { return scale_; }

 private:
  std::unique_ptr<const Recipe> recipe_;
  MixPlan plan_;
  float scale_;
};

// One play of a streamed clip from its start. It reads on one thread (the audio device's): a
// window costs its own frames times the voices sounding in it, about 0.2 ms for the music's (the
// first about 2 ms: it runs up the notes that ring over the loop's start from its end).
class StreamPlayhead {
 public:
  static constexpr size_t kWindowFrames = 1024;

  // `looped`: round and round; otherwise once, then silence.
  StreamPlayhead(const StreamedMix& mix, bool looped);
  // The next `n` samples.
  void Read(Sample* out, size_t n);

 private:
  void MakeWindow();

  const StreamedMix& mix_;
  bool looped_;
  WindowMixer voices_;
  std::vector<float> sum_;
  std::vector<Sample> window_;
  size_t read_ = 0;         // samples of window_ already read
  std::uint64_t next_ = 0;  // the timeline's frame where the next window starts
};

}  // namespace engine::audio
