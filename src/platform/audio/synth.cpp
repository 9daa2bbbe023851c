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

// A recipe that sounds like nothing is a mistake, not a sound.
void CheckNotSilent(const Clip& clip, const std::string& sourceName) {
  if (clip.samples.empty()) throw LoadError(sourceName + ": renders silence");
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
  clip.samples = Mixdown(recipe, cancel);
  if (cancel && cancel->load()) return clip;
  CheckNotSilent(clip, sourceName);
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
  clip.samples = mix_->Take();
  CheckNotSilent(clip, source_);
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
