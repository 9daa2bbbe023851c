#pragma once
// Loading the OpenGL driver is a large part of opening a window: a Mesa driver brings LLVM along,
// tens of milliseconds of mapping and relocating on the thread that creates the renderer. A
// DriverPreload loads the libraries the renderer will ask for on a thread of its own, from its
// construction on, so that the window's other set-up runs beside it; the renderer then finds
// them loaded. It only loads what that renderer would load (nothing when another video or render
// driver is asked for, or another GL vendor is installed); the destructor waits for it.
// Linux desktops only: elsewhere, and in the browser, it does nothing and starts no thread.
#include <thread>

namespace engine {

class DriverPreload {
 public:
  DriverPreload();
  ~DriverPreload();
  DriverPreload(const DriverPreload&) = delete;
  DriverPreload& operator=(const DriverPreload&) = delete;

 private:
  std::thread thread_;
};

}  // namespace engine
