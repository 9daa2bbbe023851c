#include "platform/browser.hpp"

#include <emscripten.h>

// The JavaScript these call is in src/web/pre.js.

namespace engine::browser {

void SaveDataFolder() {
  EM_ASM({ Module["foodtruckSaveData"](); });
}

bool AudioUnlocked() {
  return EM_ASM_INT({ return Module["foodtruckAudioUnlocked"]() ? 1 : 0; });
}

void FrameDone(bool drawn) {
  EM_ASM({ Module["foodtruckFrameDone"]($0); }, drawn);
}

}  // namespace engine::browser
