#include "platform/audio/mixdown.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/voice.hpp"

namespace engine::audio {

namespace {

constexpr double kEndFade = 0.005;

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
  NoiseSource n(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull));
  return n.NextBits();
}

// Adds the voice for `layer` and, when it repeats, its copies. `seed` identifies the layer so that
// adding a layer elsewhere does not change this one's noise.
void AddVoices(const Layer& layer, double onset, double freq, double hold, double gain, int copies,
               std::uint64_t seed, std::vector<Voice>& out) {
  NoiseSource chance(seed);
  for (int k = 0; k < copies; ++k) {
    Voice v{&layer, onset + layer.start, layer.freq.value_or(freq), hold, gain, MixSeed(seed, k)};
    if (k > 0 || layer.repeat.every > 0) {
      const Repeat& r = layer.repeat;
      v.onset += r.every * (k + r.jitter * chance.Unit());
      v.freq *= std::exp2(r.pitch * (2.0 * chance.Unit() - 1.0) / 12.0);
      v.gain *= 1.0 - r.gain * chance.Unit();
    }
    out.push_back(v);
  }
}

double TracksLength(const Recipe& r) {
  if (r.tracks.empty()) return 0;  // no tempo without tracks
  double beats = 0;
  for (const Track& t : r.tracks) beats = std::max(beats, t.repeat * t.line.beats);
  return beats * 60.0 / r.tempo;
}

std::vector<Voice> CollectVoices(const Recipe& r, double clipLength) {
  std::vector<Voice> voices;
  for (size_t i = 0; i < r.layers.size(); ++i) {
    const Layer& l = r.layers[i];
    bool repeats = l.repeat.every > 0;
    int copies =
        !repeats ? 1
        : l.repeat.count
            ? *l.repeat.count
            : std::max(
                  1, static_cast<int>(std::floor((clipLength - l.start) / l.repeat.every + 1e-9)));
    // Without a length a layer fills the clip: all the way round a loop (the release folds onto
    // the start), or up to a one-shot's duration. Copies, and layers of a clip without a duration,
    // are hits that release as soon as they have decayed.
    bool fills = !repeats && (r.duration || r.loop);
    double fill = clipLength - l.start - (r.loop ? 0 : l.env.release);
    double hold = l.length.value_or(fills ? std::max(0.0, fill) : l.env.attack + l.env.decay);
    AddVoices(l, 0, 0, hold, 1, copies, MixSeed(r.seed, i), voices);
  }
  const double beat = r.tracks.empty() ? 0 : 60.0 / r.tempo;
  for (size_t ti = 0; ti < r.tracks.size(); ++ti) {
    const Track& t = r.tracks[ti];
    std::uint64_t trackSeed = MixSeed(r.seed, 1000 + ti);
    std::uint64_t n = 0;
    for (int rep = 0; rep < t.repeat; ++rep) {
      for (const SequencedNote& note : t.line.notes) {
        double onset = (rep * t.line.beats + note.beat) * beat;
        double held = note.beats * beat * t.gate;
        for (size_t m = 0; m < note.frequencies.size(); ++m)
          for (const Layer& l : t.instrument)
            AddVoices(l, onset + m * t.strum, note.frequencies[m], l.length.value_or(held), t.gain,
                      l.repeat.count.value_or(1), MixSeed(trackSeed, n++), voices);
      }
    }
  }
  return voices;
}

// The voices and the clip's length in frames, which needs no rendering.
struct MixPlan {
  std::vector<Voice> voices;
  size_t frames = 1;
};

size_t FramesOf(double seconds, int sampleRate) {
  return std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * sampleRate)));
}

// A set duration, or a loop's tracks, fix the length; otherwise the last voice to end does.
bool LengthIsFixed(const Recipe& r) {
  return r.duration || r.loop;
}

MixPlan PlanMix(const Recipe& r) {
  double length = r.duration.value_or(r.loop ? TracksLength(r) : 0);
  MixPlan plan{CollectVoices(r, length)};
  if (!LengthIsFixed(r))
    for (const Voice& v : plan.voices)
      length = std::max(length, v.onset + v.hold + v.layer->env.release);
  plan.frames = FramesOf(length, r.sampleRate);
  return plan;
}

}  // namespace

size_t MixFrames(const Recipe& recipe) {
  // A fixed length needs no voices: the music has over a thousand, and is measured at its load.
  if (LengthIsFixed(recipe))
    return FramesOf(recipe.duration.value_or(TracksLength(recipe)), recipe.sampleRate);
  return PlanMix(recipe).frames;
}

VoiceByVoiceMix::VoiceByVoiceMix(const Recipe& recipe, size_t windowFrames) : recipe_(recipe) {
  MixPlan plan = PlanMix(recipe);
  voices_ = std::move(plan.voices);
  frames_ = plan.frames;
  windowFrames_ = std::min(std::max<size_t>(1, windowFrames), frames_);
  windows_ = (frames_ + windowFrames_ - 1) / windowFrames_;
  const double rate = recipe.sampleRate;
  for (const Voice& v : voices_) {
    // As RenderVoice and the whole-clip mix count them.
    Span span{static_cast<size_t>(std::llround(v.onset * rate)),
              static_cast<size_t>(std::ceil((v.hold + v.layer->env.release) * rate))};
    if (!recipe.loop && span.count > 0 && span.at + span.count > frames_) cut_ = true;
    spans_.push_back(span);
  }
  mix_.assign(std::min(windowFrames_, frames_), 0.0f);
}

