#include "app/window_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/autoplay.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/presenter.hpp"
#include "platform/sound/audio_system.hpp"
#include "platform/world.hpp"

namespace game {

WindowLoop::WindowLoop(engine::World& world, engine::Presenter& presenter, Settings settings)
    : world_(world),
      presenter_(presenter),
      settings_(settings),
      sound_(world.System<engine::AudioSystem>()),
      freq_(SDL_GetPerformanceFrequency()),
      last_(SDL_GetPerformanceCounter()) {}

bool WindowLoop::Frame() {
  if (world_.quitRequested() || !presenter_.PumpEvents(world_)) return false;
  if (sound_) sound_->SetPaused(world_.paused || !presenter_.Visible());
  Uint64 now = SDL_GetPerformanceCounter();
  double elapsed = static_cast<double>(now - last_) / static_cast<double>(freq_);
  last_ = now;
  if (!presenter_.Visible()) {
#ifndef __EMSCRIPTEN__
    SDL_Delay(50);  // minimised: the simulation waits (a browser stops calling us instead)
#endif
    return true;
  }
  const double step = engine::World::kFrameTime;
  lag_ += std::min(elapsed, 0.25);  // after a stall, slow down instead of spiralling
  while (lag_ >= step && !world_.quitRequested()) {
    if (settings_.player && !settings_.player->done()) settings_.player->BeforeFrame();
    engine::ads::StepMainLoop(world_);
    lag_ -= step;
  }
  bool shown = presenter_.Present(world_);
  if (shown && settings_.printFirstFrame) {
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first frame shown at %lld ns\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count()));
    std::fflush(stdout);
    settings_.printFirstFrame = false;
  }
#ifndef __EMSCRIPTEN__
  // The same picture as before: nothing paces the loop, so it sleeps until an input arrives or
  // the next step is due. (A browser calls us once per display frame instead.)
  if (!shown)
    SDL_WaitEventTimeout(nullptr,
                         std::max(1, static_cast<int>(std::ceil((step - lag_) * 1000))));
#endif
  return !(settings_.frameLimit && world_.frameCount() >= *settings_.frameLimit);
}

void WindowLoop::Run() {
  while (Frame()) {
  }
}

}  // namespace game
