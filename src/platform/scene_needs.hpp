#pragma once
// What a scene file asks for, read without building it: so that the scene likely to come next
// can be made ready while the current one is idle.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct SceneNeeds {
  using Sprite = std::pair<std::string, std::string>;  // collection, sprite
  std::vector<Sprite> sprites;     // every "collection/sprite" the file names, in any field
  std::vector<Sprite> shown;       // the sprites of the objects active when it starts
  std::vector<std::string> clips;  // every name of a sound recipe in it
};

}  // namespace engine
