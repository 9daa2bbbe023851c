/*
 * Keeps one rendered block per key and hands out pointers to it, rendering anew only when text or
 * style differ. Get marks an entry used, takes matching surfaces from ahead_ or renders them, and
 * uploads them as textures. EndFrame drops the unmarked entries and clears the marks, so it
 * belongs after a frame's last Get.
 */
#include "platform/render/text_cache.hpp"

#include <algorithm>

#include "platform/render/painter.hpp"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) Free(e.block);
  for (TextAhead::Rendered& r : ahead_) {
    SDL_FreeSurface(r.surfaces.letters);
    SDL_FreeSurface(r.surfaces.outline);
  }
}

void TextCache::Free(Block& b) {
  if (b.texture) SDL_DestroyTexture(b.texture);
  if (b.outline) SDL_DestroyTexture(b.outline);
  b = {};
}

SDL_Texture* TextCache::Upload(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* t = Blended(SDL_CreateTextureFromSurface(renderer_, s));
  SDL_FreeSurface(s);
  return t;
}

const TextCache::Block* TextCache::Get(const void* key, const std::string& text,
                                       const Style& style) {
  if (text.empty() || style.pixelSize < 2) return nullptr;
  Entry& e = entries_[key];
  e.used = true;
  // A failed upload leaves the texture null, so the next Get for this key tries again.
  if (e.block.texture && e.text == text && e.style == style) return &e.block;
  // Textures from an earlier Get with this key die here, even within the same frame.
  Free(e.block);
  e.text = text;
  e.style = style;
  TextFonts::Surfaces s;
  auto ahead = std::find_if(ahead_.begin(), ahead_.end(), [&](const TextAhead::Rendered& r) {
    return r.text.key == key && r.text.text == text && r.text.style == style;
  });
  if (ahead != ahead_.end()) {
    s = ahead->surfaces;
    // The surfaces now belong to this call; left in the list, they would be freed again by
    // EndFrame.
    ahead_.erase(ahead);
  } else {
    s = fonts_.Render(text, style);
  }
  e.block.texture = Upload(s.letters);
  if (!e.block.texture) {
    SDL_FreeSurface(s.outline);
    return nullptr;
  }
  SDL_QueryTexture(e.block.texture, nullptr, nullptr, &e.block.w, &e.block.h);
  e.block.outline = Upload(s.outline);
  return &e.block;
}

void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      Free(it->second.block);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (TextAhead::Rendered& r : ahead_) {
    SDL_FreeSurface(r.surfaces.letters);
    SDL_FreeSurface(r.surfaces.outline);
  }
  ahead_.clear();
}

void TextCache::Adopt(TextAhead& ahead) {
  ahead.Finish();
  fonts_.Take(ahead.fonts_);
  for (TextAhead::Rendered& r : ahead.rendered_) ahead_.push_back(std::move(r));
  // Moving copies the raw surface pointers; without this the destructor of `ahead` would free them
  // too.
  ahead.rendered_.clear();
}

}  // namespace engine
