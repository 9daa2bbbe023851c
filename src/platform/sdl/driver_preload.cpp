#include "platform/sdl/driver_preload.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#endif

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool Exists(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

constexpr int kFlags = RTLD_NOW | RTLD_LOCAL;

// Loads what SDL's OpenGL renderer on X11 will load, in the order it loads it, bound now as the
// renderer binds it, so that nothing is left for its thread to do; nothing when it would not take
// this path at all. Kept loaded: the renderer holds it for as long as the window lives.
void Preload() {
  std::string video = Env("SDL_VIDEODRIVER"), render = Env("SDL_RENDER_DRIVER");
  if (Env("DISPLAY").empty() || (!video.empty() && video != "x11") ||
      (!render.empty() && render != "opengl") || !Env("SDL_VIDEO_X11_FORCE_EGL").empty())
    return;
  std::string gl = Env("SDL_VIDEO_GL_DRIVER");
  if (!dlopen(gl.empty() ? "libGL.so.1" : gl.c_str(), kFlags)) return;
  std::string vendor = Env("__GLX_VENDOR_LIBRARY_NAME");
  if (!vendor.empty() && vendor != "mesa") return;
  // Mesa's GLX, and the driver it opens: one file for all of Mesa's drivers (they are links to
  // it), in LIBGL_DRIVERS_PATH or the dri/ folder beside the GLX library.
  void* glx = dlopen("libGLX_mesa.so.0", kFlags);
  char origin[PATH_MAX] = "";
  if (!glx || dlinfo(glx, RTLD_DI_ORIGIN, origin) != 0) return;
  // Another vendor's GLX beside Mesa's: the display may well be theirs.
  if (vendor.empty() && Exists(std::string(origin) + "/libGLX_nvidia.so.0")) return;
  std::string dir = Env("LIBGL_DRIVERS_PATH");
  dir = dir.empty() ? std::string(origin) + "/dri" : dir.substr(0, dir.find(':'));
  if (Exists(dir + "/swrast_dri.so")) dlopen((dir + "/swrast_dri.so").c_str(), kFlags);
}

}  // namespace

DriverPreload::DriverPreload()
    : thread_([] {
        pthread_setname_np(pthread_self(), "gl-preload");
        Preload();
      }) {}

DriverPreload::~DriverPreload() {
  thread_.join();
}

#else

DriverPreload::DriverPreload() = default;
DriverPreload::~DriverPreload() = default;

#endif

}  // namespace engine
