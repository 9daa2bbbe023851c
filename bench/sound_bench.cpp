// The music made as it plays: one device buffer's window of it (1024 frames, 23 ms of sound),
// as the audio callback makes it, read round the whole loop. The slowest window is the one that
// must fit well inside a buffer's time (in a browser, beside the frame on the main thread).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/audio/streamed_mix.hpp"
#include "platform/audio/synth.hpp"
#include "platform/json_file.hpp"

namespace {

void BM_MusicStreamedWindow(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::path(FOODTRUCK_SOURCE_ASSETS) / "sounds" / "music.json";
  const engine::audio::Clip music = engine::audio::Synthesize(
      engine::ReadJsonFile(file), file.string(), nullptr, engine::audio::Keep::kStreamLongLoops);
  engine::audio::StreamPlayhead head(*music.stream, true);
  constexpr size_t kWindow = engine::audio::StreamPlayhead::kWindowFrames;
  std::vector<engine::audio::Sample> out(kWindow);
  double slowest = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    head.Read(out.data(), kWindow);
    slowest = std::max(
        slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                     .count());
    benchmark::DoNotOptimize(out.data());
  }
  // The first window is the slowest: the notes ringing on over the loop's start from its end
  // are run up to where they are heard.
  state.counters["slowest_us"] = slowest;
}
// Every window of the loop, a few times round, from the start of a play.
BENCHMARK(BM_MusicStreamedWindow)->Iterations(4 * 1411200 / 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
