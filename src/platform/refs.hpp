#pragma once
// References that the scene file fills in by name.
#include <string>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace engine {

// A scene object, held by id so that a destroyed object reads as null instead of dangling.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* o) : world_(o ? &o->world() : nullptr), id_(o ? o->id() : 0) {}
  GameObject* get() const { return world_ ? world_->Get(id_) : nullptr; }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  World* world_ = nullptr;
  ObjectId id_ = 0;
};

// A sprite of a collection, written "collection/sprite" in scene files.
struct SpriteRef {
  std::string collection;
  std::string name;
};

}  // namespace engine
