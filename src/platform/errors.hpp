#pragma once
// Errors raised while loading files the game is given (scenes, prefs, sound recipes, input scripts).
// The message always names the file and, where it can, the line or the field at fault.
#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
