#include "platform/audio/streamed_mix.hpp"

#include <algorithm>

namespace engine::audio {

StreamedMix::StreamedMix(std::unique_ptr<const Recipe> recipe, MixPlan plan, float scale)
    : recipe_(std::move(recipe)), plan_(std::move(plan)), scale_(scale) {}

StreamPlayhead::StreamPlayhead(const StreamedMix& mix, bool looped)
    : mix_(mix), looped_(looped), voices_(mix.plan()) {
  sum_.reserve(kWindowFrames);
  window_.reserve(kWindowFrames);
}

void StreamPlayhead::Read(Sample* out, size_t n) {
  while (n > 0) {
    if (read_ == window_.size()) MakeWindow();
    const size_t take = std::min(n, window_.size() - read_);
    std::copy_n(window_.data() + read_, take, out);
    read_ += take;
    out += take;
    n -= take;
  }
}

void StreamPlayhead::MakeWindow() {
  read_ = 0;
  if (!looped_ && next_ >= mix_.frames()) {
    window_.assign(kWindowFrames, 0);
    return;
  }
  const size_t frames =
      looped_ ? kWindowFrames : std::min<size_t>(kWindowFrames, mix_.frames() - next_);
  sum_.assign(frames, 0.0f);
  voices_.Begin(next_, sum_);
  while (voices_.AddNextVoice()) {
  }
  window_.resize(frames);
  for (size_t i = 0; i < frames; ++i) window_[i] = ToSample(sum_[i], mix_.scale());
  next_ += frames;
}

}  // namespace engine::audio
