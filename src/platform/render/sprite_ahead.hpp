#pragma once
// Sprites a coming frame will draw, made on a thread of their own (read from the disk cache as a
// rule) while the drawing thread does something else (a window's first frame, while its renderer
// is being made). SpriteLibrary::Adopt then takes the pixels and the disk cache over: the frame
// only uploads them. In a build without threads (the browser's) nothing is made ahead.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/rasterise.hpp"
#include "platform/render/sprite_cache.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace engine {

class SpriteAhead {
 public:
  using Key = std::pair<std::string, std::string>;  // collection, sprite
  struct Sprite {
    Key key;
    const SpriteInfo* info;
  };
  // `scale` and `maxSide` as the library's (see rasterise.hpp); the disk cache in `cacheDir`,
  // reading `shipped` first (none: empty).
  SpriteAhead(std::vector<Sprite> sprites, float scale, int maxSide, std::filesystem::path cacheDir,
              std::filesystem::path shipped);
  // Waits for the thread; frees the pixels nobody adopted.
  ~SpriteAhead();
  SpriteAhead(const SpriteAhead&) = delete;
  SpriteAhead& operator=(const SpriteAhead&) = delete;

  // Waits for the thread.
  void Finish();

 private:
  friend class SpriteLibrary;
  struct Made {
    Key key;
    std::string cacheKey;  // CacheKeyOf: the pixels fit a library that would make the same
    SpritePixels pixels;
  };

  std::vector<Sprite> sprites_;
  float scale_;
  int maxSide_;
  std::filesystem::path cacheDir_, shipped_;
  std::shared_ptr<SpriteCache> cache_;  // made by the thread
  std::vector<Made> made_;
  std::thread thread_;
};

}  // namespace engine
