// The prefs file: whatever bytes it holds, the store starts (with the keys, or with none and the
// file set aside), and a write afterwards leaves a file that loads back to the same keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/store.hpp"
#include "temp_dir.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder each time: the store leaves damaged files beside the prefs file.
  std::filesystem::path dir = fuzzing::TempDir() / "prefs", file = dir / "prefs.json";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Store store(file);
  if (store.setAside() && store.HasKey("lock")) std::abort();  // set aside means no keys
  if (store.refused()) std::abort();                           // a regular file, small enough
  int lock = store.GetInt("lock");
  store.SetInt("lock", lock == std::numeric_limits<int>::max() ? 0 : lock + 1);
  engine::Store again(file);
  if (again.setAside() || again.values() != store.values()) std::abort();
  return 0;
}
