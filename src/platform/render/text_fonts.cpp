#include "platform/render/text_fonts.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"

namespace engine {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes come and go while labels scale; keep a bounded set of open fonts.
constexpr size_t kMaxFonts = 48;
// Of both fonts, in em: the widest printable ASCII letter (bold "W") and the widest of all, and
// the height of a line with its tallest letters (two accents above a capital) in it. The tests
// hold both fonts to these.
constexpr float kWidestAsciiEm = 1.11f;
constexpr float kWidestEm = 2.02f;
constexpr float kLineEm = 1.7f;

}  // namespace

TextFonts::TextFonts() {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) Warn(std::string("text: ") + TTF_GetError());
}

TextFonts::~TextFonts() {
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

TTF_Font* TextFonts::Font(bool bold, int pixelSize, int outlinePx) {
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

SDL_Surface* TextFonts::Letters(TTF_Font* font, const std::string& text, int wrapPx, int align) {
  TTF_SetFontWrappedAlign(font, align);
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                        static_cast<Uint32>(std::max(0, wrapPx)));
}

TextFonts::Surfaces TextFonts::Render(const std::string& text, const TextStyle& style) {
  Surfaces s;
  int align = style.align == TextLabel::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
              : style.align == TextLabel::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER;
  TTF_Font* font = Font(style.bold, style.pixelSize, 0);
  if (!font) return s;
  s.letters = Letters(font, text, style.wrapPx, align);
  if (!s.letters || style.outlinePx <= 0) return s;
  if (TTF_Font* wide = Font(style.bold, style.pixelSize, style.outlinePx))
    s.outline = Letters(wide, text, style.wrapPx ? style.wrapPx + 2 * style.outlinePx : 0, align);
  return s;
}

SDL_Point TextFonts::MaxBlock(const std::string& text, const TextStyle& style) {
  // Per byte: a letter beyond ASCII takes two bytes or more, so counting each byte as a widest
  // letter bounds it too. A pixel more for each letter: advances are rounded to whole pixels.
  const float size = static_cast<float>(style.pixelSize);
  auto widthOf = [&](unsigned char c) {
    return (c < 0x80 ? kWidestAsciiEm : kWidestEm) * size + 1;
  };
  float line = 0, widest = 0, word = 0, longestWord = 0;
  int lines = 1;
  for (unsigned char c : text) {
    if (c == '\n') {
      ++lines;
      widest = std::max(widest, line);
      line = word = 0;
      continue;
    }
    line += widthOf(c);
    word = c == ' ' ? 0 : word + widthOf(c);
    longestWord = std::max(longestWord, word);
  }
  widest = std::max(widest, line);
  if (style.wrapPx > 0) {
    // Wrapped lines are no wider than the wrap (a longer word may stand alone on one), and
    // there are at most as many as letters.
    widest = std::min(widest, std::max(static_cast<float>(style.wrapPx), longestWord));
    lines = std::max(lines, static_cast<int>(text.size()));
  }
  const int edge = 2 * std::max(style.outlinePx, 0);
  return {static_cast<int>(std::ceil(widest)) + edge,
          static_cast<int>(std::ceil(lines * (kLineEm * size + 2))) + edge};
}

void TextFonts::Take(TextFonts& other) {
  for (auto& [key, f] : other.fonts_)
    if (fonts_.size() < kMaxFonts && fonts_.emplace(key, f).second) f = nullptr;
  std::erase_if(other.fonts_, [](const auto& kv) {
    if (kv.second) TTF_CloseFont(kv.second);
    return true;
  });
}

}  // namespace engine
