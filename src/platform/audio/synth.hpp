#pragma once
// Sound clips synthesised from recipe files (assets/sounds/*.json, format in the README there).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::audio {

// A sample as the audio device plays it: signed 16-bit, full scale at +-32767. The mixer plays a
// clip's own samples, so a clip is held once, in the smallest form the device takes.
using Sample = std::int16_t;
constexpr float kFullScale = 32767.0f;

class StreamedMix;

struct Clip {
  int sampleRate = 44100;
  int channels = 1;
  std::size_t frames = 0;       // the length, known before (and without) the samples
  std::vector<Sample> samples;  // interleaved; empty in a measured clip and in a streamed one
  // A long loop made as it plays (see streamed_mix.hpp) instead of held in `samples`.
  std::shared_ptr<const StreamedMix> stream;
  bool loop = false;  // meant to play looped; its end joins its start seamlessly
  double Duration() const;
  bool HasSamples() const { return !samples.empty() || stream; }
};

// How a made clip keeps its samples.
enum class Keep {
  kWhole,
  // A loop longer than kStreamedFrom is made as it plays: its 16-bit samples would be megabytes
  // (the music's 32 s are 2.8 MB), its voices are a few kB.
  kStreamLongLoops,
};
constexpr double kStreamedFrom = 5.0;  // seconds

// Renders a parsed recipe; the output peaks at the recipe's "peak" level. Throws LoadError naming
// `sourceName` and the field for a bad recipe, and for one that renders silence.
// A set `cancel` makes it return early with no samples and no complaint.
Clip Synthesize(const nlohmann::json& recipe, const std::string& sourceName,
                const std::atomic<bool>* cancel = nullptr, Keep keep = Keep::kWhole);

struct Recipe;
class VoiceByVoiceMix;

// Synthesize in slices, for a thread that must also draw frames: the same clip, made a few voices
// at a time.
class Synthesis {
 public:
  // Throws as Synthesize does for a bad recipe.
  Synthesis(const nlohmann::json& recipe, std::string sourceName, Keep keep = Keep::kWhole);
  ~Synthesis();
  // Renders voices until `seconds` have passed (at least one); true once every voice is in.
  bool Advance(double seconds);
  // The clip, once Advance said so; throws as Synthesize does for one that renders silence.
  Clip Finish();

 private:
  std::string source_;
  std::unique_ptr<Recipe> recipe_;
  bool streamed_ = false;
  std::unique_ptr<VoiceByVoiceMix> mix_;
};

// The clip a recipe renders to, without its samples: a silent run needs only its length. Throws
// as Synthesize does for a bad recipe, though it cannot tell one that renders silence.
Clip Measure(const nlohmann::json& recipe, const std::string& sourceName);

// Reads and renders one recipe file; a JSON syntax error names the file, line and column.
Clip LoadRecipeFile(const std::filesystem::path& file);

}  // namespace engine::audio
