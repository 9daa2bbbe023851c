#include "platform/audio/voice.hpp"

#include <cmath>
#include <numbers>

namespace engine::audio {

namespace {

// Filter sweeps retune this often; finer steps are inaudible.
constexpr int kRetuneEvery = 16;

}  // namespace

std::vector<float> RenderVoice(const Voice& voice, int sampleRate) {
  const Layer& l = *voice.layer;
  const double rate = sampleRate;
  const double total = voice.hold + l.env.release;
  const size_t count = static_cast<size_t>(std::ceil(total * rate));
  const double sweepTime = l.sweepTime.value_or(voice.hold);
  const double nyquistStep = 0.49;

  Oscillator osc(l.wave, l.duty, voice.seed);
  std::vector<Biquad> filters(l.filters.size());
  std::vector<float> out(count);
  const double baseStep = voice.freq * l.ratio / rate;
  // Most layers hold their pitch: their step is worked out once, not per sample.
  const bool bends = l.vibrato.depth != 0 || l.sweep != 0;
  const double steadyStep = std::min(baseStep, nyquistStep);
  for (size_t i = 0; i < count; ++i) {
    double t = i / rate;
    double step = steadyStep;
    if (bends) {
      double semis = l.vibrato.depth * std::sin(2.0 * std::numbers::pi * l.vibrato.rate * t);
      if (l.sweep != 0) semis += l.sweep * (sweepTime > 0 ? std::min(t / sweepTime, 1.0) : 1.0);
      step = std::min(baseStep * std::exp2(semis / 12.0), nyquistStep);
    }
    double x = osc.Next(step);

    for (size_t k = 0; k < filters.size(); ++k) {
      const FilterSpec& spec = l.filters[k];
      if (i == 0 || (spec.to != spec.freq && i % kRetuneEvery == 0)) {
        double hz = spec.freq * std::pow(spec.to / spec.freq, std::min(t / total, 1.0));
        filters[k].Set(spec.type, hz, spec.q, rate);
      }
      x = filters[k].Process(x);
    }

    double level = EnvelopeLevel(l.env, t, voice.hold) * voice.gain * l.gain;
    if (l.tremolo.depth > 0)
      level *= 1.0 - l.tremolo.depth * 0.5 *
                         (1.0 - std::cos(2.0 * std::numbers::pi * l.tremolo.rate * t));
    out[i] = static_cast<float>(x * level);
  }
  return out;
}

}  // namespace engine::audio
