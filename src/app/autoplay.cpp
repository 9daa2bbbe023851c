#include "app/autoplay.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "app/player_view.hpp"

namespace game {

namespace {

constexpr double kDragSeconds = 0.5;
constexpr double kSettleSeconds = 0.3;  // a look at the result before the next move
constexpr float kArrowReach = 2.5f;     // how far below the arrow's point its target may lie

// Buttons that step aside from the game instead of leading on: sound, privacy, the quit dialog,
// replays, saying no to the ads question or asking it again.
bool StepsAside(const ButtonView& b) {
  static constexpr std::array<std::string_view, 9> kWords = {
      "sound", "privacy", "replay", "decline", "consent", "quit", "btnyes", "btnno", "exit"};
  // What the tap says it does; a button wired in code says it by its name alone.
  std::string text = b.message.empty() ? b.name : b.message;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(kWords.begin(), kWords.end(),
                     [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

std::string Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

Autoplay::Autoplay(engine::World& world)
    : world_(world), startScene_(world.sceneIndex()), scene_(world.sceneIndex()) {}

bool Autoplay::done() const {
  if (startScene_ <= 1) return deliveryDone_ && drinksDone_;
  return sceneLeft_;
}

void Autoplay::Watch() {
  int now = world_.sceneIndex();
  if (now == scene_) return;
  // The packing visit of the delivery scene ends at the level selection; the drinks scene ends
  // at the menu or the level selection.
  if (scene_ == 2 && now == 1) deliveryDone_ = true;
  if (scene_ == 5 && now <= 1) drinksDone_ = true;
  if (scene_ == startScene_) sceneLeft_ = true;
  scene_ = now;
}

void Autoplay::BeforeFrame() {
  Watch();
  if (!hands_.busy() && !done() && world_.sceneFrames() > 0) {
    if (DragAnItem() || TapAButton())
      hands_.Idle(kSettleSeconds);
    else
      hands_.Idle(0.1);
  }
  hands_.BeforeFrame(world_);
}

bool Autoplay::DragAnItem() {
  for (const ItemView& item : Items(world_)) {
    if (!item.drop) continue;
    // The item keeps the offset at which it was grabbed, so the hand travels by what the item
    // must travel.
    engine::Vec2 grab = world_.ScreenToWorld(item.grab);
    engine::Vec2 to = grab + (*item.drop - item.object->Position().xy());
    if (!world_.Visible().ContainsWorld(to)) continue;  // a place the player cannot see
    hands_.Drag(item.grab, world_.WorldToScreen(to), kDragSeconds);
    ++drags_;
    lastMove_ = "drag " + item.object->name();
    lastMoveTime_ = world_.time();
    return true;
  }
  return false;
}

bool Autoplay::TapAButton() {
  std::vector<ButtonView> buttons = Buttons(world_);
  const ButtonView* choice = nullptr;
  if (auto arrow = ArrowTarget(world_)) {
    float best = kArrowReach;
    for (const ButtonView& b : buttons) {
      engine::Vec2 d = b.world - *arrow;
      float dist = std::sqrt(d.x * d.x + d.y * d.y);
      if (!b.ui && dist < best) {
        best = dist;
        choice = &b;
      }
    }
  }
  if (!choice) {
    // A dialog on screen comes first; of the rest, the button tried least often, so that one
    // that leads nowhere (a locked board) gives way to the next.
    int fewest = std::numeric_limits<int>::max();
    for (bool ui : {true, false}) {
      for (const ButtonView& b : buttons) {
        if (b.ui != ui || StepsAside(b)) continue;
        int n = tapped_[b.name];
        if (n < fewest) {
          fewest = n;
          choice = &b;
        }
      }
      if (choice) break;
    }
  }
  if (!choice) return false;
  hands_.Tap(choice->screen);
  ++tapped_[choice->name];
  ++taps_;
  lastMove_ = "tap " + choice->name;
  lastMoveTime_ = world_.time();
  return true;
}

std::string Autoplay::Summary() const {
  std::string what = startScene_ <= 1 ? "a delivery order and a drinks order"
                                      : "scene " + std::to_string(startScene_);
  return "autoplay: played " + what + " in " + Fmt("%.1f", world_.time()) + " s of game time (" +
         std::to_string(world_.frameCount()) + " frames), " + std::to_string(drags_) + " drags, " +
         std::to_string(taps_) + " taps";
}

std::string Autoplay::WhereStuck() const {
  std::string missing;
  if (startScene_ <= 1) {
    if (!deliveryDone_) missing = "the delivery order";
    if (!drinksDone_) missing += std::string(missing.empty() ? "" : " and ") + "the drinks order";
  } else {
    missing = "the end of scene " + std::to_string(startScene_);
  }
  return "autoplay: stuck in scene " + std::to_string(world_.sceneIndex()) + " after " +
         Fmt("%.1f", world_.time()) + " s of game time, without " + missing + "; last move " +
         lastMove_ + " at " + Fmt("%.1f", lastMoveTime_) + " s";
}

}  // namespace game
