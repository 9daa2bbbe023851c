// The game as a player meets it, each figure beside its reference from the same run:
//  - the whole game autoplayed headless (a delivery and a drinks order), as a multiple of real
//    time (counter game_s_per_s), world set-up and scene loads included;
//  - each scene switch of a game, load to first drawn frame at 1280x720, with the scene's
//    sprites in memory, in the disk cache, or nowhere yet, next to the switch to an empty scene;
//  - one frame of the busiest scene while the built-in player plays it: the simulation, and the
//    drawing with the software renderer, against the 16.7 ms of a 60 Hz frame.
// Repeated runs report the median.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/autoplay.hpp"
#include "app/wiring.hpp"
#include "core/game_manager.hpp"
#include "core/scenes.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/scene_loader.hpp"
#include "platform/store.hpp"

namespace {

const std::filesystem::path kAssets = FOODTRUCK_SOURCE_ASSETS;
constexpr int kEmptyScene = -1;  // a scene file with one object: what a switch costs at least

const engine::Registry& GameRegistry() {
  static const engine::Registry registry = [] {
    engine::Registry r;
    game::RegisterAll(r);
    return r;
  }();
  return registry;
}

// A world set up as the game sets one up, headless, with its keys in memory.
struct Game {
  engine::SceneLoader loader{GameRegistry(), kAssets};
  engine::Store store;
  engine::World world;
  explicit Game(const std::filesystem::path& emptyScene = {}) {
    game::GameManager::ResetForTests();
    world.store = &store;
    world.viewport = {1280, 720};
    game::InstallSystems(world, kAssets);
    world.SetSceneBuilder([this, emptyScene](engine::World& w, int index) {
      if (index == kEmptyScene)
        loader.BuildFile(w, emptyScene);
      else
        game::BuildScene(loader, w, index);
    });
  }
};

// A software renderer on a 1280x720 surface, as headless screenshots draw.
struct Offscreen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<engine::FrameRenderer> frame =
      std::make_unique<engine::FrameRenderer>(renderer, kAssets);
  Offscreen() { frame->SetRasterScale(engine::FrameRenderer::RasterScaleFor({1280, 720})); }
  ~Offscreen() {
    frame.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw(const engine::World& world) {
    frame->Draw(world);
    SDL_RenderFlush(renderer);
  }
};

void BM_AutoplayWholeGame(benchmark::State& state) {
  double gameSeconds = 0;
  for (auto _ : state) {
    Game g;
    g.world.LoadSceneNow(game::SceneIndex("menu"));
    game::Autoplay player(g.world);
    while (!player.done() && g.world.time() < 1800) {
      player.BeforeFrame();
      if (!player.done()) g.world.Frame();
    }
    if (!player.done()) state.SkipWithError(player.WhereStuck().c_str());
    gameSeconds += g.world.time();
  }
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayWholeGame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From the scene a player comes from (whose sprites are all in place by then) to the scene, up to
// its first drawn frame. Arg 2, where the scene's sprites come from: 0 nothing (the first visit
// of a first start), 1 the window's sprite cache on disk (the first visit of a later start),
// 2 memory (a scene seen before in this run).
enum SpritesFrom { kNothing, kDiskCache, kMemory };

void BM_SceneSwitch(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  const int scene = static_cast<int>(state.range(1));
  const auto source = static_cast<SpritesFrom>(state.range(2));
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  const std::filesystem::path empty = tmp / "foodtruck-bench-empty-scene.json";
  if (scene == kEmptyScene)
    std::ofstream(empty) << R"({"objects": [{"name": "Main Camera", "camera": {}}]})";
  const std::filesystem::path cacheDir = tmp / "foodtruck-bench-sprite-cache";
  Game g(empty);
  std::unique_ptr<Offscreen> screen;
  auto visit = [&](int index) {
    g.world.LoadSceneNow(index);
    g.world.Frame();
    screen->Draw(g.world);
  };
  auto fresh = [&] {
    screen = std::make_unique<Offscreen>();
    if (source == kDiskCache) screen->frame->sprites().UseCache(cacheDir);
  };
  fresh();
  visit(scene);  // fills the disk cache, and memory
  screen->frame->sprites().Settle();
  for (auto _ : state) {
    state.PauseTiming();
    if (source != kMemory) fresh();
    visit(from);
    screen->frame->sprites().Settle();
    state.ResumeTiming();
    visit(scene);
  }
  static const char* kFrom[] = {"sprites from nothing", "sprites from the disk cache",
                                "sprites in memory"};
  state.SetLabel(scene == kEmptyScene ? "empty scene (reference)"
                                      : "scene " + std::to_string(from) + " to " +
                                            std::to_string(scene) + ", " + kFrom[source]);
}
// The switches of a game: menu and level selection both ways, the delivery, the kitchen, the
// pizza, back to the delivery, the drinks.
void SwitchesOfAGame(benchmark::internal::Benchmark* b) {
  using game::SceneIndex;
  constexpr int menu = SceneIndex("menu"), levels = SceneIndex("levels"),
                delivery = SceneIndex("delivery"), kitchen = SceneIndex("kitchen"),
                pizza = SceneIndex("pizza"), drinks = SceneIndex("drinks");
  b->Args({menu, kEmptyScene, kMemory});
  for (int source : {kMemory, kDiskCache, kNothing})
    for (auto [from, to] : {std::pair{levels, menu}, {menu, levels}, {levels, delivery},
                            {delivery, kitchen}, {kitchen, pizza}, {pizza, delivery},
                            {delivery, drinks}})
      b->Args({from, to, source});
}
BENCHMARK(BM_SceneSwitch)
    ->Apply(SwitchesOfAGame)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The scene with the most objects, played by the built-in player from its start; a scene that
// ends starts again.
struct BusiestScene {
  Game g;
  std::unique_ptr<game::Autoplay> player;
  int scene = 0;
  BusiestScene() {
    size_t most = 0;
    for (const game::SceneInfo& s : game::kScenes) {
      const int i = s.index;
      g.world.LoadSceneNow(i);
      if (g.world.Objects().size() > most) {
        most = g.world.Objects().size();
        scene = i;
      }
    }
    // The kitchen and the packing visit of the delivery need an order.
    game::GameManager::Instance().Randm = 2;
    Restart();
  }
  void Restart() {
    g.world.LoadSceneNow(scene);
    player = std::make_unique<game::Autoplay>(g.world);
  }
  void Frame() {
    player->BeforeFrame();
    if (player->done()) Restart();
    g.world.Frame();
  }
};

void BM_BusiestSceneSimulate(benchmark::State& state) {
  BusiestScene b;
  for (auto _ : state) b.Frame();
  state.SetLabel("scene " + std::to_string(b.scene) + ", " +
                 std::to_string(b.g.world.Objects().size()) + " objects; budget 16.7 ms");
}
BENCHMARK(BM_BusiestSceneSimulate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BusiestSceneRender(benchmark::State& state) {
  BusiestScene b;
  Offscreen screen;
  for (auto _ : state) {
    state.PauseTiming();
    b.Frame();
    state.ResumeTiming();
    screen.Draw(b.g.world);
  }
  state.SetLabel("scene " + std::to_string(b.scene) + " at 1280x720; budget 16.7 ms");
}
BENCHMARK(BM_BusiestSceneRender)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
