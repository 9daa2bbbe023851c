#include "platform/render/text_cache.hpp"

#include "platform/log.hpp"

namespace engine {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes come and go while labels scale; keep a bounded set of open fonts.
constexpr size_t kMaxFonts = 48;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) Warn(std::string("text: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) Free(e.block);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

void TextCache::Free(Block& b) {
  if (b.texture) SDL_DestroyTexture(b.texture);
  if (b.outline) SDL_DestroyTexture(b.outline);
  b = {};
}

TTF_Font* TextCache::Font(bool bold, int pixelSize, int outlinePx) {
  auto key = std::make_tuple(bold, pixelSize, outlinePx);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
  // At 72 dpi a point is a pixel.
  TTF_Font* f = ttf_ ? TTF_OpenFont(bold ? kBold : kRegular, pixelSize) : nullptr;
  if (!f) {
    if (!warned_) Warn(std::string("text: ") + (ttf_ ? TTF_GetError() : "no font library"));
    warned_ = true;
    return nullptr;
  }
  TTF_SetFontOutline(f, outlinePx);
  fonts_[key] = f;
  return f;
}

SDL_Texture* TextCache::Render(TTF_Font* font, const std::string& text, int wrapPx, int align) {
  TTF_SetFontWrappedAlign(font, align);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0, wrapPx)));
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

const TextCache::Block* TextCache::Get(const void* key, const std::string& text,
                                       const Style& style) {
  if (text.empty() || style.pixelSize < 2) return nullptr;
  Entry& e = entries_[key];
  e.used = true;
  if (e.block.texture && e.text == text && e.style == style) return &e.block;
  Free(e.block);
  e.text = text;
  e.style = style;
  int align = style.align == TextLabel::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
              : style.align == TextLabel::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER;
  TTF_Font* font = Font(style.bold, style.pixelSize, 0);
  if (!font) return nullptr;
  e.block.texture = Render(font, text, style.wrapPx, align);
  if (!e.block.texture) return nullptr;
  SDL_QueryTexture(e.block.texture, nullptr, nullptr, &e.block.w, &e.block.h);
  if (style.outlinePx > 0)
    if (TTF_Font* wide = Font(style.bold, style.pixelSize, style.outlinePx))
      e.block.outline =
          Render(wide, text, style.wrapPx ? style.wrapPx + 2 * style.outlinePx : 0, align);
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
}

}  // namespace engine
