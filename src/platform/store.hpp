#pragma once
// Persistent integer keys, kept in a small JSON object in the per-user data folder. Every write
// is saved at once and atomically (temp file, fsync, rename). A damaged file is set aside under a
// name that says so, and the game starts with no keys.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Store {
 public:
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

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, int> values_;
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace engine
