// Cost of drawing one frame of the demo scene at 1280x720 with the software renderer (what
// headless screenshots use), after a second of play so that particles and the animator run.
// Repeated runs report the median.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/wiring.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/scene_loader.hpp"

namespace {

void BM_RenderShowcase1280x720(benchmark::State& state) {
  const std::filesystem::path assets = FOODTRUCK_SOURCE_ASSETS;
  engine::Registry registry;
  game::RegisterAll(registry);
  engine::SceneLoader loader(registry, assets);
  engine::World world;
  world.viewport = {1280, 720};
  game::InstallSystems(world, assets);
  world.SetSceneBuilder([&](engine::World& w, int) {
    loader.BuildFile(w, assets / "scenes" / "demo" / "showcase.json");
  });
  world.LoadSceneNow(0);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    engine::FrameRenderer frame(renderer, assets);
    frame.SetRasterScale(engine::FrameRenderer::RasterScaleFor(world.viewport));
    for (int i = 0; i < 60; ++i) world.Frame();
    frame.Draw(world);  // rasterises the collections once
    for (auto _ : state) {
      state.PauseTiming();
      world.Frame();
      state.ResumeTiming();
      frame.Draw(world);
      SDL_RenderFlush(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderShowcase1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
