#pragma once
// Texts a coming frame will draw, rendered on a thread of their own while the drawing thread does
// something else (a window's first frame, while its renderer is being made). TextCache::Adopt
// then takes their letters and fonts over, and only uploads them. In a build without threads (the
// browser's) nothing is rendered ahead: the frame renders its texts itself, as always.
#include <string>
#include <thread>
#include <vector>

#include "platform/render/text_fonts.hpp"

namespace engine {

class TextAhead {
 public:
  struct Text {
    const void* key;  // as TextCache::Get's
    std::string text;
    TextStyle style;
  };
  explicit TextAhead(std::vector<Text> texts);
  // Waits for the thread; frees the letters nobody adopted.
  ~TextAhead();
  TextAhead(const TextAhead&) = delete;
  TextAhead& operator=(const TextAhead&) = delete;
  // Waits for the thread: from then on the font library is the caller's thread's again.
  void Finish();

 private:
  friend class TextCache;
  struct Rendered {
    Text text;
    TextFonts::Surfaces surfaces;
  };

  std::vector<Text> texts_;
  TextFonts fonts_;  // made here, used by the thread until Finish
  std::vector<Rendered> rendered_;
  std::thread thread_;
};

}  // namespace engine
