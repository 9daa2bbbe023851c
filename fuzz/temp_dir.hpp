#pragma once
// A folder of the fuzz target's own, removed when the process ends; in memory where the machine
// has /dev/shm (the store syncs every write).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

inline const std::filesystem::path& TempDir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string tmpl = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
      tmpl += "/foodtruck-fuzz-XXXXXX";
      if (!::mkdtemp(tmpl.data())) std::abort();
      path = tmpl;
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

}  // namespace fuzzing
