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

VoiceByVoiceMix::VoiceByVoiceMix(const Recipe& recipe) : recipe_(recipe) {
  MixPlan plan = PlanMix(recipe);
  voices_ = std::move(plan.voices);
  mix_.assign(plan.frames, 0.0f);
}

bool VoiceByVoiceMix::AddNextVoice() {
  if (next_ == voices_.size()) return false;
  const Voice& v = voices_[next_++];
  const size_t size = mix_.size();
  std::vector<float> samples = RenderVoice(v, recipe_.sampleRate);
  size_t at = static_cast<size_t>(std::llround(v.onset * recipe_.sampleRate));
  for (size_t i = 0; i < samples.size(); ++i, ++at) {
    if (recipe_.loop) {
      mix_[at % size] += samples[i];
    } else if (at < size) {
      mix_[at] += samples[i];
    } else {
      cut_ = true;
      break;
    }
  }
  return true;
}

std::vector<float> VoiceByVoiceMix::Take() {
  if (cut_) {
    const size_t size = mix_.size();
    size_t fade = std::min(size, static_cast<size_t>(kEndFade * recipe_.sampleRate));
    for (size_t i = 0; i < fade; ++i) mix_[size - 1 - i] *= static_cast<float>(i) / fade;
    cut_ = false;
  }
  return std::move(mix_);
}

std::vector<float> Mixdown(const Recipe& r, const std::atomic<bool>* cancel) {
  VoiceByVoiceMix mix(r);
  do {
    if (cancel && cancel->load(std::memory_order_relaxed)) return {};
  } while (mix.AddNextVoice());
  return mix.Take();
}

}  // namespace engine::audio
