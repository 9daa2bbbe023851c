#pragma once
// The behaviour of every tappable thing. A press on the button's collider (with nothing in front
// of it) pulses the scale up, switches the sprite, clicks, and sends `TouchDown` to the target;
// a release over the button pulses back, shows the pressed sprite, clicks, and sends `TouchUp`.
// Sliding off and back on along the way is followed. Disabling the behaviour stops only new
// presses: a press under way runs to its end.
#include <string>

#include "interaction/event_list.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/refs.hpp"
#include "platform/registry.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

class TapButton : public engine::Script<TapButton> {
 public:
  static constexpr std::string_view kTypeName = "TapButton";
  static std::span<const engine::Step<TapButton>> Steps() { return {}; }
  static void Fields(engine::FieldList<TapButton>& f);

  engine::ObjectRef viewCamera;  // resolved at Begin when unset
  int ObjectNumber = 0;          // when nonzero, the int argument of both messages
  std::string buttonDownSprite, buttonUpSprite, buttonPressedSprite;
  // The names as sprite ids of the button's own collection; -1: no switch.
  int buttonDownSpriteId = -1, buttonUpSpriteId = -1, buttonPressedSpriteId = -1;
  // Clips played as one-shots on the button's audio source: press, leave, completed press.
  std::string buttonDownSound, buttonUpSound, buttonPressedSound;
  engine::ObjectRef targetObject;
  std::string TouchDown;  // sent on the press ("" = nothing)
  std::string TouchUp;    // sent on a release over the button ("" = nothing)
  using Event = EventList<TapButton, TapButton&>;
  Event ButtonPressedEvent, ButtonAutoFireEvent, ButtonDownEvent, ButtonUpEvent;
  bool buttonDown = false;  // a press is under way
  float targetScale = 1.1f;
  float scaleTime = 0.05f;
  float pressedWaitTime = 0.3f;

  // Both messages must be steps of a behaviour on the target.
  void CheckNames(engine::SceneChecks& checks) const override;
  void Begin() override;
  void Tick() override;
  void Enabled() override { buttonDown = false; }
  // Resolves the three sprite names again (after they change).
  void UpdateSpriteIds();
  bool Tappable() const override { return enabled(); }

 private:
  engine::Routine Press();
  // Sets the scale for the time since `start`; true once the pulse has reached `to`.
  bool Pulse(double start, float from, float to);
  engine::Vec2 PointerWorld() const;
  bool PointerOver() const;
  void Switch(int spriteId);
  void Click(const std::string& clip);
  void Send(const std::string& method);
  engine::SpriteRenderer* Sprite() const;

  engine::Vec3 defaultScale_;
};

}  // namespace game
