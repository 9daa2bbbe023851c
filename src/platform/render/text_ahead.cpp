/*
 * Renders a list of texts on a worker thread, which alone uses fonts_ and rendered_ until Finish
 * joins it.
 */
#include "platform/render/text_ahead.hpp"

#include "platform/frame_work.hpp"

namespace engine {

TextAhead::TextAhead(std::vector<Text> texts) : texts_(std::move(texts)) {
#if FOODTRUCK_THREADS
  thread_ = std::thread([this] {
    for (Text& t : texts_) {
      TextFonts::Surfaces s = fonts_.Render(t.text, t.style);
      if (s.letters) rendered_.push_back({std::move(t), s});
    }
  });
#endif
}

TextAhead::~TextAhead() {
  Finish();
  for (Rendered& r : rendered_) {
    SDL_FreeSurface(r.surfaces.letters);
    SDL_FreeSurface(r.surfaces.outline);
  }
}

void TextAhead::Finish() {
  // Once joined, the thread is no longer joinable, so the destructor can call this again.
  if (thread_.joinable()) thread_.join();
}

}  // namespace engine
