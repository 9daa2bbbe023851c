#pragma once
// Where the engine meets the game: the components and behaviours scene files may name, and the
// per-frame systems every world runs.
#include <filesystem>

#include "platform/registry.hpp"
#include "platform/world.hpp"

namespace game {

void RegisterAll(engine::Registry& registry);
void InstallSystems(engine::World& world, const std::filesystem::path& assets);

}  // namespace game
