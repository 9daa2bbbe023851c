#pragma once
// What the engine asks of the page it runs in, in the browser build; on the desktop every answer
// is the desktop's and nothing happens.
#include <filesystem>
#include <optional>

namespace engine::browser {

#ifdef __EMSCRIPTEN__
// The folder the page keeps on IndexedDB: mounted and read back before main runs.
inline const std::filesystem::path kDataDir = "/data";
// Copies the data folder to IndexedDB (after a write), at most one copy at a time.
void SaveDataFolder();
// Whether the page may play sound yet: browsers keep it locked until the first touch, click or key.
bool AudioUnlocked();
// While a test on the page holds the game's clock: the fixed steps it granted since the last
// call (maybe 0), which this frame runs instead of those the clock says are due; nullopt while
// the clock runs.
std::optional<int> TakeGrantedSteps();
// The end of a display frame, `drawn` when it showed a new picture: counted for the page, which
// also learns when the first picture was shown.
void FrameDone(bool drawn);
#else
inline void SaveDataFolder() {}
inline bool AudioUnlocked() {
  return true;
}
inline void FrameDone(bool) {}
#endif

}  // namespace engine::browser
