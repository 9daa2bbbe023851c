#include "platform/audio/synth.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/mixdown.hpp"
#include "platform/audio/recipe.hpp"
#include "platform/audio/streamed_mix.hpp"
#include "platform/errors.hpp"
#include "platform/json_file.hpp"

namespace engine::audio {

double Clip::Duration() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  return static_cast<double>(frames) / sampleRate;
}

namespace {

// A recipe that sounds like nothing is a mistake, not a sound.
void CheckNotSilent(bool silent, const std::string& sourceName) {
  if (silent) throw LoadError(sourceName + ": renders silence");
}

Clip EmptyClipOf(const Recipe& recipe) {
  Clip clip;
  clip.sampleRate = recipe.sampleRate;
  clip.loop = recipe.loop;
  return clip;
}

}  // namespace

Clip Synthesize(const nlohmann::json& json, const std::string& sourceName,
                const std::atomic<bool>* cancel, Keep keep) {
  Synthesis made(json, sourceName, keep);
  while (!made.Advance(0))
    if (cancel && cancel->load(std::memory_order_relaxed)) return {};
  return made.Finish();
}

Synthesis::Synthesis(const nlohmann::json& recipe, std::string sourceName, Keep keep)
    : source_(std::move(sourceName)),
      recipe_(std::make_unique<Recipe>(ParseRecipe(recipe, source_))) {
  streamed_ = keep == Keep::kStreamLongLoops && recipe_->loop &&
              MixFrames(*recipe_) > kStreamedFrom * recipe_->sampleRate;
  mix_ = std::make_unique<VoiceByVoiceMix>(
      *recipe_, VoiceByVoiceMix::kWindowFrames,
      streamed_ ? VoiceByVoiceMix::Passes::kPeakOnly : VoiceByVoiceMix::Passes::kSamples);
}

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
  if (streamed_) {
    const float scale = mix_->scale();
    CheckNotSilent(scale == 0, source_);
    MixPlan plan = mix_->TakePlan();
    clip.frames = plan.frames;
    clip.stream = std::make_shared<StreamedMix>(std::move(recipe_), std::move(plan), scale);
    return clip;
  }
  clip.samples = mix_->Take();
  CheckNotSilent(clip.samples.empty(), source_);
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
