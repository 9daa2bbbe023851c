#include "app/wiring.hpp"

#include "platform/scene_loader.hpp"

namespace game {

void RegisterAll(engine::Registry& registry) { engine::RegisterCoreComponents(registry); }

void InstallSystems(engine::World&, const std::filesystem::path&) {}

}  // namespace game
