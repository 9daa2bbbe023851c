#pragma once
// Sound clips synthesised from recipe files (assets/sounds/*.json, format in the README there).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::audio {

struct Clip {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, within [-1, 1]
  bool loop = false;           // meant to play looped; its end joins its start seamlessly
  double Duration() const;
};

// Renders a parsed recipe; the output peaks at the recipe's "peak" level. Throws LoadError naming
// `sourceName` and the field for a bad recipe, and for one that renders silence.
Clip Synthesize(const nlohmann::json& recipe, const std::string& sourceName);

// Reads and renders one recipe file; a JSON syntax error names the file, line and column.
Clip LoadRecipeFile(const std::filesystem::path& file);

}  // namespace engine::audio
