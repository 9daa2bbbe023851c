#include "platform/browser.hpp"

#include <emscripten.h>

#include <functional>
#include <utility>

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
std::function<void()> firstGesture;
}  // namespace

void FrameDone(bool drawn) {
  EM_ASM({ Module["foodtruckFrameDone"]($0); }, drawn);
}

void OnFirstGesture(std::function<void()> then) {
  firstGesture = std::move(then);
  EM_ASM({ Module["foodtruckGestureWanted"] = !!$0; }, static_cast<bool>(firstGesture));
}

}  // namespace engine::browser

// Called by the page's listener for the player's touches, clicks and keys (src/web/pre.js) while
// the game has no audio context: what it makes here, inside the gesture, may sound at once.
extern "C" EMSCRIPTEN_KEEPALIVE void foodtruck_first_gesture() {
  if (engine::browser::firstGesture) engine::browser::firstGesture();
}
