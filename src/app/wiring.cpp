#include "app/wiring.hpp"

#include "ads/mob_ads_network.hpp"
#include "core/sound_controller.hpp"
#include "platform/scene_loader.hpp"

namespace game {

void RegisterAll(engine::Registry& registry) {
  engine::RegisterCoreComponents(registry);
  registry.AddBehaviour<MobAdsNetwork>();
  registry.AddBehaviour<SoundController>();
  registry.AddBehaviour<BgSoundController>();
}

void InstallSystems(engine::World&, const std::filesystem::path&) {}

}  // namespace game
