#include "app/window_loop.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/autoplay.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/browser.hpp"
#include "platform/frame_work.hpp"
#include "platform/presenter.hpp"
#include "platform/sound/audio_system.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

// Seconds into a frame until which background work may run, and the least it gets.
constexpr double kBackgroundWorkUntil = 0.010;
constexpr double kBackgroundWorkMin = 0.002;
// Steps into a scene after which the sounds of the one likely to come next are made: its own
// start and first sounds go first.
constexpr long long kPrepareSoundsAfter = 30;

}  // namespace

WindowLoop::WindowLoop(engine::World& world, engine::Presenter& presenter, Settings settings)
    : world_(world),
      presenter_(presenter),
      settings_(settings),
      sound_(world.System<engine::AudioSystem>()),
      freq_(SDL_GetPerformanceFrequency()),
      last_(SDL_GetPerformanceCounter()) {}

void WindowLoop::Step() {
  if (settings_.player && !settings_.player->done()) settings_.player->BeforeFrame();
  engine::ads::StepMainLoop(world_);
}

bool WindowLoop::Frame() {
  if (world_.quitRequested() || !presenter_.PumpEvents(world_)) return false;
  if (sound_) sound_->SetPaused(world_.paused || !presenter_.Visible());
  Uint64 now = SDL_GetPerformanceCounter();
  double elapsed = static_cast<double>(now - last_) / static_cast<double>(freq_);
  last_ = now;
#ifdef __EMSCRIPTEN__
  // The browser calls no frames while the tab is hidden: the game was paused, not late.
  elapsed = std::max(0.0, elapsed - engine::browser::TakeHiddenSeconds());
#endif
  if (!presenter_.Visible()) {
#ifndef __EMSCRIPTEN__
    SDL_Delay(50);  // minimised: the simulation waits (a browser stops calling us instead)
#endif
    return true;
  }
  const double step = engine::World::kFrameTime;
  lag_ += std::min(elapsed, 0.25);  // after a stall, slow down instead of spiralling
#ifdef __EMSCRIPTEN__
  // A test on the page may hold the clock and grant the steps itself (see browser.hpp).
  if (std::optional<int> granted = engine::browser::TakeGrantedSteps()) {
    lag_ = 0;
    for (int i = 0; i < *granted && !world_.quitRequested(); ++i) Step();
  }
#endif
  bool stepped = false;
  for (; lag_ >= step && !world_.quitRequested(); lag_ -= step, stepped = true) Step();
  PrepareNextSounds();
  const Uint64 drawFrom = SDL_GetPerformanceCounter();
  bool shown = presenter_.Present(world_);
  const Uint64 drawTo = SDL_GetPerformanceCounter();
  // The first frame is up: the sounds held back until now may take the cores.
  const bool firstFrame = shown && !firstShown_;
  if (firstFrame) {
    firstShown_ = true;
    if (sound_) sound_->clips().Resume();
  }
  // A frame that stepped the world and found its picture unchanged counts as shown when that
  // was decided: the player saw the right picture then, and waits from there for the next one.
  if ((shown && (settings_.printFirstFrame || settings_.printPresents)) ||
      (!shown && stepped && settings_.printPresents)) {
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count();
    if (shown && settings_.printFirstFrame) std::printf("first frame shown at %lld ns\n", ns);
    // And how long the frame took to draw and present, or to find its picture unchanged.
    if (settings_.printPresents)
      std::printf("%s %lld scene %d drew %lld\n", shown ? "present" : "still", ns,
                  world_.sceneIndex(),
                  static_cast<long long>((drawTo - drawFrom) * 1000000000.0 / freq_));
    std::fflush(stdout);
    if (shown) settings_.printFirstFrame = false;
  }
  engine::browser::FrameDone(shown);
  // Without threads, the sprites and sounds for later frames are made here, in what is left of a
  // display frame after this one. Not after the first: a browser shows a frame only once its
  // callback has returned, and the first must not wait for work it does not draw.
  double spent =
      static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq_);
  if (!firstFrame) engine::RunFrameWork(std::max(kBackgroundWorkUntil - spent, kBackgroundWorkMin));
#ifndef __EMSCRIPTEN__
  // The same picture as before: nothing paces the loop, so it sleeps until an input arrives or
  // the next step is due. (A browser calls us once per display frame instead.)
  if (!shown) WaitForStep(now);
#endif
  if (settings_.player && settings_.player->done()) return false;  // the built-in player is through
  return !(settings_.frameLimit && world_.frameCount() >= *settings_.frameLimit);
}

#ifndef __EMSCRIPTEN__
void WindowLoop::WaitForStep(std::uint64_t frameStart) const {
  const double freq = static_cast<double>(freq_);
  const double due = static_cast<double>(frameStart) + (engine::World::kFrameTime - lag_) * freq;
  auto left = [&] { return (due - static_cast<double>(SDL_GetPerformanceCounter())) / freq; };
  const double wait = left();
  if (wait >= 0.001 && SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000)))
    return;  // an input: handled at once
  if (const double rest = left(); rest > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}
#endif

void WindowLoop::PrepareNextSounds() {
  if (world_.sceneLoads() != sceneLoads_) soundsPrepared_ = false;
  sceneLoads_ = world_.sceneLoads();
  if (soundsPrepared_ || !sound_ || !world_.nextScene || world_.sceneFrames() < kPrepareSoundsAfter)
    return;
  sound_->clips().Prepare(world_.nextScene().clips);
  soundsPrepared_ = true;
}

void WindowLoop::Run() {
#ifdef __EMSCRIPTEN__
  // The browser calls a frame at each display refresh; this returns to it at once, by throwing
  // through the callers' frames, and never comes back. What the loop uses must outlive them
  // (RunApp keeps it on the heap there).
  emscripten_set_main_loop_arg(
      [](void* loop) {
        if (static_cast<WindowLoop*>(loop)->Frame()) return;
        emscripten_cancel_main_loop();
        emscripten_force_exit(0);  // the player left through the quit dialog
      },
      this, 0, 1);
#else
  while (Frame()) {
  }
#endif
}

}  // namespace game
