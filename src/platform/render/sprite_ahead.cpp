#include "platform/render/sprite_ahead.hpp"

#include "platform/frame_work.hpp"

namespace engine {

SpriteAhead::SpriteAhead(std::vector<Sprite> sprites, float scale, int maxSide,
                         std::filesystem::path cacheDir, std::filesystem::path shipped)
    : sprites_(std::move(sprites)),
      scale_(scale),
      maxSide_(maxSide),
      cacheDir_(std::move(cacheDir)),
      shipped_(std::move(shipped)) {
#if FOODTRUCK_THREADS
  thread_ = std::thread([this] {
    cache_ = std::make_shared<SpriteCache>(cacheDir_);
    if (!shipped_.empty()) cache_->AlsoRead(shipped_);
    for (const Sprite& s : sprites_)
      made_.push_back({s.key, CacheKeyOf(*s.info, scale_, maxSide_),
                       RasteriseForTexture(*s.info, scale_, maxSide_, cache_.get())});
  });
#endif
}

SpriteAhead::~SpriteAhead() {
  Finish();
  for (Made& m : made_) SDL_FreeSurface(m.pixels.surface);
}

void SpriteAhead::Finish() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace engine
