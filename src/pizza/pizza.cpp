#include "pizza/pizza.hpp"

#include "interaction/hint_arrow.hpp"
#include "interaction/tap_button.hpp"
#include "pizza/drag_oven.hpp"
#include "platform/audio_source.hpp"
#include "platform/object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

enum class Do {
  WatchSmiley,
  StopWatching,
  Disable,
  Enable,
  Moves,
  Scales,
  Arrow,
  HideArrow,
  MakeDraggable,
  PlaySound,
  StopSound,
  Sprite,
  StopTweens,
  Praise,
  Load,
};

// One action of a step. Positions and scales are local; `next` is the step the tween's end calls.
struct Row {
  std::string_view step;
  Do action;
  std::string_view object{};
  float x = 0, y = 0, time = 0, delay = 0;
  Ease ease = Ease::linear;
  std::string_view next{};
  std::string_view sprite{};
  int scene = 0;
};

constexpr Row Act(std::string_view step, Do action, std::string_view object = {}) {
  return {.step = step, .action = action, .object = object};
}
constexpr Row Tween(std::string_view step, Do action, std::string_view object, float x, float y,
                    float time, float delay, Ease ease, std::string_view next) {
  return {.step = step,
          .action = action,
          .object = object,
          .x = x,
          .y = y,
          .time = time,
          .delay = delay,
          .ease = ease,
          .next = next};
}
constexpr Row Arrow(std::string_view step, float x, float y) {
  return {.step = step, .action = Do::Arrow, .x = x, .y = y};
}
constexpr Row Sprite(std::string_view step, std::string_view object, std::string_view sprite) {
  return {.step = step, .action = Do::Sprite, .object = object, .sprite = sprite};
}
constexpr Row Load(std::string_view step, int scene) {
  return {.step = step, .action = Do::Load, .scene = scene};
}

constexpr Ease kLinear = Ease::linear, kElastic = Ease::easeOutElastic;

// The scene's steps in play order; a step runs its rows in the order given.
constexpr Row kRows[] = {
    Act("Begin", Do::WatchSmiley),
    Act("Begin", Do::Disable, "OvenDoor"),
    Act("Begin", Do::Disable, "OnBtn"),
    Tween("Begin", Do::Moves, "Pan", -2.8f, -0.2655173f, 1, 0.5f, kElastic, "OvenBtnAl"),

    Arrow("OvenBtnAl", 1.550767f, 1.080744f),
    Act("OvenBtnAl", Do::Enable, "OvenDoor"),

    Act("OvenOpen", Do::HideArrow),
    Act("OvenOpen", Do::Disable, "OvenDoor"),
    Tween("OvenOpen", Do::Moves, "OvenDoor", 3.5f, 0.24f, 1, 0, kLinear, "PanD"),

    Arrow("PanD", -2.810701f, 0.8556364f),
    Act("PanD", Do::MakeDraggable, "Pan"),

    Tween("OvenClose", Do::Scales, "Pan", 0.6009322f, 0.3845966f, 1, 0, kLinear, ""),
    Tween("OvenClose", Do::Moves, "Pan", 1.300511f, -0.5261121f, 1, 0, kLinear, "DoorClose"),

    Tween("DoorClose", Do::Moves, "OvenDoor", 0, 0.24f, 1, 0, kLinear, "OnAL"),

    Arrow("OnAL", 3.068498f, -0.4372625f),
    Act("OnAL", Do::Enable, "OnBtn"),

    Act("OnBtn", Do::PlaySound, "OvenSoundLoop"),
    Act("OnBtn", Do::HideArrow),
    Act("OnBtn", Do::Disable, "OnBtn"),
    Sprite("OnBtn", "OnBtn", "on"),
    Tween("OnBtn", Do::Moves, "Bar", -2.62238f, 1.318515f, 1, 0, kLinear, "SmilyM"),

    Tween("SmilyM", Do::Moves, "Smily", 1.59f, -0.4186875f, 9, 0.5f, kLinear, ""),

    Act("OffBtn", Do::StopWatching),
    Act("OffBtn", Do::StopSound, "OvenSoundLoop"),
    Act("OffBtn", Do::HideArrow),
    Act("OffBtn", Do::Disable, "OnBtn"),
    Sprite("OffBtn", "OnBtn", "off"),
    Act("OffBtn", Do::StopTweens, "Smily"),
    Tween("OffBtn", Do::Moves, "Bar", -7.61f, 1.318515f, 1, 0.5f, kLinear, ""),
    Tween("OffBtn", Do::Moves, "OvenDoor", 3.5f, 0.24f, 1, 0, kLinear, "PanSet"),

    Tween("PanSet", Do::Scales, "Pan", 1, 1, 1, 0, kLinear, ""),
    Tween("PanSet", Do::Moves, "Pan", 1.525373f, 0.3883283f, 1, 0, kLinear, "NextBtn"),

    Act("NextBtn", Do::Praise),
    Tween("NextBtn", Do::Moves, "NextBtn", 1.359338f, -2.102321f, 1, 0, kElastic, ""),

    Load("NextScene", 2),

    Tween("PizzaOutM", Do::Scales, "Pan", 1, 1, 1, 0, kLinear, ""),
    Tween("PizzaOutM", Do::Moves, "Pan", 1.525373f, 0.3883283f, 1, 0, kLinear, "ReplayBtnM"),

    Tween("ReplayBtnM", Do::Moves, "Replay", 1.178129f, -2.047292f, 1, 0, kElastic, ""),

    Load("ReplayScene", 4),
};