namespace {

bool Overlaps(size_t a0, size_t a1, size_t b0, size_t b1) {
  return a0 < b1 && b0 < a1;
}

}  // namespace

bool VoiceByVoiceMix::Touches(const Span& v, size_t window) const {
  const size_t a = window * windowFrames_, b = std::min(a + windowFrames_, frames_);
  if (v.count == 0) return false;
  if (!recipe_.loop) return Overlaps(v.at, std::min(v.at + v.count, frames_), a, b);
  if (v.count >= frames_) return true;
  const size_t start = v.at % frames_, end = start + v.count;
  return Overlaps(start, std::min(end, frames_), a, b) ||
         (end > frames_ && Overlaps(0, end - frames_, a, b));
}

void VoiceByVoiceMix::AddInto(size_t voice, const std::vector<float>& samples) {
  const Span& v = spans_[voice];
  const size_t a = window_ * windowFrames_, b = std::min(a + windowFrames_, frames_);
  if (!recipe_.loop) {
    const size_t end = std::min({v.at + v.count, frames_, b});
    for (size_t q = std::max(v.at, a); q < end; ++q) mix_[q - a] += samples[q - v.at];
    return;
  }
  // Each turn round the loop that passes this window, in the order the voice sounds.
  for (size_t k = v.at / frames_; k <= (v.at + v.count - 1) / frames_; ++k) {
    const size_t lo = std::max(v.at, a + k * frames_);
    const size_t hi = std::min(v.at + v.count, b + k * frames_);
    for (size_t q = lo; q < hi; ++q) mix_[q - k * frames_ - a] += samples[q - v.at];
  }
}

bool VoiceByVoiceMix::AddNextVoice() {
  if (pass_ == 2) return false;
  while (next_ < voices_.size() && !Touches(spans_[next_], window_)) ++next_;
  if (next_ == voices_.size()) {
    EndWindow();
    return pass_ != 2;
  }
  const size_t voice = next_++;
  auto kept = rendered_.find(voice);
  std::vector<float> samples = kept != rendered_.end()
                                   ? std::move(kept->second)
                                   : RenderVoice(voices_[voice], recipe_.sampleRate);
  AddInto(voice, samples);
  // A voice heard in a later window of this pass is kept for it rather than rendered again.
  bool later = false;
  for (size_t w = window_ + 1; w < windows_ && !later; ++w) later = Touches(spans_[voice], w);
  if (later)
    rendered_[voice] = std::move(samples);
  else if (kept != rendered_.end())
    rendered_.erase(kept);
  return true;
}

void VoiceByVoiceMix::EndWindow() {
  const size_t a = window_ * windowFrames_, b = std::min(a + windowFrames_, frames_);
  if (cut_) {
    const size_t fade = std::min(frames_, static_cast<size_t>(kEndFade * recipe_.sampleRate));
    for (size_t j = std::max(a, frames_ - fade); j < b; ++j)
      mix_[j - a] *= static_cast<float>(frames_ - 1 - j) / fade;
  }
  if (pass_ == 0) {
    for (size_t j = 0; j < b - a; ++j) peak_ = std::max(peak_, std::abs(mix_[j]));
  }
  const bool quantise = pass_ == 1 || windows_ == 1;
  if (quantise && peak_ > 1e-6f) {
    if (out_.empty()) out_.assign(frames_, 0);
    const float scale = static_cast<float>(recipe_.peak) / peak_;
    for (size_t j = a; j < b; ++j) {
      const float s = mix_[j - a] * scale;
      // Towards zero, as the audio library converts float samples.
      out_[j] = s >= 1.0f    ? Sample{32767}
                : s <= -1.0f ? Sample{-32768}
                             : static_cast<Sample>(s * kFullScale);
    }
  }
  ++window_;
  next_ = 0;
  if (window_ == windows_) {
    rendered_.clear();
    window_ = 0;
    // A clip of one window, or silence, is done after the first pass.
    pass_ = pass_ == 0 && windows_ > 1 && peak_ > 1e-6f ? 1 : 2;
  }
  if (pass_ == 2) {
    mix_ = {};
    return;
  }
  const size_t next = window_ * windowFrames_;
  mix_.assign(std::min(windowFrames_, frames_ - next), 0.0f);
}

std::vector<Sample> VoiceByVoiceMix::Take() {
  return std::move(out_);
}

std::vector<Sample> Mixdown(const Recipe& r, const std::atomic<bool>* cancel) {
  VoiceByVoiceMix mix(r);
  do {
    if (cancel && cancel->load(std::memory_order_relaxed)) return {};
  } while (mix.AddNextVoice());
  return mix.Take();
}

}  // namespace engine::audio
