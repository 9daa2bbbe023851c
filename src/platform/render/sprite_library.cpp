#include "platform/render/sprite_library.hpp"

#include <cmath>

#include "platform/errors.hpp"
#include "platform/log.hpp"
#include "platform/particles.hpp"
#include "platform/render/animator.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace engine {

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& assets)
    : renderer_(renderer), catalog_(SpriteCatalog::For(assets)) {}

void SpriteLibrary::SetScale(float scale) {
  if (scale <= 0 || std::abs(scale - scale_) < 1e-4f) return;
  scale_ = scale;
  atlases_.clear();
}

void SpriteLibrary::WarnOnce(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second) Warn(text);
}

SpriteAtlas* SpriteLibrary::Atlas(const std::string& collection) {
  auto it = atlases_.find(collection);
  if (it != atlases_.end()) return it->second.get();
  std::unique_ptr<SpriteAtlas> atlas;
  try {
    atlas = SpriteAtlas::Build(renderer_, catalog_.Collection(collection), scale_);
  } catch (const LoadError& e) {
    WarnOnce(collection, e.what());
  }
  // A broken collection is remembered as null, so it is not read again every frame.
  return (atlases_[collection] = std::move(atlas)).get();
}

std::optional<SpriteLibrary::Image> SpriteLibrary::Find(const std::string& collection,
                                                        const std::string& sprite) {
  if (collection.empty() || sprite.empty()) return std::nullopt;
  SpriteAtlas* atlas = Atlas(collection);
  if (!atlas) return std::nullopt;
  const SpriteAtlas::Entry* e = atlas->Find(sprite);
  const SpriteInfo* info = e ? catalog_.Find(collection, sprite) : nullptr;
  if (!info) {
    WarnOnce(collection + "/" + sprite,
             "no sprite \"" + sprite + "\" in collection \"" + collection + "\"");
    return std::nullopt;
  }
  return Image{e->texture, e->src, info};
}

void SpriteLibrary::Preload(const World& world) {
  for (GameObject* o : world.Objects()) {
    if (auto* s = o->Get<SpriteRenderer>(); s && !s->collection.empty()) Atlas(s->collection);
    if (auto* p = o->Get<ParticleEmitter>(); p && !p->settings.collection.empty())
      Atlas(p->settings.collection);
    if (auto* a = o->Get<SpriteAnimator>(); a && !a->collection.empty()) Atlas(a->collection);
  }
}

}  // namespace engine
