#pragma once
// The open fonts of SDL_ttf (DejaVu Sans, regular and bold, one per pixel size and outline) and
// the letters of a text rendered with them into a white surface (the draw call tints it). Owned
// by one thread at a time: the font library is not safe to use from two at once.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/render/text_label.hpp"

namespace engine {

struct TextStyle {
  int pixelSize = 16;
  bool bold = false;
  int wrapPx = 0;
  TextLabel::Align align = TextLabel::Align::Center;
  int outlinePx = 0;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class TextFonts {
 public:
  TextFonts();
  ~TextFonts();
  TextFonts(const TextFonts&) = delete;
  TextFonts& operator=(const TextFonts&) = delete;

  struct Surfaces {
    SDL_Surface* letters = nullptr;  // nullptr when the text cannot be drawn
    SDL_Surface* outline = nullptr;  // the letters widened by the outline, or nullptr
  };
  // The text's letters in `style`; the caller frees the surfaces.
  Surfaces Render(const std::string& text, const TextStyle& style);
  // At least the width and height in pixels of the letters (and of the outline) Render makes of
  // `text` in `style`, from the fonts' widest letters and their line height: no font is opened,
  // so a label can be left out of a frame it cannot be seen in before anything is rendered.
  static SDL_Point MaxBlock(const std::string& text, const TextStyle& style);
  // Takes over the fonts `other` has open that this has not.
  void Take(TextFonts& other);

 private:
  TTF_Font* Font(bool bold, int pixelSize, int outlinePx);
  SDL_Surface* Letters(TTF_Font* font, const std::string& text, int wrapPx, int align);

  bool ttf_ = false;
  std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
  bool warned_ = false;
};

}  // namespace engine
