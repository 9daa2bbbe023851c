#pragma once
// The UI layer's input: a press on a clickable button (or on a root that blocks input) is taken
// before the world's colliders see it; the release over the same button clicks it.
//
// A button is clickable while its object is active, the button is interactable, it is visible
// (it draws nothing, or something of it is not fully transparent) and the press lies inside both
// its hit box and its clip. Of overlapping ones, the one drawn in front wins: UI before world,
// then higher sorting order, nearer z, later in the scene.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/math.hpp"
#include "platform/world.hpp"

namespace engine {

class Layers;
class UiButton;

class UiSystem : public FrameSystem {
 public:
  explicit UiSystem(std::filesystem::path assets) : assets_(std::move(assets)) {}
  void Advance(World&, float) override {}
  void SceneUnloaded(World&) override { pressedObject_ = 0; }
  bool PointerPress(World& world, Vec2 screen) override;
  void PointerRelease(World& world, Vec2 screen) override;

  // Screen pixels at the centre of the visible part of the clickable button on the active object
  // `name`; nullopt when there is none.
  std::optional<Vec2> ButtonCentre(World& world, const std::string& name) const;

 private:
  struct Hit;
  std::optional<Hit> HitBox(const Layers& layers, const UiButton& button) const;
  // The button of the press being held, if its object and button still exist.
  UiButton* Pressed(World& world) const;

  std::filesystem::path assets_;
  ObjectId pressedObject_ = 0;
};

}  // namespace engine
