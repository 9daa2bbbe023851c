#include "platform/screen.hpp"

#include <SDL.h>

namespace engine {

void ApplyScreenSettings(const ScreenSettings& settings) {
  // Without a video subsystem (headless) both calls do nothing.
  if (settings.neverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace engine
