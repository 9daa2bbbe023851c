// Renders a sound recipe to a 16-bit mono WAV, the samples the game plays, so a recipe can be
// checked with audio tools before the game loads it.
//   render_sound RECIPE.json OUT.wav [--repeat N]
// --repeat writes a looping clip N times in a row, which puts its loop points in the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/audio/synth.hpp"
#include "platform/errors.hpp"

namespace {

void Put(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, const engine::audio::Clip& clip, int repeat) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const std::uint32_t frames = static_cast<std::uint32_t>(clip.samples.size() * repeat);
  const std::uint32_t dataBytes = frames * 2;
  out.write("RIFF", 4);
  Put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, static_cast<std::uint32_t>(clip.channels), 2);
  Put(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
  Put(out, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2), 4);
  Put(out, static_cast<std::uint32_t>(clip.channels * 2), 2);
  Put(out, 16, 2);
  out.write("data", 4);
  Put(out, dataBytes, 4);
  for (int r = 0; r < repeat; ++r)
    for (engine::audio::Sample s : clip.samples)
      Put(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(s)), 2);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 1;
  if (argc == 5 && std::strcmp(argv[3], "--repeat") == 0) repeat = std::atoi(argv[4]);
  if ((argc != 3 && argc != 5) || repeat < 1) {
    std::fprintf(stderr, "usage: render_sound RECIPE.json OUT.wav [--repeat N]\n");
    return 2;
  }
  try {
    engine::audio::Clip clip = engine::audio::LoadRecipeFile(argv[1]);
    if (!WriteWav(argv[2], clip, clip.loop ? repeat : 1)) {
      std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
      return 1;
    }
    std::printf("%s: %.3f s%s\n", argv[1], clip.Duration(), clip.loop ? ", loop" : "");
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
