/*
 * Joins the engine's parts to the game's. RegisterAll fills a registry with component and
 * behaviour types, BuildScene turns a scene index into a file for the loader to build, and
 * InstallSystems gives a world its services and systems. Scene files name the registered types, so
 * registration comes before the first scene is built.
 */
#include "app/wiring.hpp"

#include <memory>

#include "ads/ads_calling_script.hpp"
#include "ads/mob_ads_network.hpp"
#include "core/scenes.hpp"
#include "core/sound_controller.hpp"
#include "delivery/register.hpp"
#include "drinks/register.hpp"
#include "frontend/register.hpp"
#include "interaction/register.hpp"
#include "kitchen/register.hpp"
#include "pizza/register.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/core_components.hpp"
#include "platform/render/presentation.hpp"
#include "platform/render/sprite_names.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sound/sound.hpp"
#include "platform/tween/tween_system.hpp"

namespace game {

void RegisterAll(engine::Registry& registry) {
  engine::RegisterCoreComponents(registry);
  engine::RegisterPresentation(registry);
  engine::RegisterSound(registry);
  registry.AddBehaviour<MobAdsNetwork>();
  registry.AddBehaviour<AdsCallingScript>();
  registry.AddBehaviour<SoundController>();
  registry.AddBehaviour<BgSoundController>();
  RegisterInteraction(registry);
  RegisterFrontend(registry);
  RegisterKitchen(registry);
  RegisterPizza(registry);
  RegisterDelivery(registry);
  RegisterDrinks(registry);
}

// SceneFile throws for an index outside the scene table before the loader is asked to build
// anything into the world.
void BuildScene(engine::SceneLoader& loader, engine::World& world, int index) {
  loader.BuildFile(world, SceneFile(loader.assetsDir(), index));
}

// `audible` goes to InstallSound alone; everything else is installed alike for windowed and
// headless worlds.
void InstallSystems(engine::World& world, const std::filesystem::path& assets, bool audible) {
  engine::tween::TweenSystem::Of(world);
  world.AddService(std::make_unique<engine::SpriteNames>(assets));
  engine::InstallSound(world, assets, audible);
  engine::InstallPresentation(world, assets);
  world.AddSystem(engine::FrameSystem::Effects,
                  std::make_unique<engine::ads::HouseAdsNetwork>(world));
}

}  // namespace game
