#include "platform/audio/synth.hpp"

#include <algorithm>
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

Clip Synthesize(const nlohmann::json& json, const std::string& sourceName,
                const std::atomic<bool>* cancel) {
  Recipe recipe = ParseRecipe(json, sourceName);
  Clip clip;
  clip.sampleRate = recipe.sampleRate;
  clip.loop = recipe.loop;
  clip.samples = Mixdown(recipe, cancel);
  clip.frames = clip.samples.size();
  if (cancel && cancel->load()) return clip;

  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  // A recipe that sounds like nothing is a mistake, not a sound.
  if (!(peak > 1e-6f)) throw LoadError(sourceName + ": renders silence");
  const float scale = static_cast<float>(recipe.peak) / peak;
  for (float& s : clip.samples) s *= scale;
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
