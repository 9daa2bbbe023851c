/*
 * Turns pointer input into a button's sounds, sprites, scale pulses, messages and events. Begin
 * fills in what the scene left out: the camera, the sprite ids, the collider and the audio source.
 * Tick only decides whether a new press belongs to this button and then hands over to the Press
 * routine, which follows that press across frames until it ends. The two share buttonDown, which
 * Tick reads to avoid starting a second routine beside a running one.
 */
#include "interaction/tap_button.hpp"

#include <optional>

#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/render/sprite_names.hpp"
#include "platform/scene_checks.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

using engine::GameObject;

void TapButton::Fields(engine::FieldList<TapButton>& f) {
  f("viewCamera", &TapButton::viewCamera)("ObjectNumber", &TapButton::ObjectNumber)(
      "buttonDownSprite", &TapButton::buttonDownSprite)("buttonUpSprite",
                                                        &TapButton::buttonUpSprite)(
      "buttonPressedSprite", &TapButton::buttonPressedSprite)("buttonDownSpriteId",
                                                              &TapButton::buttonDownSpriteId)(
      "buttonUpSpriteId", &TapButton::buttonUpSpriteId)("buttonPressedSpriteId",
                                                        &TapButton::buttonPressedSpriteId)(
      "buttonDownSound", &TapButton::buttonDownSound)("buttonUpSound", &TapButton::buttonUpSound)(
      "buttonPressedSound", &TapButton::buttonPressedSound)(
      "targetObject", &TapButton::targetObject)("TouchDown", &TapButton::TouchDown)(
      "TouchUp", &TapButton::TouchUp)("targetScale", &TapButton::targetScale)(
      "scaleTime", &TapButton::scaleTime)("pressedWaitTime", &TapButton::pressedWaitTime);
}

engine::SpriteRenderer* TapButton::Sprite() const {
  return gameObject().Get<engine::SpriteRenderer>();
}

void TapButton::CheckNames(engine::SceneChecks& checks) const {
  checks.StepOf("TouchDown", targetObject.get(), TouchDown);
  checks.StepOf("TouchUp", targetObject.get(), TouchUp);
}

void TapButton::Begin() {
  GameObject& o = gameObject();
  // The search starts at the button itself and climbs its parents, so the nearest camera above it
  // wins over the main camera.
  if (!viewCamera) {
    for (GameObject* a = &o; a && !viewCamera; a = a->parent())
      if (a->Get<engine::Camera>()) viewCamera = a;
    if (!viewCamera)
      if (engine::Camera* main = world().MainCamera()) viewCamera = &main->gameObject();
  }
  UpdateSpriteIds();
  // A collider already on the object keeps its own size and offset. Without sprite info the new
  // one keeps its defaults.
  if (!o.Get<engine::BoxCollider>()) {
    // Sized to the sprite, as a collider added in the editor would be.
    auto* col = o.Add<engine::BoxCollider>();
    engine::SpriteRenderer* s = Sprite();
    if (const engine::SpriteInfo* info =
            s ? engine::SpriteNames::Of(world()).Info(s->collection, s->sprite) : nullptr) {
      col->size = info->SizeUnits();
      // Pivot y counts down from the top, hence the opposite signs. A sprite of 2 x 1 units with
      // pivot (0, 0) gets the offset (1, -0.5), and a centred pivot gives (0, 0).
      col->offset = {(0.5f - info->pivot.x) * col->size.x, (info->pivot.y - 0.5f) * col->size.y};
    }
  }
  // Decided once, here: if no clip is named by now and the object has no source, Click stays
  // silent for clips set later.
  bool sounds = !buttonDownSound.empty() || !buttonUpSound.empty() || !buttonPressedSound.empty();
  if (sounds && !o.Get<engine::AudioSource>()) o.Add<engine::AudioSource>()->playOnAwake = false;
}

void TapButton::UpdateSpriteIds() {
  engine::SpriteRenderer* s = Sprite();
  if (!s) return;
  engine::SpriteNames& names = engine::SpriteNames::Of(world());
  // An empty name gives -1 without a warning, since it means no switch. An unknown name warns and
  // also stays negative, which Switch ignores.
  auto id = [&](const std::string& sprite) {
    if (sprite.empty()) return -1;
    int found = names.Id(s->collection, sprite);
    if (found < 0)
      engine::Warn("TapButton on \"" + gameObject().name() + "\": no sprite \"" + sprite +
                   "\" in collection \"" + s->collection + "\"");
    return found;
  };
  buttonDownSpriteId = id(buttonDownSprite);
  buttonUpSpriteId = id(buttonUpSprite);
  buttonPressedSpriteId = id(buttonPressedSprite);
}

