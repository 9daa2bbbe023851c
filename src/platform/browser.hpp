#pragma once
// What the engine asks of the page it runs in, in the browser build; on the desktop every answer
// is the desktop's and nothing happens.
#include <filesystem>
#include <functional>
#include <optional>

namespace engine::browser {

#ifdef __EMSCRIPTEN__
// The folder the page keeps on IndexedDB: mounted and read back before main runs.
inline const std::filesystem::path kDataDir = "/data";
// Copies the data folder to IndexedDB (after a write), at most one copy at a time.
void SaveDataFolder();
// Whether the page may play sound yet: browsers keep it locked until the first touch, click or key.
bool AudioUnlocked();
// Sounds the game started (`looped`: one that loops, such as the music), and those it asked for
// while the sound was locked and dropped: counted for the page's tests.
void SoundStarted(bool looped);
void SoundsDropped(int count);
// While a test on the page holds the game's clock: the fixed steps it granted since the last
// call (maybe 0), which this frame runs instead of those the clock says are due; nullopt while
// the clock runs.
std::optional<int> TakeGrantedSteps();
// The seconds the tab spent hidden since the last call: a hidden tab gets no frames, and that
// time is a pause, not time the game is behind.
double TakeHiddenSeconds();
// The end of a display frame, `drawn` when it showed a new picture: counted for the page, which
// also learns when the first picture was shown.
void FrameDone(bool drawn);
// What to run at the player's touches, clicks and keys while the page has no audio context, from
// the page's event listener between frames; an empty function forgets it.
void OnFirstGesture(std::function<void()> then);
#else
inline void SaveDataFolder() {}
inline bool AudioUnlocked() {
  return true;
}
inline void SoundStarted(bool) {}
inline void SoundsDropped(int) {}
inline void FrameDone(bool) {}
#endif

}  // namespace engine::browser
