#pragma once
// Text rendered by SDL_ttf into textures, white (the draw call tints it), one block per label at
// the pixel size it has on screen. A block is rendered again only when its text or size changes,
// and dropped when its label was not drawn in a frame. Letters rendered ahead on another thread
// (render/text_ahead.hpp) are only uploaded.
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/render/text_ahead.hpp"
#include "platform/render/text_fonts.hpp"

namespace engine {

class TextCache {
 public:
  using Style = TextStyle;
  struct Block {
    SDL_Texture* texture = nullptr;  // the letters
    SDL_Texture* outline = nullptr;  // the letters widened by the outline, or nullptr
    int w = 0, h = 0;                // the letters' texture size
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text of `key` (a label, or any caller's token) in `style`; nullptr when it cannot be drawn.
  const Block* Get(const void* key, const std::string& text, const Style& style);
  // Drops the blocks not asked for since the previous call, and letters rendered ahead that the
  // frame did not draw.
  void EndFrame();
  // Takes over what `ahead` rendered (waiting for it if it is still at work) and its fonts.
  void Adopt(TextAhead& ahead);

 private:
  struct Entry {
    std::string text;
    Style style;
    Block block;
    bool used = false;
  };
  // The texture of a surface, which it frees; nullptr for none.
  SDL_Texture* Upload(SDL_Surface* s);
  static void Free(Block& b);

  SDL_Renderer* renderer_;
  TextFonts fonts_;
  std::map<const void*, Entry> entries_;
  std::vector<TextAhead::Rendered> ahead_;
};

}  // namespace engine
