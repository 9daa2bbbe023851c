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

size_t FramesOf(double seconds, int sampleRate) {
  return std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * sampleRate)));
}

// A set duration, or a loop's tracks, fix the length; otherwise the last voice to end does.
bool LengthIsFixed(const Recipe& r) {
  return r.duration || r.loop;
}

// Floor of a / n for n > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t n) {
  return a >= 0 ? a / n : -((-a + n - 1) / n);
}

}  // namespace

MixPlan PlanMix(const Recipe& r) {
  double length = r.duration.value_or(r.loop ? TracksLength(r) : 0);
  MixPlan plan;
  plan.voices = CollectVoices(r, length);
  if (!LengthIsFixed(r))
    for (const Voice& v : plan.voices)
      length = std::max(length, v.onset + v.hold + v.layer->env.release);
  plan.frames = FramesOf(length, r.sampleRate);
  plan.loop = r.loop;
  plan.sampleRate = r.sampleRate;
  const double rate = r.sampleRate;
  for (const Voice& v : plan.voices)
    // As VoiceRenderer counts them.
    plan.spans.push_back({static_cast<size_t>(std::llround(v.onset * rate)),
                          static_cast<size_t>(std::ceil((v.hold + v.layer->env.release) * rate))});
  return plan;
}

size_t MixFrames(const Recipe& recipe) {
  // A fixed length needs no voices: the music has over a thousand, and is measured at its load.
  if (LengthIsFixed(recipe))
    return FramesOf(recipe.duration.value_or(TracksLength(recipe)), recipe.sampleRate);
  return PlanMix(recipe).frames;
}

void WindowMixer::Begin(std::uint64_t from, std::span<float> out) {
  from_ = static_cast<std::int64_t>(from);
  out_ = out;
  next_ = 0;
}

bool WindowMixer::AddNextVoice() {
  const std::int64_t a = from_, b = a + static_cast<std::int64_t>(out_.size());
  const auto frames = static_cast<std::int64_t>(plan_.frames);
  for (; next_ < plan_.voices.size(); ++next_) {
    const auto at = static_cast<std::int64_t>(plan_.spans[next_].at);
    const auto count = static_cast<std::int64_t>(plan_.spans[next_].count);
    if (count == 0) continue;
    // The turns round the loop whose sound overlaps the run; a one-shot has only the one.
    std::int64_t first = 0, last = 0;
    if (plan_.loop) {
      first = FloorDiv(a - at - count, frames) + 1;
      last = FloorDiv(b - 1 - at, frames);
    } else if (at >= std::min(b, frames) || at + count <= a) {
      continue;
    }
    if (first > last) continue;
    const size_t voice = next_++;
    // As the clip adds them: where the voice starts in this turn, then the tails of earlier
    // turns ringing on over it.
    for (std::int64_t turn = last; turn >= first; --turn) AddTurn(voice, turn);
    return true;
  }
  return false;
}

void WindowMixer::AddTurn(size_t voice, std::int64_t turn) {
  const std::int64_t a = from_, b = a + static_cast<std::int64_t>(out_.size());
  const std::int64_t start = static_cast<std::int64_t>(plan_.spans[voice].at) +
                             turn * static_cast<std::int64_t>(plan_.frames);
  std::int64_t end = start + static_cast<std::int64_t>(plan_.spans[voice].count);
  if (!plan_.loop) end = std::min(end, static_cast<std::int64_t>(plan_.frames));
  const std::int64_t lo = std::max(a, start), hi = std::min(b, end);
  if (lo >= hi) return;
  const auto from = static_cast<size_t>(lo - start);
  const auto key = std::make_pair(voice, turn);
  auto it = running_.find(key);
  if (it == running_.end() || it->second.done() > from)
    it = running_.insert_or_assign(key, VoiceRenderer(plan_.voices[voice], plan_.sampleRate)).first;
  VoiceRenderer& r = it->second;
  r.Skip(from - r.done());
  r.AddTo(out_.data() + (lo - a), static_cast<size_t>(hi - lo));
  if (r.done() == r.count()) running_.erase(it);
}

VoiceByVoiceMix::VoiceByVoiceMix(const Recipe& recipe, size_t windowFrames, Passes passes)
    : recipe_(recipe), plan_(PlanMix(recipe)), passes_(passes) {
  const size_t frames = plan_.frames;
  windowFrames_ = std::min(std::max<size_t>(1, windowFrames), frames);
  windows_ = (frames + windowFrames_ - 1) / windowFrames_;
  for (const MixPlan::Span& v : plan_.spans)
    if (!recipe.loop && v.count > 0 && v.at + v.count > frames) cut_ = true;
  voices_.emplace(plan_);
  BeginWindow();
}

void VoiceByVoiceMix::BeginWindow() {
  const size_t a = window_ * windowFrames_;
  mix_.assign(std::min(windowFrames_, plan_.frames - a), 0.0f);
  voices_->Begin(a, mix_);
}

bool VoiceByVoiceMix::AddNextVoice() {
  if (pass_ == 2) return false;
  if (voices_->AddNextVoice()) return true;
  EndWindow();
  return pass_ != 2;
}

void VoiceByVoiceMix::EndWindow() {
  const size_t frames = plan_.frames;
  const size_t a = window_ * windowFrames_, b = std::min(a + windowFrames_, frames);
  if (cut_) {
    const size_t fade = std::min(frames, static_cast<size_t>(kEndFade * recipe_.sampleRate));
    for (size_t j = std::max(a, frames - fade); j < b; ++j)
      mix_[j - a] *= static_cast<float>(frames - 1 - j) / fade;
  }
  if (pass_ == 0) {
    for (size_t j = 0; j < b - a; ++j) peak_ = std::max(peak_, std::abs(mix_[j]));
  }
  const bool samples = passes_ == Passes::kSamples;
  const bool quantise = samples && (pass_ == 1 || windows_ == 1);
  if (quantise && peak_ > 1e-6f) {
    if (out_.empty()) out_.assign(frames, 0);
    const float s = scale();
    for (size_t j = a; j < b; ++j) out_[j] = ToSample(mix_[j - a], s);
  }
  ++window_;
  if (window_ == windows_) {
    window_ = 0;
    // A clip of one window, or silence, is done after the first pass.
    pass_ = pass_ == 0 && samples && windows_ > 1 && peak_ > 1e-6f ? 1 : 2;
    // The next pass starts the voices again from the start.
    voices_.reset();
    if (pass_ == 1) voices_.emplace(plan_);
  }
  if (pass_ == 2) {
    mix_ = {};
    return;
  }
  BeginWindow();
}

std::vector<Sample> VoiceByVoiceMix::Take() {
  return std::move(out_);
}

float VoiceByVoiceMix::scale() const {
  return peak_ > 1e-6f ? static_cast<float>(recipe_.peak) / peak_ : 0.0f;
}

MixPlan VoiceByVoiceMix::TakePlan() {
  voices_.reset();
  return std::move(plan_);
}

}  // namespace engine::audio
