#pragma once
// What the sprite collections under assets/art hold: every sprite's file, natural size and pivot.
// Read from the files once per run (no pixels: the sprite library rasterises them for a screen).
//
// A collection is a folder assets/art/NAME/ of SVGs (PNGs also work, at 100 px per world unit),
// with an optional manifest.json:  {"pivots": {"bar": "left", "level": [0.5, 1]}}
// A pivot is center (the default), left, right, top, bottom, top-left, top-right, bottom-left,
// bottom-right, or [fx, fy]: fractions of the sprite's size from its top-left corner.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/math.hpp"

namespace engine {

// The largest side a sprite's root may give, in SVG px (80 world units; the art stays far below).
inline constexpr float kMaxSpriteSizePx = 8192;

struct SpriteInfo {
  std::filesystem::path file;
  Vec2 sizePx;             // SVG px; 100 px = 1 world unit
  Vec2 pivot{0.5f, 0.5f};  // fractions from the top-left corner
  Vec2 SizeUnits() const { return sizePx * 0.01f; }
};

struct CollectionInfo {
  std::string name;
  std::map<std::string, SpriteInfo> sprites;
};

class SpriteCatalog {
 public:
  explicit SpriteCatalog(std::filesystem::path assets) : assets_(std::move(assets)) {}
  // The catalog of an assets folder, shared for the whole run.
  static SpriteCatalog& For(const std::filesystem::path& assets);

  // Reads the collection on first use; throws LoadError naming the file and field at fault.
  const CollectionInfo& Collection(const std::string& name);
  // nullptr when the sprite does not exist (a broken collection still throws).
  const SpriteInfo* Find(const std::string& collection, const std::string& sprite);

 private:
  std::filesystem::path assets_;
  std::map<std::string, std::unique_ptr<CollectionInfo>> collections_;
};

}  // namespace engine
