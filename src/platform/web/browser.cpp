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

std::optional<int> TakeGrantedSteps() {
  int granted = EM_ASM_INT({ return Module["foodtruckTakeGrantedSteps"](); });
  if (granted < 0) return std::nullopt;
  return granted;
}

void FrameDone(bool drawn) {
  EM_ASM({ Module["foodtruckFrameDone"]($0); }, drawn);
}

}  // namespace engine::browser
