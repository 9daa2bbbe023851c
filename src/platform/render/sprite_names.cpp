/*
 * Answers sprite lookups by name or numeric id; each goes through Collection, which turns a
 * LoadError into a warning and nullptr, so callers get -1 or nullptr instead of that exception.
 */
#include "platform/render/sprite_names.hpp"

#include <iterator>
#include <memory>

#include "platform/errors.hpp"
#include "platform/log.hpp"

namespace engine {

SpriteNames& SpriteNames::Of(World& world) {
  if (auto* s = world.Service<SpriteNames>()) return *s;
  auto system = std::make_unique<SpriteNames>(FOODTRUCK_SOURCE_ASSETS);
  // Taken before the move, which leaves `system` null.
  SpriteNames& raw = *system;
  world.AddService(std::move(system));
  return raw;
}

const CollectionInfo* SpriteNames::Collection(const std::string& name) {
  try {
    return &catalog_.Collection(name);
  } catch (const LoadError& e) {
    Warn(e.what());
    return nullptr;
  }
}

int SpriteNames::Id(const std::string& collection, const std::string& sprite) {
  const CollectionInfo* c = Collection(collection);
  if (!c) return -1;
  auto it = c->sprites.find(sprite);
  // With names a, b and d, d has id 2; adding c makes it 3, so stored ids can shift.
  return it == c->sprites.end() ? -1 : static_cast<int>(std::distance(c->sprites.begin(), it));
}

const SpriteInfo* SpriteNames::Info(const std::string& collection, const std::string& sprite) {
  const CollectionInfo* c = Collection(collection);
  if (!c) return nullptr;
  auto it = c->sprites.find(sprite);
  return it == c->sprites.end() ? nullptr : &it->second;
}

const std::string* SpriteNames::Name(const std::string& collection, int id) {
  const CollectionInfo* c = Collection(collection);
  // Checked before std::next, which must not step past the end: three sprites allow ids 0 to 2.
  if (!c || id < 0 || id >= static_cast<int>(c->sprites.size())) return nullptr;
  return &std::next(c->sprites.begin(), id)->first;
}

}  // namespace engine
