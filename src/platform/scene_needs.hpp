#pragma once
// What a scene file asks for, read without building it: so that the scene likely to come next
// can be made ready while the current one is idle. SceneLoader::NeedsOf reads it (here, in
// scene_needs.cpp), from the files the scene's build then finds parsed.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.hpp"

namespace engine {

struct SceneNeeds {
  using Sprite = std::pair<std::string, std::string>;  // collection, sprite
  struct Shown {
    Sprite sprite;
    // Its local units to world units at the start, from the positions, turns and scales of it
    // and its parents; nullopt where the file alone does not say where it is drawn (inside a UI
    // panel, placed by its anchor) or how (sized, tiled, through a material).
    std::optional<Affine> world;
    // Where it falls in the draw list (render/draw_list.hpp): its sorting order, its distance
    // to the camera, whether it is in the screen-space UI; and whether a clip rectangle of it
    // or a parent cuts it.
    int order = 0;
    float z = 0;
    bool ui = false;
    bool clipped = false;
  };
  struct Camera {
    Vec2 centre;
    float zoom = 1;
  };
  std::vector<Sprite> sprites;     // every "collection/sprite" the file names, in any field
  // The sprites of the objects active when it starts; first those of the objects a behaviour
  // shows as it begins (see FieldList::Shows), which are in front of the rest.
  std::vector<Shown> shown;
  std::optional<Camera> camera;    // the first active camera's, when its place is known
  std::vector<std::string> clips;  // every name of a sound recipe in it
};

}  // namespace engine
