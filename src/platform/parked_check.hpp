#pragma once
// Nothing parked within reach: objects that a scene keeps out of sight until they slide in must
// wait beyond the widest window, at both bounds of the visible area (camera.hpp). When a scene
// is built, an active object with a collider or a sprite that is not fully transparent, that
// lies (in part) inside the 4:3 or the 2.4:1 visible area but wholly outside the design area,
// shows on some windows and not on others, and can be tapped there; the loader warns about it,
// naming the scene file and the object. An object meant to be seen there (scenery beyond the
// design area) is marked in the scene file with "seenInMargin": true. Screen-space UI is placed
// on the picture, not in the world, and is not checked.
#include <filesystem>
#include <vector>

#include "platform/camera.hpp"
#include "platform/object.hpp"

namespace engine {

struct ParkedObject {
  const GameObject* object;
  Vec2 min, max;  // world bounds of its collider and sprite
};

// Of `objects`, those in the margin of the camera at `centre` and `zoom` (none without a
// camera: the design area at the origin); sprites sized from the collections under `assets`.
std::vector<ParkedObject> FindParked(const std::vector<GameObject*>& objects, Vec2 centre,
                                     float zoom, const std::filesystem::path& assets);

}  // namespace engine
