// Scene files: whatever bytes a scene file holds, loading it with the game's own registry and
// systems either builds a scene that runs its first frames or fails with a LoadError naming the
// file. Nothing else may escape: no other exception, no crash, no sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/wiring.hpp"
#include "core/game_manager.hpp"
#include "platform/errors.hpp"
#include "platform/registry.hpp"
#include "platform/scene_loader.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "temp_dir.hpp"

namespace {

const std::filesystem::path& SceneFile() {
  static const std::filesystem::path file = fuzzing::TempDir() / "scene.json";
  return file;
}

// One game set-up for the whole run, as the game has: building the systems again for every input
// would spend the run synthesising the same sounds.
struct Game {
  engine::Registry registry;
  engine::SceneLoader loader{registry, FOODTRUCK_SOURCE_ASSETS};
  engine::Store store;
  std::unique_ptr<engine::World> world;

  Game() { game::RegisterAll(registry); }
  engine::World& Fresh() {
    // A world that has quit runs no more frames; persistent objects would carry one input's
    // objects into the next.
    if (!world || world->quitRequested()) {
      world = std::make_unique<engine::World>();
      world->store = &store;
      game::InstallSystems(*world, FOODTRUCK_SOURCE_ASSETS);
      world->SetSceneBuilder([this](engine::World& w, int) { loader.BuildFile(w, SceneFile()); });
    }
    for (engine::GameObject* o : world->Roots()) o->persistent = false;
    return *world;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game g;
  std::ofstream(SceneFile(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  game::GameManager::ResetForTests();
  engine::World& world = g.Fresh();
  try {
    world.LoadSceneNow(0);
  } catch (const engine::LoadError& e) {
    std::string what = e.what();
    if (what.find(SceneFile().string()) == std::string::npos &&
        what.find(FOODTRUCK_SOURCE_ASSETS) == std::string::npos)
      std::abort();  // an error that does not say which file is at fault
    return 0;
  }
  for (int i = 0; i < 3 && !world.quitRequested(); ++i) world.Frame();
  return 0;
}
