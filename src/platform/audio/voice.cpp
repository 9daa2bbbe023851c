#include "platform/audio/voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

namespace {

// Filter sweeps retune this often; finer steps are inaudible.
constexpr int kRetuneEvery = 16;
constexpr double kNyquistStep = 0.49;

}  // namespace

VoiceRenderer::VoiceRenderer(const Voice& voice, int sampleRate)
    : voice_(&voice),
      rate_(sampleRate),
      total_(voice.hold + voice.layer->env.release),
      count_(static_cast<size_t>(std::ceil(total_ * rate_))),
      sweepTime_(voice.layer->sweepTime.value_or(voice.hold)),
      baseStep_(voice.freq * voice.layer->ratio / rate_),
      // Most layers hold their pitch: their step is worked out once, not per sample.
      bends_(voice.layer->vibrato.depth != 0 || voice.layer->sweep != 0),
      osc_(voice.layer->wave, voice.layer->duty, voice.seed),
      filters_(voice.layer->filters.size()) {}

void VoiceRenderer::AddTo(float* out, size_t n) {
  Run<true>(out, n);
}

void VoiceRenderer::Skip(size_t n) {
  Run<false>(nullptr, n);
}

template <bool kHeard>
void VoiceRenderer::Run(float* out, size_t n) {
  const Voice& voice = *voice_;
  const Layer& l = *voice.layer;
  const double steadyStep = std::min(baseStep_, kNyquistStep);
  for (const size_t end = std::min(i_ + n, count_); i_ < end; ++i_) {
    const size_t i = i_;
    double t = i / rate_;
    double step = steadyStep;
    if (bends_) {
      double semis = l.vibrato.depth * std::sin(2.0 * std::numbers::pi * l.vibrato.rate * t);
      if (l.sweep != 0) semis += l.sweep * (sweepTime_ > 0 ? std::min(t / sweepTime_, 1.0) : 1.0);
      step = std::min(baseStep_ * std::exp2(semis / 12.0), kNyquistStep);
    }
    double x = osc_.Next(step);

    for (size_t k = 0; k < filters_.size(); ++k) {
      const FilterSpec& spec = l.filters[k];
      if (i == 0 || (spec.to != spec.freq && i % kRetuneEvery == 0)) {
        double hz = spec.freq * std::pow(spec.to / spec.freq, std::min(t / total_, 1.0));
        filters_[k].Set(spec.type, hz, spec.q, rate_);
      }
      x = filters_[k].Process(x);
    }
    if constexpr (kHeard) {
      double level = EnvelopeLevel(l.env, t, voice.hold) * voice.gain * l.gain;
      if (l.tremolo.depth > 0)
        level *= 1.0 - l.tremolo.depth * 0.5 *
                           (1.0 - std::cos(2.0 * std::numbers::pi * l.tremolo.rate * t));
      *out++ += static_cast<float>(x * level);
    }
  }
}

}  // namespace engine::audio
