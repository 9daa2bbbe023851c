/*
 * Drives the overlay's picture and bar: StartOverlay shows them, then TickOverlay widens the bar
 * each frame, requests the interstitial once and reports when the bar is full.
 */
#include "core/loading_overlay.hpp"

#include "ads/mob_ads_network.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

void LoadingOverlay::StartOverlay(bool resetBar) {
  Obj->SetActive(true);
  isOk = true;
  if (resetBar) bar->Get<engine::SpriteRenderer>()->size = {0, kHeight};
}

bool LoadingOverlay::TickOverlay(engine::World& world) {
  auto* picture = loading->Get<engine::SpriteRenderer>();
  const engine::SpriteRef& shown =
      world.reachability != engine::Reachability::None ? loadingAdSprite : loadingSprite;
  picture->collection = shown.collection;
  picture->sprite = shown.name;

  auto* b = bar->Get<engine::SpriteRenderer>();
  if (b->size.x <= kFull) b->size = {b->size.x + world.deltaTime() * kGrowth, kHeight};
  // An empty bar gets here after 0.8 / 0.5 = 1.6 s. StartOverlay does not reset adCalled, so each
  // controller object asks once.
  if (b->size.x >= kAdAt && !adCalled) {
    adCalled = true;
    MobAdsNetwork::Requests().ShowInterstitial();
    return false;
  }
  return b->size.x > kFull;
}

}  // namespace game
