// The dispensers' filling: once a stream reaches its cup the drink rises one unit a frame until
// the cup is full, then the dispenser's off step runs (its rows are in drink_rows.hpp).
#include <string>
#include <string_view>

#include "drinks/drink.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

struct Cup {
  std::string_view level;
  std::string_view off;  // runs when the cup is full
};

constexpr Cup kCups[] = {{"Drink1", "Btn1Off"}, {"Drink2", "Btn2Off"}, {"Drink3", "Btn3Off"}};

// The last step goes from 111 to 112, a full cup.
constexpr float kStillRising = 111.6215f;

}  // namespace

engine::Routine Drink::Fill(int n) {
  const Cup& c = kCups[n];
  co_await engine::Wait(0.5);  // the stream has just reached full length
  for (;;) {
    engine::GameObject* level = world().Find(c.level);
    auto* s = level ? level->Get<engine::SpriteRenderer>() : nullptr;
    if (!s) {
      engine::Warn("no active \"" + std::string(c.level) + "\" with a drink level to fill");
      co_return;
    }
    if (s->size.y > kStillRising) break;
    s->size = {kLevelWidth, s->size.y + 1};
    co_await engine::Wait(0.001);  // the next frame
  }
  Call(c.off);
}

}  // namespace game
