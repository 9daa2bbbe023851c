#include "platform/process_memory.hpp"

#include <cstdio>
#include <cstring>

namespace engine {

std::optional<ResidentMemory> ReadResidentMemory() {
#if defined(__linux__)
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return std::nullopt;
  ResidentMemory m;
  bool now = false, peak = false;
  char line[256];
  unsigned long long kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "VmRSS: %llu kB", &kb) == 1)
      m.now = kb * 1024, now = true;
    else if (std::sscanf(line, "VmHWM: %llu kB", &kb) == 1)
      m.peak = kb * 1024, peak = true;
  }
  std::fclose(f);
  if (now && peak) return m;
#endif
  return std::nullopt;
}

}  // namespace engine
