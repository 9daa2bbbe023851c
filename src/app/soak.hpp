#pragma once
// The soak: seeded random presses, drags, taps and back keys on every scene, for a stretch of
// game time each. It fails on anything a player should never meet: a crash (and, in the
// sanitizer build, any report), a load error, or a warning in the log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/world.hpp"

namespace game {

struct SoakOptions {
  double secondsPerScene = 60;
  unsigned long long seed = 1;
  std::vector<int> scenes;  // the scenes to soak, in order
  // A new world, set up as the game sets one up, with no scene loaded yet.
  std::function<std::unique_ptr<engine::World>()> makeWorld;
  // Runs one frame of the main loop.
  std::function<void(engine::World&)> frame;
};

// Prints one line per scene and a total on stdout; returns the exit status (0: clean).
int RunSoak(const SoakOptions& options);

}  // namespace game
