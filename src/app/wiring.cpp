#include "app/wiring.hpp"

#include "ads/mob_ads_network.hpp"
#include "core/sound_controller.hpp"
#include "platform/render/presentation.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sound/sound.hpp"

namespace game {

void RegisterAll(engine::Registry& registry) {
  engine::RegisterCoreComponents(registry);
  engine::RegisterPresentation(registry);
  engine::RegisterSound(registry);
  registry.AddBehaviour<MobAdsNetwork>();
  registry.AddBehaviour<SoundController>();
  registry.AddBehaviour<BgSoundController>();
}

void InstallSystems(engine::World& world, const std::filesystem::path& assets, bool audible) {
  engine::InstallSound(world, assets, audible);
  engine::InstallPresentation(world, assets);
}

}  // namespace game
