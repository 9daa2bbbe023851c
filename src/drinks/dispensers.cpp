// The three dispensers of the drink machines, twins that differ only in their names: a press
// starts the stream and the pouring sound; once the stream reaches the cup the drink rises one
// unit a frame until the cup is full, then the stream stops and the button stays off for good.
#include <string>
#include <string_view>

#include "core/game_manager.hpp"
#include "customer/scene_parts.hpp"
#include "drinks/drink.hpp"
#include "platform/audio_source.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

struct Dispenser {
  std::string_view button, stream, arrow, level;
  bool GameManager::*filled;
  std::string_view filling;  // runs when the stream has grown to the cup
  std::string_view off;      // runs when the cup is full
};

constexpr Dispenser kDispensers[] = {
    {"Btn1", "Layer1", "Arrow1", "Drink1", &GameManager::filling1, "FirstFilling", "Btn1Off"},
    {"Btn2", "Layer2", "Arrow2", "Drink2", &GameManager::filling2, "SecondFilling", "Btn2Off"},
    {"Btn3", "Layer3", "Arrow3", "Drink3", &GameManager::filling3, "ThirdFilling", "Btn3Off"},
};

// The stream reaches from the nozzle into the bottom of the cup at this scale.
constexpr float kStreamX = 1, kStreamY = 3.29f, kStreamTime = 0.5f;
// The last step goes from 111 to 112, a full cup.
constexpr float kStillRising = 111.6215f;

engine::AudioSource* Pouring(engine::World& world, std::string_view stream) {
  engine::GameObject* o = world.Find(stream);
  auto* sound = o ? o->Get<engine::AudioSource>() : nullptr;
  if (!sound) engine::Warn("no active \"" + std::string(stream) + "\" with a pouring sound");
  return sound;
}

}  // namespace

void Drink::Press(int n) {
  const Dispenser& d = kDispensers[n];
  engine::World& w = world();
  tweens.ChangeSprite(d.button, "on");
  if (auto* sound = Pouring(w, d.stream)) sound->Play();
  tweens.Clr(d.arrow, 0);
  EnableButton(w, d.button, false);
  tweens.Scales(d.stream, kStreamX, kStreamY, kStreamTime, 0, Ease::linear, d.filling,
                &gameObject());
}

engine::Routine Drink::Fill(int n) {
  const Dispenser& d = kDispensers[n];
  co_await engine::Wait(0.5);  // the stream has just reached full length
  for (;;) {
    engine::GameObject* level = world().Find(d.level);
    auto* s = level ? level->Get<engine::SpriteRenderer>() : nullptr;
    if (!s) {
      engine::Warn("no active \"" + std::string(d.level) + "\" with a drink level to fill");
      co_return;
    }
    if (s->size.y > kStillRising) break;
    s->size = {kLevelWidth, s->size.y + 1};
    co_await engine::Wait(0.001);  // the next frame
  }
  Call(d.off);
}

void Drink::Off(int n) {
  const Dispenser& d = kDispensers[n];
  engine::World& w = world();
  tweens.ChangeSprite(d.button, "off");
  if (auto* sound = Pouring(w, d.stream)) sound->Stop();
  tweens.Clr(d.arrow, 0);
  EnableButton(w, d.button, false);
  tweens.Scales(d.stream, 0, 0, kStreamTime, 0, Ease::linear, "", &gameObject());
  GameManager::Instance().*d.filled = true;
}

}  // namespace game
