#pragma once
// Text rendered by SDL_ttf into textures, white (the draw call tints it), one block per label at
// the pixel size it has on screen. A block is rendered again only when its text or size changes,
// and dropped when its label was not drawn in a frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/render/text_label.hpp"

namespace engine {

class TextCache {
 public:
  struct Style {
    int pixelSize = 16;
    bool bold = false;
    int wrapPx = 0;
    TextLabel::Align align = TextLabel::Align::Center;
    int outlinePx = 0;
    friend bool operator==(const Style&, const Style&) = default;
  };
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
  // Drops the blocks not asked for since the previous call.
  void EndFrame();

 private:
  struct Entry {
    std::string text;
    Style style;
    Block block;
    bool used = false;
  };
  TTF_Font* Font(bool bold, int pixelSize, int outlinePx);
  SDL_Texture* Render(TTF_Font* font, const std::string& text, int wrapPx, int align);
  static void Free(Block& b);

  SDL_Renderer* renderer_;
  bool ttf_ = false;
  std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
  std::map<const void*, Entry> entries_;
  bool warned_ = false;
};

}  // namespace engine
