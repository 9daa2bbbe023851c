#include "platform/audio/synth.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/mixdown.hpp"
#include "platform/audio/recipe.hpp"
#include "platform/errors.hpp"
#include "platform/json_file.hpp"

namespace engine::audio {

double Clip::Duration() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  return static_cast<double>(frames) / sampleRate;
}

namespace {

// The mix scaled to the recipe's peak, as 16-bit samples. Each is rounded towards zero, as the
// audio library converts float samples: a device hears what it heard of the float mix.
std::vector<Sample> ScaleToPeak(const std::vector<float>& mix, const Recipe& recipe,
                                const std::string& sourceName) {
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  // A recipe that sounds like nothing is a mistake, not a sound.
  if (!(peak > 1e-6f)) throw LoadError(sourceName + ": renders silence");
  const float scale = static_cast<float>(recipe.peak) / peak;
  std::vector<Sample> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    const float s = mix[i] * scale;
    samples[i] = s >= 1.0f    ? Sample{32767}
                 : s <= -1.0f ? Sample{-32768}
                              : static_cast<Sample>(s * kFullScale);
  }
  return samples;
}

Clip EmptyClipOf(const Recipe& recipe) {
  Clip clip;
  clip.sampleRate = recipe.sampleRate;
  clip.loop = recipe.loop;
  return clip;
}

}  // namespace

Clip Synthesize(const nlohmann::json& json, const std::string& sourceName,
                const std::atomic<bool>* cancel) {
  Recipe recipe = ParseRecipe(json, sourceName);
  Clip clip = EmptyClipOf(recipe);
  std::vector<float> mix = Mixdown(recipe, cancel);
  if (cancel && cancel->load()) return clip;
  clip.samples = ScaleToPeak(mix, recipe, sourceName);
  clip.frames = clip.samples.size();
  return clip;
}

Synthesis::Synthesis(const nlohmann::json& recipe, std::string sourceName)
    : source_(std::move(sourceName)),
      recipe_(std::make_unique<Recipe>(ParseRecipe(recipe, source_))),
      mix_(std::make_unique<VoiceByVoiceMix>(*recipe_)) {}

Synthesis::~Synthesis() = default;

bool Synthesis::Advance(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  do {
    if (!mix_->AddNextVoice()) return true;
  } while (std::chrono::duration<double>(Clock::now() - start).count() < seconds);
  return false;
}

Clip Synthesis::Finish() {
  Clip clip = EmptyClipOf(*recipe_);
  clip.samples = ScaleToPeak(mix_->Take(), *recipe_, source_);
  clip.frames = clip.samples.size();
  return clip;
}

Clip Measure(const nlohmann::json& json, const std::string& sourceName) {
  Recipe recipe = ParseRecipe(json, sourceName);
  Clip clip;
  clip.sampleRate = recipe.sampleRate;
  clip.loop = recipe.loop;
  clip.frames = MixFrames(recipe);
  return clip;
}

Clip LoadRecipeFile(const std::filesystem::path& file) {
  return Synthesize(ReadJsonFile(file), file.string());
}

}  // namespace engine::audio
