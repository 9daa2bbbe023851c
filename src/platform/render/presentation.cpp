/*
 * Wires what is visible into a world: systems that run in the Effects phase, the debug marks
 * service, and a callback that looks up the collections named by sprites and particle emitters
 * once a scene has loaded.
 */
#include "platform/render/presentation.hpp"

#include <memory>
#include <string>

#include "platform/particles.hpp"
#include "platform/render/animator_system.hpp"
#include "platform/render/debug_marks.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/texture_scroll.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {

namespace {

// Every collection the scene draws from, so that a broken manifest fails the load.
void CheckCollections(World& world, SpriteCatalog& catalog) {
  for (GameObject* o : world.Objects()) {
    // The result is dropped: the lookup is made only so that it can fail here, during the load.
    if (auto* s = o->Get<SpriteRenderer>(); s && !s->collection.empty())
      catalog.Collection(s->collection);
    if (auto* p = o->Get<ParticleEmitter>(); p && !p->settings.collection.empty())
      catalog.Collection(p->settings.collection);
  }
}

}  // namespace

void InstallPresentation(World& world, const std::filesystem::path& assets) {
  // The constructor seeds from a copy of world.random as it stands now, so seeding the world later
  // does not change the particles' stream.
  world.AddSystem(FrameSystem::Effects, std::make_unique<ParticleSystem>(world));
  world.AddSystem(FrameSystem::Effects, std::make_unique<AnimatorSystem>());
  world.AddSystem(FrameSystem::Effects, std::make_unique<TextureScrollSystem>());
  world.AddSystem(FrameSystem::Effects, std::make_unique<UiSystem>(assets));
  world.AddService(std::make_unique<DebugMarks>());
  // The callback keeps this address, so the catalog must live as long as the world can load
  // scenes.
  SpriteCatalog* catalog = &SpriteCatalog::For(assets);
  world.onSceneLoaded.push_back([catalog](World& w) { CheckCollections(w, *catalog); });
}

}  // namespace engine
