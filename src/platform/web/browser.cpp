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

void SoundStarted(bool looped) {
  EM_ASM({ Module["foodtruckAudio"][$0 ? "loopsStarted" : "started"]++; }, looped);
}

void SoundsDropped(int count) {
  EM_ASM({ Module["foodtruckAudio"].dropped += $0; }, count);
}

std::optional<int> TakeGrantedSteps() {
  int granted = EM_ASM_INT({ return Module["foodtruckTakeGrantedSteps"](); });
  if (granted < 0) return std::nullopt;
  return granted;
}

double TakeHiddenSeconds() {
  return EM_ASM_DOUBLE({ return Module["foodtruckTakeHiddenSeconds"](); });
}

namespace {
bool firstFrameShown = false;
}  // namespace

void FrameDone(bool drawn) {
  firstFrameShown = firstFrameShown || drawn;
  EM_ASM({ Module["foodtruckFrameDone"]($0); }, drawn);
}

bool FirstFrameShown() {
  return firstFrameShown;
}

}  // namespace engine::browser
