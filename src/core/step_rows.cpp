#include "core/step_rows.hpp"

#include <string>

#include "interaction/hint_arrow.hpp"
#include "interaction/praise.hpp"
#include "interaction/tap_button.hpp"
#include "platform/audio_source.hpp"
#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/particles.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game::steps {

namespace {

engine::GameObject* Named(const engine::Behaviour& controller, std::string_view name) {
  engine::GameObject* o = controller.world().Find(name);
  if (!o)
    engine::Warn(std::string(controller.TypeName()) + ": no active \"" + std::string(name) + "\"");
  return o;
}

template <class Part>
Part* PartOf(const engine::Behaviour& controller, std::string_view name) {
  engine::GameObject* o = controller.world().Find(name);
  Part* part = o ? o->Get<Part>() : nullptr;
  if (!part)
    engine::Warn(std::string(controller.TypeName()) + ": no active \"" + std::string(name) +
                 "\" with that part");
  return part;
}

}  // namespace

void Apply(const Row& r, const engine::Behaviour& controller, Tweens& tweens,
           const CustomAction& custom) {
  engine::World& w = controller.world();
  engine::GameObject* self = &controller.gameObject();
  switch (r.action) {
    case Do::FadeIn:
      if (engine::GameObject* o = Named(controller, r.object))
        engine::tween::FadeTo(*o, {.alpha = 1,
                                   .time = r.time,
                                   .delay = r.delay,
                                   .onComplete = std::string(r.next),
                                   .onCompleteTarget = self});
      break;
    case Do::Moves:
      tweens.Moves(r.object, r.x, r.y, r.time, r.delay, r.ease, r.next, self);
      break;
    case Do::Scales:
      tweens.Scales(r.object, r.x, r.y, r.time, r.delay, r.ease, r.next, self);
      break;
    case Do::Arrow:
      downArrow(w, r.x, r.y);
      break;
    case Do::HideArrow:
      HideArrow(w);
      break;
    case Do::Enable:
    case Do::Disable:
      if (auto* button = PartOf<TapButton>(controller, r.object))
        button->SetEnabled(r.action == Do::Enable);
      break;
    case Do::PlaySound:
      if (auto* a = PartOf<engine::AudioSource>(controller, r.object)) a->Play();
      break;
    case Do::StopSound:
      if (auto* a = PartOf<engine::AudioSource>(controller, r.object)) a->Stop();
      break;
    case Do::PlayParticles:
      if (auto* p = PartOf<engine::ParticleEmitter>(controller, r.object)) p->Play();
      break;
    case Do::StopParticles:
      if (auto* p = PartOf<engine::ParticleEmitter>(controller, r.object)) p->Stop();
      break;
    case Do::ChangeSprite:
      tweens.ChangeSprite(r.object, r.sprite);
      break;
    case Do::StopTweens:
      if (engine::GameObject* o = Named(controller, r.object)) engine::tween::Stop(*o);
      break;
    case Do::Praise:
      Praise(w);
      break;
    case Do::Load:
      w.LoadScene(r.scene);
      break;
    case Do::Set:
      GameManager::Instance().*r.flag = true;
      break;
    case Do::Custom:
      if (custom)
        custom(r);
      else
        engine::Warn(std::string(controller.TypeName()) + ": step \"" + std::string(r.step) +
                     "\" has a scene action and no hook for it");
      break;
  }
}

void Run(std::span<const Row> table, std::string_view step, const engine::Behaviour& controller,
         Tweens& tweens, const CustomAction& custom) {
  for (const Row& r : table)
    if (r.step == step) Apply(r, controller, tweens, custom);
}

}  // namespace game::steps
