#pragma once
// Which sprites a collection has, for switching a sprite by name and for the numbered sprite ids
// tap buttons keep: a sprite's id is its place among its collection's names in sorted order. Each
// world answers for the assets folder it plays from.
#include <filesystem>
#include <string>

#include "platform/render/sprite_catalog.hpp"
#include "platform/world.hpp"

namespace engine {

class SpriteNames : public WorldService {
 public:
  explicit SpriteNames(const std::filesystem::path& assets)
      : catalog_(SpriteCatalog::For(assets)) {}
  // The world's catalogue; one reading the source tree's assets is installed on first use.
  static SpriteNames& Of(World& world);

  int Id(const std::string& collection, const std::string& sprite);  // -1: no such sprite
  const std::string* Name(const std::string& collection, int id);    // nullptr: no such id
  bool Has(const std::string& collection, const std::string& sprite) {
    return Id(collection, sprite) >= 0;
  }
  // Size and pivot; nullptr: no such sprite.
  const SpriteInfo* Info(const std::string& collection, const std::string& sprite);

 private:
  // nullptr (with a warning) when the collection cannot be read.
  const CollectionInfo* Collection(const std::string& name);

  SpriteCatalog& catalog_;
};

}  // namespace engine
