#pragma once
// Object fields the scene file must fill. A scene that leaves one out fails while it loads, with
// the object and the field named, instead of failing at the first tap.
#include <string>
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/errors.hpp"
#include "platform/object.hpp"
#include "platform/refs.hpp"
#include "platform/world.hpp"

namespace game {

inline void RequireField(const engine::Behaviour& b, const engine::ObjectRef& ref,
                         std::string_view field) {
  if (ref) return;
  throw engine::LoadError("scene " + std::to_string(b.world().sceneIndex()) + ": object \"" +
                          b.gameObject().name() + "\": behaviours." + std::string(b.TypeName()) +
                          "." + std::string(field) + ": not set (expected the name of an object)");
}

}  // namespace game
