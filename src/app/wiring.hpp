#pragma once
// Where the engine meets the game: the components and behaviours scene files may name, and the
// per-frame systems every world runs.
#include <filesystem>

#include "platform/registry.hpp"
#include "platform/scene_loader.hpp"
#include "platform/world.hpp"

namespace game {

void RegisterAll(engine::Registry& registry);
// Builds the game's scene `index` (core/scenes.hpp) from the loader's assets; throws LoadError
// for an index the game lacks.
void BuildScene(engine::SceneLoader& loader, engine::World& world, int index);
// `audible`: play sound through the audio device (the window); headless runs stay silent.
void InstallSystems(engine::World& world, const std::filesystem::path& assets,
                    bool audible = false);

}  // namespace game
