#pragma once
// The loading overlay that opens the level selection, the kitchen and the drinks scene: a
// picture with a bar that fills in about 3.6 s, one interstitial request on the way. Each
// controller derives from it, starts it in Begin, drives it from Tick and supplies its own end.
#include "platform/refs.hpp"
#include "platform/registry.hpp"

namespace engine {
class World;
}

namespace game {

class LoadingOverlay {
 public:
  static constexpr float kGrowth = 0.5f;  // bar width per second
  static constexpr float kHeight = 0.28f;
  static constexpr float kFull = 1.8f;
  static constexpr float kAdAt = 0.8f;

  bool isOk = false;
  engine::ObjectRef Obj;      // root of the overlay
  engine::ObjectRef bar;      // sized sprite; grows to the right
  engine::ObjectRef loading;  // the picture
  engine::SpriteRef loadingAdSprite;  // shown with a network connection
  engine::SpriteRef loadingSprite;    // shown without

  // The overlay's fields, for the Fields of each controller that carries it.
  template <class T>
  static void OverlayFields(engine::FieldList<T>& f) {
    f("isOk", &LoadingOverlay::isOk)
        .Shows("Obj", &LoadingOverlay::Obj)
        .Required("bar", &LoadingOverlay::bar)
        .Required("loading", &LoadingOverlay::loading)
        .Required("loadingAdSprite", &LoadingOverlay::loadingAdSprite)
        .Required("loadingSprite", &LoadingOverlay::loadingSprite);
  }

 protected:
  // Shows the overlay; `resetBar` empties the bar first (the drinks scene keeps the scene's).
  void StartOverlay(bool resetBar);
  // One frame of the overlay while isOk; true in the frame in which it should end.
  bool TickOverlay(engine::World& world);

 private:
  bool adCalled = false;
};

}  // namespace game
