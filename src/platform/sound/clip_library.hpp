#pragma once
// The game's sound clips by name: NAME is the recipe assets/sounds/NAME.json, synthesised the first
// time something asks for it and kept for the rest of the run.
#include <filesystem>
#include <map>
#include <string>

#include "platform/audio/synth.hpp"

namespace engine {

class ClipLibrary {
 public:
  explicit ClipLibrary(std::filesystem::path soundsDir);

  std::filesystem::path FileOf(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Throws LoadError naming the recipe file, and the field at fault, for a missing or broken
  // recipe. The reference stays valid for the library's life.
  const audio::Clip& Get(const std::string& name);
  bool Loaded(const std::string& name) const { return clips_.contains(name); }

 private:
  std::filesystem::path dir_;
  std::map<std::string, audio::Clip, std::less<>> clips_;
};

}  // namespace engine
