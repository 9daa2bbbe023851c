#include "platform/browser.hpp"

#include <emscripten.h>

namespace engine::browser {

void SaveDataFolder() {
  EM_ASM({ Module["foodtruckSaveData"](); });
}

bool AudioUnlocked() {
  return EM_ASM_INT({
    var sdl = Module["SDL2"];
    return sdl && sdl.audioContext && sdl.audioContext.state == = "running" ? 1 : 0;
  });
}

void FrameDone(bool drawn) {
  EM_ASM({ Module["foodtruckFrameDone"]($0); }, drawn);
}

}  // namespace engine::browser
