#include "app/app.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ads/ads_test_panel.hpp"
#include "app/autoplay.hpp"
#include "app/options.hpp"
#include "app/page_api.hpp"
#include "app/path_checks.hpp"
#include "app/soak.hpp"
#include "app/window_loop.hpp"
#include "app/wiring.hpp"
#include "core/game_manager.hpp"
#include "core/next_scene.hpp"
#include "core/scenes.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/browser.hpp"
#include "platform/errors.hpp"
#include "platform/headless/script_runner.hpp"
#include "platform/log.hpp"
#include "platform/presenter.hpp"
#include "platform/render/sprite_cache.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sound/audio_system.hpp"
#include "platform/store.hpp"
#include "platform/ui/ui_system.hpp"

namespace game {

namespace {

namespace fs = std::filesystem;

fs::path FindAssets(const Options& o, const char* argv0) {
  if (o.assets) return *o.assets;
#ifdef __EMSCRIPTEN__
  (void)argv0;
  return FOODTRUCK_SOURCE_ASSETS;  // where the page's .data puts them; nothing to look for
#else
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  // Installed (PREFIX/bin/foodtruck -> PREFIX/share/foodtruck/assets), next to the binary, or
  // the source tree the binary was built from.
  for (fs::path p : {exe.parent_path().parent_path() / "share" / "foodtruck" / "assets",
                     exe.parent_path() / "assets", fs::path(FOODTRUCK_SOURCE_ASSETS)})
    if (fs::is_directory(p / "scenes", ec)) return p;
  return FOODTRUCK_SOURCE_ASSETS;
#endif
}

// The sprite cache baked when the game was built: beside the installed assets
// (PREFIX/share/foodtruck/sprite-cache) or next to the binary in its build folder.
fs::path FindShippedSprites(const fs::path& assets) {
#ifdef __EMSCRIPTEN__
  (void)assets;
  return {};  // the page ships no baked sprites
#else
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  std::vector<fs::path> places{fs::absolute(assets, ec).parent_path() / "sprite-cache"};
  if (!exe.empty()) places.push_back(exe.parent_path() / "sprite-cache");
  for (const fs::path& p : places)
    if (fs::is_directory(p, ec)) return p;
  return {};
#endif
}

fs::path DefaultPrefs() {
#ifdef __EMSCRIPTEN__
  return engine::browser::kDataDir / "prefs.json";  // on IndexedDB, kept between visits
#else
  char* dir = SDL_GetPrefPath("foodtruck", "foodtruck");
  fs::path p = dir ? fs::path(dir) / "prefs.json" : fs::path("foodtruck-prefs.json");
  SDL_free(dir);
  return p;
#endif
}

engine::Reachability ParseReachability(const std::string& s) {
  if (s == "none") return engine::Reachability::None;
  if (s == "carrier") return engine::Reachability::Carrier;
  return engine::Reachability::Wifi;
}

// Everything a world needs before its first scene: seed, keys, window size, systems, ads, and
// where its scenes come from.
void SetUpWorld(engine::World& world, const Options& o, engine::Store& store,
                engine::SceneLoader& loader, const fs::path& assets) {
  world.random.Seed(o.seed);
  world.store = &store;
  world.viewport = {o.width, o.height};
  if (o.reachability) world.reachability = ParseReachability(*o.reachability);
  engine::GlobalTrace().print = o.trace;
  engine::GlobalTrace().SetClock([&world] { return world.time(); });
  InstallSystems(world, assets, !o.headless);
  // Headless runs get no ads unless they ask, so that no input script meets one by surprise.
  world.System<engine::ads::HouseAdsNetwork>()->fill = o.ads ? *o.ads == "fill" : !o.headless;
  world.openUrl = [headless = o.headless](const std::string& url) {
    engine::GlobalTrace().Event("url", url);
    if (!headless) SDL_OpenURL(url.c_str());
  };
  // Read from the scene's file once per run.
  world.nextScene =
      [&world, &loader,
       read = std::map<int, engine::SceneNeeds>()]() mutable -> const engine::SceneNeeds& {
    int next = LikelyNextScene(world.sceneIndex(), world.store);
    auto it = read.find(next);
    if (it == read.end()) it = read.emplace(next, loader.NeedsOf(next)).first;
    return it->second;
  };
  world.SetSceneBuilder([&o, &loader](engine::World& w, int index) {
    if (o.sceneFile && index == o.scene)
      loader.BuildFile(w, *o.sceneFile);
    else
      BuildScene(loader, w, index);
  });
}

// What the window's frame loop uses. In a browser the loop outlives RunApp: handing it to the
// browser returns there by throwing through this frame, and with native wasm exceptions that runs
// the destructors of what is on it. So there these live on the heap and are never freed (the page
// lives until its tab is closed); elsewhere they go at the end of RunApp, in this reverse order.
struct Running {
  ParseResult parsed;
  std::filesystem::path assets;
  std::optional<engine::Store> store;
  engine::Registry registry;
  std::optional<engine::SceneLoader> loader;
  engine::World world;
  std::unique_ptr<engine::Presenter> presenter;
  std::optional<Autoplay> player;
  std::optional<WindowLoop> loop;
};

}  // namespace

int RunApp(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  Running& run = *new Running;
#else
  auto held = std::make_unique<Running>();
  Running& run = *held;
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult& parsed = run.parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "foodtruck: %s\n%s", parsed.error.c_str(), Usage());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("foodtruck %s\n", FOODTRUCK_VERSION);
    return 0;
  }

  if (std::string bad = CheckPaths(o); !bad.empty()) {
    std::fprintf(stderr, "foodtruck: %s\n", bad.c_str());
    return 2;
  }
  engine::SetVerbose(o.verbose);

  for (auto& [field, value] : o.set)
    if (!GameManager::Instance().SetField(field, value)) {
      std::fprintf(stderr, "foodtruck: --set %s=%s: no such game-state field, or a bad value\n%s",
                   field.c_str(), value.c_str(), Usage());
      return 2;
    }

  std::optional<engine::InputScript> script;
  if (o.input) try {
      script = engine::InputScript::Load(*o.input);
    } catch (const engine::LoadError& e) {
      std::fprintf(stderr, "foodtruck: %s\n", e.what());
      return 2;
    }

  const fs::path& assets = run.assets = FindAssets(o, argv[0]);
  // The soak keeps its keys in memory unless it is given a file: it must not touch the player's.
  engine::Store& store = o.soak && !o.prefs
                             ? run.store.emplace()
                             : run.store.emplace(o.prefs ? fs::path(*o.prefs) : DefaultPrefs());
  store.afterSave = [](const fs::path&) { engine::browser::SaveDataFolder(); };

  RegisterAll(run.registry);
  engine::SceneLoader& loader = run.loader.emplace(run.registry, assets);

  engine::World& world = run.world;
  SetUpWorld(world, o, store, loader, assets);

  // The first scene is built before the window opens, so that the window may prepare its first
  // frame while its renderer is being made. In a window the sounds are synthesised once that
  // frame is up (see WindowLoop).
  if (!o.soak) try {
      if (auto* sound = world.System<engine::AudioSystem>(); sound && !o.headless)
        sound->clips().Hold();
      world.LoadSceneNow(o.scene);
    } catch (const engine::LoadError& e) {
      std::fprintf(stderr, "foodtruck: %s\n", e.what());
      return 2;
    }

  engine::PresenterOptions po{o.width,
                              o.height,
                              assets,
                              !o.headless,
                              engine::UserCacheDir(),
                              FindShippedSprites(assets),
                              o.headless || o.soak ? nullptr : &world};
  std::unique_ptr<engine::Presenter>& presenter = run.presenter;
  if (o.headless) {
    presenter = engine::CreateOffscreenPresenter(po);
    if (!presenter) {
      std::fprintf(stderr, "foodtruck: cannot create the offscreen renderer (%s)\n",
                   SDL_GetError());
      return 1;
    }
  } else {
    std::string error;
    presenter = engine::CreateWindowPresenter(po, error);
    if (!presenter) {
      std::fprintf(stderr,
                   "foodtruck: cannot open a window (%s).\n"
                   "To run without a display, use --headless with --input, --seconds or "
                   "--frames.\n",
                   error.c_str());
      return 1;
    }
  }

  if (o.soak) {
    SoakOptions so{*o.soak, o.seed, {}, nullptr, engine::ads::StepMainLoop};
    // Every scene that the assets hold (a stand-in assets folder may have only some).
    for (const SceneInfo& s : kScenes)
      if (fs::exists(SceneFile(assets, s.index))) so.scenes.push_back(s.index);
    so.makeWorld = [&] {
      auto w = std::make_unique<engine::World>();
      SetUpWorld(*w, o, store, loader, assets);
      return w;
    };
    return RunSoak(so);
  }

  int exitCode = 0;
  try {
    if (o.adsPanel) AddAdsTestPanel(world);
    std::optional<Autoplay>& player = run.player;
    if (o.autoplay) player.emplace(world);
    if (!o.headless) {
      AttachPageApi(world);
      std::optional<long long> frameLimit = o.frames;
      if (o.seconds)
        frameLimit = static_cast<long long>(*o.seconds / engine::World::kFrameTime + 0.5);
      run.loop
          .emplace(world, *presenter,
                   WindowLoop::Settings{player ? &*player : nullptr, frameLimit, o.printFirstFrame,
                                        o.printPresents})
          .Run();
    } else if (player) {
      // A time limit, so that a player that cannot get on says where it stopped.
      double limit = o.seconds.value_or(1800);
      for (long long shot = 0;;) {
        player->BeforeFrame();
        if (player->done() || world.time() >= limit || world.quitRequested()) break;
        engine::ads::StepMainLoop(world);
        if (o.shots && world.frameCount() % 6 == 0) {
          char name[32];
          std::snprintf(name, sizeof name, "shot-%05lld.png", shot++);
          std::string err = presenter->Screenshot(world, (fs::path(*o.shots) / name).string());
          if (!err.empty()) {
            std::fprintf(stderr, "foodtruck: --shots %s: %s\n", o.shots->c_str(), err.c_str());
            return 1;
          }
        }
      }
      std::puts(player->done() ? player->Summary().c_str() : player->WhereStuck().c_str());
      exitCode = player->done() ? 0 : 3;
    } else if (script) {
      engine::ScriptRunner runner(std::move(*script), world,
                                  {[](const std::string& f) { return GameManager::Instance().GetField(f); },
                                   [&](const std::string& file) {
                                     return presenter->Screenshot(world, file);
                                   },
                                   [&](const std::string& name) -> std::optional<engine::Vec2> {
                                     auto* ui = world.System<engine::UiSystem>();
                                     return ui ? ui->ButtonCentre(world, name) : std::nullopt;
                                   }});
      while (runner.Step() && !world.quitRequested()) engine::ads::StepMainLoop(world);
      exitCode = runner.exitCode();
      if (exitCode != 0) std::fprintf(stderr, "foodtruck: %s\n", runner.message().c_str());
    } else {
      long long frames = o.frames ? *o.frames
                                  : static_cast<long long>(*o.seconds / engine::World::kFrameTime + 0.5);
      for (long long i = 0; i < frames && !world.quitRequested(); ++i)
        engine::ads::StepMainLoop(world);
    }
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "foodtruck: %s\n", e.what());
    return 2;
  }
  if (o.screenshot) {
    std::string err = presenter->Screenshot(world, *o.screenshot);
    if (!err.empty()) {
      std::fprintf(stderr, "foodtruck: --screenshot %s: %s\n", o.screenshot->c_str(), err.c_str());
      return exitCode ? exitCode : 1;
    }
  }
  return exitCode;
}

}  // namespace game