template <class Part>
Part* PartOf(engine::World& world, std::string_view name) {
  engine::GameObject* o = world.Find(name);
  return o ? o->Get<Part>() : nullptr;
}

}  // namespace

std::span<const engine::Step<Pizza>> Pizza::Steps() {
  static constexpr engine::Step<Pizza> kSteps[] = {
      {"OvenBtnAl", &Pizza::OvenBtnAl},
      {"OvenOpen", &Pizza::OvenOpen},
      {"PanD", &Pizza::PanD},
      {"OvenClose", &Pizza::OvenClose},
      {"DoorClose", &Pizza::DoorClose},
      {"OnAL", &Pizza::OnAL},
      {"OnBtn", &Pizza::OnBtn},
      {"SmilyM", &Pizza::SmilyM},
      {"OffBtn", &Pizza::OffBtn},
      {"PanSet", &Pizza::PanSet},
      {"NextBtn", &Pizza::NextBtn},
      {"NextScene", &Pizza::NextScene},
      {"PizzaOutM", &Pizza::PizzaOutM},
      {"ReplayBtnM", &Pizza::ReplayBtnM},
      {"ReplayScene", &Pizza::ReplayScene},
  };
  return kSteps;
}

void Pizza::OffBtn() {
  // A press that began just before the pizza burnt still delivers its message; the burn has
  // already taken the pizza out, so a late switch-off must not offer the next button too.
  if (!Stoop) return;
  Run("OffBtn");
}

void Pizza::downArrow(float pX, float pY) {
  game::downArrow(world(), pX, pY);
}

void Pizza::EnableButton(std::string_view name, bool enabled) {
  if (auto* button = PartOf<TapButton>(world(), name)) button->SetEnabled(enabled);
}

void Pizza::Run(std::string_view step) {
  engine::World& w = world();
  engine::GameObject* self = &gameObject();
  for (const Row& r : kRows) {
    if (r.step != step) continue;
    switch (r.action) {
      case Do::WatchSmiley:
        Stoop = true;
        break;
      case Do::StopWatching:
        Stoop = false;
        break;
      case Do::Disable:
        EnableButton(r.object, false);
        break;
      case Do::Enable:
        EnableButton(r.object, true);
        break;
      case Do::Moves:
        tweens.Moves(r.object, r.x, r.y, r.time, r.delay, r.ease, r.next, self);
        break;
      case Do::Scales:
        tweens.Scales(r.object, r.x, r.y, r.time, r.delay, r.ease, r.next, self);
        break;
      case Do::Arrow:
        downArrow(r.x, r.y);
        break;
      case Do::HideArrow:
        HideArrow(w);
        break;
      case Do::MakeDraggable:
        if (engine::GameObject* o = w.Find(r.object)) o->Add<DragOven>();
        break;
      case Do::PlaySound:
        if (auto* a = PartOf<engine::AudioSource>(w, r.object)) a->Play();
        break;
      case Do::StopSound:
        if (auto* a = PartOf<engine::AudioSource>(w, r.object)) a->Stop();
        break;
      case Do::Sprite:
        tweens.ChangeSprite(r.object, r.sprite);
        break;
      case Do::StopTweens:
        if (engine::GameObject* o = w.Find(r.object)) engine::tween::Stop(*o);
        break;
      case Do::Praise:
        Praise(w);
        break;
      case Do::Load:
        w.LoadScene(r.scene);
        break;
    }
  }
}

void Pizza::Tick() {
  world().screen.landscapeLeft = true;
  if (!Stoop) return;
  engine::GameObject* smily = world().Find("Smily");
  if (!smily) return;
  const float x = smily->localPosition.x;
  if (x < kRelaxedBelow) tweens.ChangeSprite("Smily", "relax");
  if (kCookedAbove < x && x < kCookedBelow) Cooked();
  if (x > kBurntAbove) Burn();
}

// Runs on every frame in the band: the switch becomes the off switch.
void Pizza::Cooked() {
  tweens.ChangeSprite("Smily", "happy");
  tweens.ChangeSprite("Pizzas", "Pizza-cooked");
  downArrow(3.068498f, -0.4372625f);
  if (auto* button = PartOf<TapButton>(world(), "OnBtn")) {
    button->SetEnabled(true);
    button->TouchDown = "OffBtn";
  }
}

void Pizza::Burn() {
  tweens.ChangeSprite("Smily", "angry");
  HideArrow(world());
  EnableButton("OnBtn", false);
  tweens.ChangeSprite("Pizzas", "Pizza-dark-pan");
  if (auto* a = PartOf<engine::AudioSource>(world(), "OvenSoundLoop")) a->Stop();
  tweens.Moves("OvenDoor", 3.5f, 0.24f, 1, 0, Ease::linear, "PizzaOutM", &gameObject());
  Stoop = false;
}

}  // namespace game
