#include "frontend/logo.hpp"

#include "platform/object.hpp"
#include "platform/render/animator.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game {

namespace tw = engine::tween;

std::span<const engine::Step<Logo>> Logo::Steps() {
  static constexpr engine::Step<Logo> steps[] = {
      {"StartLogo", &Logo::StartLogo},
      {"ScaleZabo", &Logo::ScaleZabo},
      {"ScaleVorsk", &Logo::ScaleVorsk},
      {"AnimHat", &Logo::AnimHat},
  };
  return steps;
}

void Logo::Pop(std::string_view word, std::string_view next) {
  if (engine::GameObject* o = world().Find(word))
    tw::ScaleTo(*o, tw::Args{.x = 1,
                             .y = 1,
                             .time = kPopTime,
                             .ease = tw::Ease::easeOutElastic,
                             .onComplete = std::string(next),
                             .onCompleteTarget = &gameObject()});
}

void Logo::StartLogo() {
  Pop("Lumi", "ScaleZabo");
}
void Logo::ScaleZabo() {
  Pop("Zabo", "ScaleVorsk");
}
void Logo::ScaleVorsk() {
  Pop("Vorsk", "AnimHat");
}

void Logo::AnimHat() {
  engine::GameObject* hat = world().Find("HatAnim");
  auto* animator = hat ? hat->Get<engine::SpriteAnimator>() : nullptr;
  if (!animator) return;
  animator->onClipCompleted = [this](engine::SpriteAnimator& a, const std::string& clip) {
    LoadNextObject(a, clip);
  };
  animator->Play();
}

void Logo::LoadNextObject(engine::SpriteAnimator&, const std::string&) {
  engine::TraceStep(*this, "LoadNextObject");
  // The slide ends the splash; from then on the menu is in charge.
  if (engine::GameObject* menu = world().Find("MainMenu"))
    tw::MoveTo(*menu,
               tw::Args{.x = 0, .y = 0, .z = 0, .time = kSlideTime, .ease = tw::Ease::linear});
}

}  // namespace game
