// The fonts' letters: the greatest block a text may make, which lets a frame leave out a label it
// cannot show before rendering it, is never smaller than what the fonts render.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/render/text_fonts.hpp"

using engine::TextFonts;
using engine::TextStyle;

namespace {

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace

TEST(TextFonts, NoTextRendersLargerThanItsGreatestBlock) {
  struct Case {
    const char* text;
    int pixelSize;
    bool bold;
    int wrapPx;
    int outlinePx;
  };
  const Case cases[] = {
      {"Closing time?", 30, true, 0, 0},
      {"WWWWWWWW", 40, true, 0, 0},  // the widest ASCII letter
      {"Accept", 28, true, 0, 3},    // outlined
      {"Two\nlines", 24, false, 0, 0},
      {"Before the first order, please read how the game treats your data.", 20, false, 300, 0},
      {"Unbreakablewordlongerthanitswrap", 20, false, 60, 2},
      {"\xC3\x9C"
       "ber \xE2\x80\x94 caf\xC3\xA9 \xE2\x82\xAC 5",
       32, false, 0, 0},                                         // beyond ASCII
      {"\xEF\xB7\xBD\xE2\x80\x83\xE2\x80\x83", 50, true, 0, 0},  // very wide letters and spaces
  };
  TextFonts fonts;
  for (const Case& c : cases) {
    TextStyle style{c.pixelSize, c.bold, c.wrapPx, engine::TextLabel::Align::Center, c.outlinePx};
    TextFonts::Surfaces s = fonts.Render(c.text, style);
    ASSERT_NE(s.letters, nullptr) << c.text;
    SDL_Point most = TextFonts::MaxBlock(c.text, style);
    for (SDL_Surface* block : {s.letters, s.outline}) {
      if (!block) continue;
      EXPECT_LE(block->w, most.x) << c.text;
      EXPECT_LE(block->h, most.y) << c.text;
    }
    SDL_FreeSurface(s.letters);
    SDL_FreeSurface(s.outline);
  }
}

TEST(TextFonts, EveryLetterOfBothFontsFitsTheGreatestBlock) {
  // One letter at a time, each as wide as it may be: the bound holds for every letter the fonts
  // have, not just the ones the game writes today.
  TextFonts fonts;
  for (auto [bold, size] : {std::pair{false, 64}, std::pair{true, 64}, std::pair{true, 13}}) {
    TextStyle style{size, bold, 0, engine::TextLabel::Align::Left, 0};
    int checked = 0;
    for (char32_t c = 0x21; c < 0x10000; ++c) {
      if (c >= 0xD800 && c < 0xE000) continue;  // not letters
      std::string letter = Utf8(c);
      TextFonts::Surfaces s = fonts.Render(letter, style);
      if (!s.letters) continue;
      ++checked;
      SDL_Point most = TextFonts::MaxBlock(letter, style);
      EXPECT_LE(s.letters->w, most.x) << "U+" << std::hex << static_cast<unsigned>(c);
      EXPECT_LE(s.letters->h, most.y) << "U+" << std::hex << static_cast<unsigned>(c);
      SDL_FreeSurface(s.letters);
      SDL_FreeSurface(s.outline);
      if (HasFailure()) return;
    }
    EXPECT_GT(checked, 3000) << "the font has its letters";
  }
}
