#pragma once
// Persistent integer keys, kept in a small JSON object in the per-user data folder. Every write
// is saved at once and atomically: a temporary file of its own in the same folder, fsync, rename
// over the file, fsync of the folder. A damaged file is set aside under a name that says so, and
// the game starts with no keys. Something that is not a keys file at all (a folder, a FIFO, a
// device, a file far too large) or a file the game may not read is left exactly as it is: the
// game runs on no keys for that run and saves nothing over it.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Store {
 public:
  // Far above any real keys file (a few dozen bytes).
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // No file: keys live for the process only.
  Store() = default;
  explicit Store(std::filesystem::path file);

  bool HasKey(const std::string& key) const { return values_.contains(key); }
  int GetInt(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  const std::map<std::string, int>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file was moved to, if that happened at load.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
  // Why the file was left alone at load ("is a folder", "cannot be read (...)"); nothing is
  // saved over it in this run.
  const std::optional<std::string>& refused() const { return refused_; }

  // Runs after every complete save, with the file's name (a platform whose files live in
  // memory can copy them to lasting storage here).
  std::function<void(const std::filesystem::path&)> afterSave;

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, int> values_;
  std::optional<std::filesystem::path> setAside_;
  std::optional<std::string> refused_;
};

}  // namespace engine
