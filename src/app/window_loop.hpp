#pragma once
// The window's frame loop as one step per displayed frame, so that a desktop `while` loop and a
// browser's animation-frame callback drive it the same way.
#include <cstdint>
#include <optional>

namespace engine {
class AudioSystem;
class Presenter;
class World;
}  // namespace engine

namespace game {

class Autoplay;

class WindowLoop {
 public:
  struct Settings {
    Autoplay* player = nullptr;
    // --frames or --seconds in a window: stop once that many frames ran and showed.
    std::optional<long long> frameLimit;
    bool printFirstFrame = false;  // print the wall-clock time the first frame was shown
    // Print the wall-clock time and scene of every presented frame, and of every frame that
    // stepped the world and found the picture unchanged ("still"), with how long that frame took
    // to draw.
    bool printPresents = false;
  };

  WindowLoop(engine::World& world, engine::Presenter& presenter, Settings settings);

  // Events, the fixed steps that are due, and one presented frame, or, when the picture has not
  // changed, a sleep until the next input or step (not in a browser). False once the loop is over
  // (the player quit or closed the window, the built-in player is through, or the frame limit was
  // reached).
  bool Frame();

  // Runs Frame() until it returns false.
  void Run();

 private:
  // One fixed step of the world, the built-in player acting first.
  void Step();
  // Once a scene is under way, the sounds of the one likely to come next are synthesised beside
  // it, so that they do not compete with that scene's first frame.
  void PrepareNextSounds();
  // Until an input arrives or the next step is due, from a frame that began at `frameStart`
  // (a performance counter reading): whole milliseconds waiting for events, and the fraction
  // left slept out, so that the step starts when it is due rather than up to a millisecond late.
  void WaitForStep(std::uint64_t frameStart) const;

  engine::World& world_;
  engine::Presenter& presenter_;
  Settings settings_;
  engine::AudioSystem* sound_;
  std::uint64_t freq_, last_;  // the performance counter's rate and last reading
  double lag_ = 0;
  bool firstShown_ = false;
  long long sceneLoads_ = 0;
  bool soundsPrepared_ = false;
};

}  // namespace game
