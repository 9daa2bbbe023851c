#include "pizza/pizza.hpp"

#include "core/scenes.hpp"
#include "core/step_rows.hpp"
#include "interaction/hint_arrow.hpp"
#include "interaction/tap_button.hpp"
#include "pizza/drag_oven.hpp"
#include "platform/object.hpp"
#include "platform/scene_checks.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

using steps::Act, steps::Arrow, steps::ChangeSprite, steps::Custom, steps::Do, steps::Load,
    steps::Moves, steps::Scales;

// The scene's own actions.
enum class Own { WatchSmiley, StopWatching, MakeDraggable, SwitchSendsOff };
// What the on switch sends once the pizza is cooked.
constexpr std::string_view kSwitchOff = "OffBtn";

constexpr Ease kLinear = Ease::linear, kElastic = Ease::easeOutElastic;

// Where the open door and the gauge wait: past the side of the widest window, so that neither
// shows beside the oven on a wide screen.
constexpr float kDoorOpenX = 6.7f, kBarAwayX = -8.8f;

// The scene's steps in play order, then the bake watch's two bands; a step runs its rows in the
// order given. Positions and scales are local; a tween's last argument is the step its end calls.
constexpr steps::Row kRows[] = {
    Custom("Begin", Own::WatchSmiley),
    Act("Begin", Do::Disable, "OvenDoor"),
    Act("Begin", Do::Disable, "OnBtn"),
    Moves("Begin", "Pan", -2.8f, -0.2655173f, 1, 0.5f, kElastic, "OvenBtnAl"),

    Arrow("OvenBtnAl", 1.550767f, 1.080744f),
    Act("OvenBtnAl", Do::Enable, "OvenDoor"),

    Act("OvenOpen", Do::HideArrow),
    Act("OvenOpen", Do::Disable, "OvenDoor"),
    Moves("OvenOpen", "OvenDoor", kDoorOpenX, 0.24f, 1, 0, kLinear, "PanD"),

    Arrow("PanD", -2.810701f, 0.8556364f),
    Custom("PanD", Own::MakeDraggable, "Pan"),

    Scales("OvenClose", "Pan", 0.6009322f, 0.3845966f, 1, 0, kLinear),
    Moves("OvenClose", "Pan", 1.300511f, -0.5261121f, 1, 0, kLinear, "DoorClose"),

    Moves("DoorClose", "OvenDoor", 0, 0.24f, 1, 0, kLinear, "OnAL"),

    Arrow("OnAL", 3.068498f, -0.4372625f),
    Act("OnAL", Do::Enable, "OnBtn"),

    Act("OnBtn", Do::PlaySound, "OvenSoundLoop"),
    Act("OnBtn", Do::HideArrow),
    Act("OnBtn", Do::Disable, "OnBtn"),
    ChangeSprite("OnBtn", "OnBtn", "on"),
    Moves("OnBtn", "Bar", -2.62238f, 1.318515f, 1, 0, kLinear, "SmilyM"),

    Moves("SmilyM", "Smily", 1.59f, -0.4186875f, 9, 0.5f, kLinear),

    Custom("OffBtn", Own::StopWatching),
    Act("OffBtn", Do::StopSound, "OvenSoundLoop"),
    Act("OffBtn", Do::HideArrow),
    Act("OffBtn", Do::Disable, "OnBtn"),
    ChangeSprite("OffBtn", "OnBtn", "off"),
    Act("OffBtn", Do::StopTweens, "Smily"),
    Moves("OffBtn", "Bar", kBarAwayX, 1.318515f, 1, 0.5f, kLinear),
    Moves("OffBtn", "OvenDoor", kDoorOpenX, 0.24f, 1, 0, kLinear, "PanSet"),

    Scales("PanSet", "Pan", 1, 1, 1, 0, kLinear),
    Moves("PanSet", "Pan", 1.525373f, 0.3883283f, 1, 0, kLinear, "NextBtn"),

    Act("NextBtn", Do::Praise),
    Moves("NextBtn", "NextBtn", 1.359338f, -2.102321f, 1, 0, kElastic),

    Load("NextScene", SceneIndex("delivery")),

    Scales("PizzaOutM", "Pan", 1, 1, 1, 0, kLinear),
    Moves("PizzaOutM", "Pan", 1.525373f, 0.3883283f, 1, 0, kLinear, "ReplayBtnM"),

    Moves("ReplayBtnM", "Replay", 1.178129f, -2.047292f, 1, 0, kElastic),

    Load("ReplayScene", SceneIndex("pizza")),

    // Applied on every frame in the band: the switch becomes the off switch.
    ChangeSprite("Cooked", "Smily", "happy"),
    ChangeSprite("Cooked", "Pizzas", "Pizza-cooked"),
    Arrow("Cooked", 3.068498f, -0.4372625f),
    Act("Cooked", Do::Enable, "OnBtn"),
    Custom("Cooked", Own::SwitchSendsOff, "OnBtn"),

    ChangeSprite("Burn", "Smily", "angry"),
    Act("Burn", Do::HideArrow),
    Act("Burn", Do::Disable, "OnBtn"),
    ChangeSprite("Burn", "Pizzas", "Pizza-dark-pan"),
    Act("Burn", Do::StopSound, "OvenSoundLoop"),
    Moves("Burn", "OvenDoor", kDoorOpenX, 0.24f, 1, 0, kLinear, "PizzaOutM"),
    Custom("Burn", Own::StopWatching),
};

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

void Pizza::CheckNames(engine::SceneChecks& checks) const {
  steps::CheckRows(checks, kRows, {"Begin", "Cooked", "Burn"});
  checks.Step("switch off", kSwitchOff);
  CheckDragRows(checks, DragOven::Rows(), DragOven::kStyle);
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

void Pizza::Run(std::string_view step) {
  steps::Run(kRows, step, *this, tweens, [this](const steps::Row& r) {
    switch (r.As<Own>()) {
      case Own::WatchSmiley:
        Stoop = true;
        break;
      case Own::StopWatching:
        Stoop = false;
        break;
      case Own::MakeDraggable:
        if (engine::GameObject* o = world().Find(r.object)) o->Add<DragOven>();
        break;
      case Own::SwitchSendsOff:
        if (engine::GameObject* o = world().Find(r.object))
          if (auto* button = o->Get<TapButton>()) button->TouchDown = kSwitchOff;
        break;
    }
  });
}

void Pizza::Tick() {
  world().screen.landscapeLeft = true;
  if (!Stoop) return;
  engine::GameObject* smily = world().Find("Smily");
  if (!smily) return;
  const float x = smily->localPosition.x;
  if (x < kRelaxedBelow) tweens.ChangeSprite("Smily", "relax");
  if (kCookedAbove < x && x < kCookedBelow) Run("Cooked");
  if (x > kBurntAbove) Run("Burn");
}

}  // namespace game
