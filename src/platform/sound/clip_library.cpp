#include "platform/sound/clip_library.hpp"

#include "platform/errors.hpp"

namespace engine {

ClipLibrary::ClipLibrary(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {}

std::filesystem::path ClipLibrary::FileOf(const std::string& name) const {
  return dir_ / (name + ".json");
}

bool ClipLibrary::Exists(const std::string& name) const {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(FileOf(name), ec);
}

const audio::Clip& ClipLibrary::Get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (!Exists(name))
    throw LoadError(FileOf(name).string() + ": no such sound recipe (sound \"" + name + "\")");
  return clips_.emplace(name, audio::LoadRecipeFile(FileOf(name))).first->second;
}

}  // namespace engine
