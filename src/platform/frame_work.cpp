#include "platform/frame_work.hpp"

#include <SDL.h>

#include <utility>
#include <vector>

namespace engine {

namespace {

struct Registered {
  int id;
  FrameWorkSource source;
};

std::vector<Registered>& Sources() {
  static std::vector<Registered> sources;
  return sources;
}

}  // namespace

int AddFrameWork(FrameWorkSource source) {
  static int next = 0;
  Sources().push_back({++next, std::move(source)});
  return next;
}

void RemoveFrameWork(int id) {
  std::erase_if(Sources(), [id](const Registered& r) { return r.id == id; });
}

bool RunFrameWork(double seconds) {
  const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  auto spent = [&] {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
  };
  bool ranAny = false;
  for (;;) {
    bool ran = false;
    // By id, not by reference: a job may add or remove sources (a library made or destroyed).
    std::vector<int> ids;
    for (const Registered& r : Sources()) ids.push_back(r.id);
    for (int id : ids) {
      if (ranAny && spent() >= seconds) return true;
      FrameWorkSource source;
      for (const Registered& r : Sources())
        if (r.id == id) source = r.source;
      if (source && source()) ran = ranAny = true;
    }
    if (!ran) return false;
  }
}

}  // namespace engine
