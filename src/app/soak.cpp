/*
 * Runs a random player in scene after scene for a fixed number of frames and sums up what
 * happened. RunSoak makes a world, then on every frame lets RandomPlayer queue input before
 * o.frame runs. RandomPlayer picks a move from what Items and Buttons list and leaves Hands to
 * spread it over frames. A world that asked to quit is replaced, while the player and the frame
 * count carry on.
 */
#include "app/soak.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "app/hands.hpp"
#include "app/player_view.hpp"
#include "platform/errors.hpp"
#include "platform/log.hpp"

namespace game {

namespace {

struct Counts {
  long long frames = 0, drags = 0, taps = 0, presses = 0, backKeys = 0, sceneChanges = 0, quits = 0;
  long long events() const { return drags + taps + presses + backKeys; }
};

class RandomPlayer {
 public:
  RandomPlayer(engine::World& world, unsigned long long seed) : world_(&world), rng_(seed) {}
  // Only the world changes: the random sequence and a move still under way in hands_ carry on in
  // the new one.
  void SetWorld(engine::World& world) { world_ = &world; }

  // Chooses the next move once the last one is over.
  void BeforeFrame(Counts& c) {
    // A new move is chosen and begun in the same frame, and never on top of one still queued.
    if (!hands_.busy()) Choose(c);
    hands_.BeforeFrame(*world_);
  }

 private:
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  // n must be above 0, since n - 1 would wrap round; Choose tests for an empty list first.
  size_t Index(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  // Somewhere on the game's picture: a player presses only what the window shows.
  engine::Vec2 OnPicture() {
    // Braces evaluate left to right, so x is drawn from the generator before y.
    engine::ScreenRect p = world_->Visible().picture;
    return p.Nearest(
        {static_cast<float>(Uniform(p.x0, p.x1)), static_cast<float>(Uniform(p.y0, p.y1))});
  }
  // Where a drag ends: anywhere, on the bars and a little beyond the window too.
  engine::Vec2 AnyPoint() {
    return {static_cast<float>(Uniform(-20, world_->viewport.width + 20)),
            static_cast<float>(Uniform(-20, world_->viewport.height + 20))};
  }

  // Mostly what a player aims at (items, buttons), some presses anywhere, a few back keys and
  // short pauses; with nothing to aim at, a press anywhere.
  void Choose(Counts& c) {
    // One roll picks the kind: 35% items, 35% buttons, 3% the back key, 12% a pause and 15% a
    // press anywhere. An empty list falls through to that last press, which raises its share.
    double roll = Uniform(0, 1);
    if (roll < 0.35) {
      std::vector<ItemView> items = Items(*world_);
      if (!items.empty()) {
        const ItemView& item = items[Index(items.size())];
        engine::Vec2 to = AnyPoint();
        if (item.drop && Uniform(0, 1) < 0.5) {
          // The grab point is the collider's centre, which may lie off the object's position, so
          // the pointer is moved by the distance the object has to go. Grab (2, 1), position (1,
          // 1) and drop (5, 3) end the drag at (6, 3).
          engine::Vec2 grab = world_->ScreenToWorld(item.grab);
          to = world_->WorldToScreen(grab + (*item.drop - item.object->Position().xy()));
        }
        hands_.Drag(item.grab, to, Uniform(0.02, 0.8));
        ++c.drags;
        return;
      }
    } else if (roll < 0.7) {
      std::vector<ButtonView> buttons = Buttons(*world_);
      if (!buttons.empty()) {
        hands_.Tap(buttons[Index(buttons.size())].screen, Uniform(0.02, 0.4));
        ++c.taps;
        return;
      }
    } else if (roll < 0.73) {
      hands_.Key(engine::Key::Back);
      ++c.backKeys;
      return;
    } else if (roll < 0.85) {
      hands_.Idle(Uniform(0.05, 0.5));
      return;
    }
    hands_.Drag(OnPicture(), AnyPoint(), Uniform(0.02, 0.8));
    ++c.presses;
  }

  engine::World* world_;
  std::mt19937_64 rng_;
  Hands hands_;
};

void Print(const char* what, const Counts& c, long long warnings, double wallSeconds) {
  std::printf(
      "soak: %s: %lld events (%lld drags, %lld taps, %lld presses, %lld back keys) in "
      "%.1f min of game time (%.1f s), %lld scene changes, %lld quits, %lld warnings\n",
      what, c.events(), c.drags, c.taps, c.presses, c.backKeys,
      static_cast<double>(c.frames) * engine::World::kFrameTime / 60.0, wallSeconds, c.sceneChanges,
      c.quits, warnings);
  std::fflush(stdout);
}

}  // namespace

int RunSoak(const SoakOptions& o) {
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
  };
  const Clock::time_point start = Clock::now();
  Counts total;
  long long warningsAtStart = engine::WarningCount();
  const long long framesPerScene =
      static_cast<long long>(o.secondsPerScene / engine::World::kFrameTime + 0.5);
  for (int scene : o.scenes) {
    Counts c;
    const Clock::time_point sceneStart = Clock::now();
    long long warningsBefore = engine::WarningCount();
    // Declared before player, so it is destroyed after the player that points to it.
    std::unique_ptr<engine::World> world;
    std::optional<RandomPlayer> player;
    try {
      auto fresh = [&] {
        world = o.makeWorld();
        world->LoadSceneNow(scene);
        // The first call creates the player; later ones hand it the new world, as the assignment
        // above has destroyed the old one.
        if (player)
          player->SetWorld(*world);
        else
          player.emplace(*world, o.seed * 1000003 + static_cast<unsigned long long>(scene));
      };
      fresh();
      int current = scene;
      while (c.frames < framesPerScene) {
        if (world->quitRequested()) {  // the quit dialog said yes: the next player starts the game
          ++c.quits;
          fresh();
          // The restart itself must not count as a scene change.
          current = scene;
        }
        player->BeforeFrame(c);
        o.frame(*world);
        ++c.frames;
        if (world->sceneIndex() != current) {
          current = world->sceneIndex();
          ++c.sceneChanges;
        }
      }
    } catch (const engine::LoadError& e) {
      // A load error ends the whole soak, without the total line.
      std::fprintf(stderr, "soak: scene %d: %s\n", scene, e.what());
      return 1;
    }
    long long warnings = engine::WarningCount() - warningsBefore;
    Print(("scene " + std::to_string(scene)).c_str(), c, warnings, since(sceneStart));
    total.frames += c.frames;
    total.drags += c.drags;
    total.taps += c.taps;
    total.presses += c.presses;
    total.backKeys += c.backKeys;
    total.sceneChanges += c.sceneChanges;
    total.quits += c.quits;
  }
  long long warnings = engine::WarningCount() - warningsAtStart;
  Print("all scenes", total, warnings, since(start));
  if (warnings > 0) {
    std::fprintf(stderr, "soak: %lld warnings in the log (above)\n", warnings);
    return 1;
  }
  return 0;
}

}  // namespace game