// Looks the camera up on each call and falls back to the world's own conversion when the reference
// or its camera component is gone.
engine::Vec2 TapButton::PointerWorld() const {
  engine::Vec2 screen = world().input.pointer();
  GameObject* camObject = viewCamera.get();
  engine::Camera* cam = camObject ? camObject->Get<engine::Camera>() : nullptr;
  return cam ? cam->ScreenToWorld(screen, world().viewport) : world().ScreenToWorld(screen);
}

bool TapButton::PointerOver() const {
  auto* col = gameObject().Get<engine::BoxCollider>();
  return col && col->enabled && col->Contains(PointerWorld());
}

void TapButton::Tick() {
  if (buttonDown || !world().input.pressedThisFrame() || world().pressTakenByLayer() ||
      !PointerOver())
    return;
  // The press is the button's only if no other collider lies in front of it.
  if (world().Pick(PointerWorld()) != &gameObject()) return;
  StartRoutine(Press());
}

// Tests for the end before dividing, so a scaleTime of 0 jumps straight to `to`. With scaleTime
// 0.05, going from 1 to 1.1, the factor 0.025 s after the start is 1.05. The last call sets
// exactly `to`, whatever the frame length.
bool TapButton::Pulse(double start, float from, float to) {
  double t = world().time() - start;
  bool done = t >= scaleTime;
  float f = done ? to : from + (to - from) * static_cast<float>(t / scaleTime);
  gameObject().localScale = defaultScale_ * f;
  return done;
}

void TapButton::Switch(int spriteId) {
  engine::SpriteRenderer* s = Sprite();
  if (spriteId < 0 || !s) return;
  if (const std::string* name = engine::SpriteNames::Of(world()).Name(s->collection, spriteId))
    s->sprite = *name;
}

void TapButton::Click(const std::string& clip) {
  auto* source = gameObject().Get<engine::AudioSource>();
  if (clip.empty() || !source) return;
  source->clip = clip;
  source->PlayOneShot();
}

// Writes the trace event only when there is both a method and a target. An ObjectNumber of 0 sends
// the message without an argument.
void TapButton::Send(const std::string& method) {
  GameObject* target = targetObject.get();
  if (method.empty() || !target) return;
  engine::GlobalTrace().Event("tap", gameObject().name() + " " + method);
  world().SendMessage(target, method,
                      ObjectNumber != 0 ? std::optional<int>(ObjectNumber) : std::nullopt);
}

// One press from start to finish, spread over frames by co_await. Each pulse is awaited in full
// before its sound, sprite and events, so a release or a slide during a pulse is noticed only
// after it.
engine::Routine TapButton::Press() {
  buttonDown = true;
  bool pressed = true;
  // Taken before the first pulse, because Pulse multiplies this resting scale. Reading it in
  // mid-pulse would make the button grow from press to press.
  defaultScale_ = gameObject().localScale;
  if (targetScale != 1)
    for (double start = world().time(); !Pulse(start, 1, targetScale);)
      co_await engine::NextFrame();
  Click(buttonDownSound);
  Switch(buttonDownSpriteId);
  Send(TouchDown);
  ButtonDownEvent.Notify(*this);

  while (world().input.held()) {
    bool over = PointerOver();
    // Only a change between on and off acts, so the sound and events come once per crossing.
    // Neither crossing calls Send: the target hears TouchDown once per press, and nothing when the
    // finger slides off.
    if (!over && pressed) {
      if (targetScale != 1)
        for (double start = world().time(); !Pulse(start, targetScale, 1);)
          co_await engine::NextFrame();
      Click(buttonUpSound);
      Switch(buttonUpSpriteId);
      ButtonUpEvent.Notify(*this);
      pressed = false;
    } else if (over && !pressed) {
      if (targetScale != 1)
        for (double start = world().time(); !Pulse(start, 1, targetScale);)
          co_await engine::NextFrame();
      Click(buttonDownSound);
      Switch(buttonDownSpriteId);
      ButtonDownEvent.Notify(*this);
      pressed = true;
    }
    // Fires on each pass of this loop that ends with the button pressed, including the first one.
    if (pressed) ButtonAutoFireEvent.Notify(*this);
    co_await engine::NextFrame();
  }

  // Uses the state from the last pass while held, not a new pointer test. A press that ended off
  // the button was already scaled back and announced above.
  if (pressed) {
    if (targetScale != 1)
      for (double start = world().time(); !Pulse(start, targetScale, 1);)
        co_await engine::NextFrame();
    Click(buttonPressedSound);
    Switch(buttonPressedSpriteId);
    Send(TouchUp);
    ButtonUpEvent.Notify(*this);
    ButtonPressedEvent.Notify(*this);
    // The message or a listener above may have deactivated the object, and then the wait is
    // skipped. During the wait buttonDown is still true, so Tick starts no new press unless
    // Enabled clears the flag.
    if (gameObject().ActiveInHierarchy()) co_await engine::Wait(pressedWaitTime);
    Switch(buttonUpSpriteId);
  }
  buttonDown = false;
}

}  // namespace game
