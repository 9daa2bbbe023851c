/*
 * Runs scene files in a headless world for the tests, in two ways. A SceneHarness keeps one world
 * for a whole test: its constructor fills the game state, installs the systems and hands the world
 * a scene builder, and then the test loads a scene and drives it by script or by frames while a
 * listener collects the trace. LoadErrorOf instead writes JSON to a scratch file, builds it in a
 * world of its own and returns the load error's text. Both reset the one process-wide game state,
 * so calling LoadErrorOf beside a live harness clears the harness's fields too.
 */
#include "scene_harness.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/wiring.hpp"
#include "core/game_manager.hpp"
#include "platform/headless/script_runner.hpp"
#include "platform/json_file.hpp"
#include "platform/log.hpp"
#include "platform/ui/ui_system.hpp"

namespace testing_support {

SceneHarness::SceneHarness(std::vector<std::pair<std::string, std::string>> set,
                           unsigned long long seed) {
  // The reset comes before the fields are set, since the other order would wipe them. A field the
  // game state refuses aborts the process, so a misspelt name cannot pass as a test of the default
  // state.
  game::GameManager::ResetForTests();
  for (auto& [field, value] : set)
    if (!game::GameManager::Instance().SetField(field, value)) std::abort();
  game::RegisterAll(registry_);
  // Emplaced here rather than in the initialiser list, so that the loader is made once the
  // registry has been filled.
  loader_.emplace(registry_, FOODTRUCK_SOURCE_ASSETS);
  world.random.Seed(seed);
  world.store = &store;
  game::InstallSystems(world, FOODTRUCK_SOURCE_ASSETS, false);
  world.SetSceneBuilder(
      [this](engine::World& w, int index) { game::BuildScene(*loader_, w, index); });
  listener_ =
      engine::GlobalTrace().AddListener([this](std::string_view kind, std::string_view text) {
        trace_.push_back(std::string(kind) + " " + std::string(text));
      });
}

SceneHarness::~SceneHarness() {
  // The listener captures `this` and the trace is global, so leaving it registered would write
  // into a destroyed `trace_`.
  engine::GlobalTrace().RemoveListener(listener_);
}

void SceneHarness::Load(int scene) {
  world.LoadSceneNow(scene);
}

void SceneHarness::LoadOnly(int scene) {
  // This replaces the constructor's builder for good. The record is made before the comparison, so
  // `scene` itself comes first: loading 3, which then leads to 4, leaves {3, 4}.
  world.SetSceneBuilder([this, scene](engine::World& w, int index) {
    loads.push_back(index);
    if (index == scene) game::BuildScene(*loader_, w, index);
  });
  world.LoadSceneNow(scene);
}

engine::GameObject& SceneHarness::Get(const std::string& name) const {
  engine::GameObject* o = world.FindAny(name);
  if (!o)
    throw std::runtime_error("scene " + std::to_string(world.sceneIndex()) + " has no \"" + name +
                             "\"");
  return *o;
}

std::string SceneHarness::Play(const std::string& script) {
  engine::ScriptRunner runner(
      engine::InputScript::Parse(script, "test-script"), world,
      {[](const std::string& f) { return game::GameManager::Instance().GetField(f); }, nullptr,
       [this](const std::string& name) -> std::optional<engine::Vec2> {
         auto* ui = world.System<engine::UiSystem>();
         return ui ? ui->ButtonCentre(world, name) : std::nullopt;
       }});
  while (runner.Step() && !world.quitRequested()) world.Frame();
  return runner.exitCode() == 0 ? "" : runner.message();
}

void SceneHarness::Frames(int n) {
  for (int i = 0; i < n; ++i) world.Frame();
}

void SceneHarness::Seconds(double s) {
  // Adding a half rounds to the nearest frame: a quotient of 17.9999 gives 18, where the bare cast
  // would give 17.
  Frames(static_cast<int>(s / engine::World::kFrameTime + 0.5));
}

bool SceneHarness::Traced(const std::string& line) const {
  return std::find(trace_.begin(), trace_.end(), line) != trace_.end();
}

std::vector<std::string> SceneHarness::LogLines() const {
  std::vector<std::string> out;
  for (auto& t : trace_)
    if (t.rfind("log ", 0) == 0) out.push_back(t.substr(4));
  return out;
}

nlohmann::json SceneWithout(const std::string& sceneFile, const std::string& name) {
  std::filesystem::path scenes = std::filesystem::path(FOODTRUCK_SOURCE_ASSETS) / "scenes";
  nlohmann::json scene = engine::ReadJsonFile(scenes / sceneFile);
  // When the file has no "include", the lookup adds a null entry, and looping over null does
  // nothing.
  for (auto& inc : scene["include"]) {
    nlohmann::json prefab = engine::ReadJsonFile(scenes / inc.get<std::string>());
    for (auto& o : prefab["objects"]) scene["objects"].push_back(o);
  }
  // With the key left in, the loader would bring the included objects in again, the dropped one
  // among them.
  scene.erase("include");
  std::function<void(nlohmann::json&)> drop = [&](nlohmann::json& list) {
    for (auto it = list.begin(); it != list.end();) {
      if ((*it)["name"] == name) {
        // Erasing takes the object's children with it and invalidates the iterator, so the loop
        // goes on from the one returned.
        it = list.erase(it);
        continue;
      }
      if (it->contains("children")) drop((*it)["children"]);
      ++it;
    }
  };
  drop(scene["objects"]);
  return scene;
}

std::filesystem::path ScratchSceneFile(const std::string& fileName) {
  // One folder per process: CTest runs the cases side by side, each writing the same file names.
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("damaged-scenes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / fileName;
}

std::string LoadErrorOf(const nlohmann::json& scene, const std::string& fileName) {
  const std::filesystem::path file = ScratchSceneFile(fileName);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // loader reads it.
  std::ofstream(file, std::ios::trunc) << scene.dump(1);
  // Filled once and reused, as the damage tests call this function for one altered copy after
  // another.
  static const engine::Registry registry = [] {
    engine::Registry r;
    game::RegisterAll(r);
    return r;
  }();
  game::GameManager::ResetForTests();
  engine::SceneLoader loader(registry, FOODTRUCK_SOURCE_ASSETS);
  engine::World world;
  engine::Store store;
  world.store = &store;
  game::InstallSystems(world, FOODTRUCK_SOURCE_ASSETS, false);
  // Only a LoadError becomes a message; another kind of exception passes through to the test.
  try {
    loader.BuildFile(world, file);
  } catch (const engine::LoadError& e) {
    return e.what();
  }
  return {};
}

}  // namespace testing_support
