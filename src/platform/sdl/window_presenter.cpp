#include <SDL.h>

#include "platform/presenter.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/world.hpp"

namespace engine {

namespace {

class WindowPresenter : public Presenter {
 public:
  WindowPresenter(SDL_Window* w, SDL_Renderer* r) : window_(w), renderer_(r) {}
  ~WindowPresenter() override {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool PumpEvents(World& world) override {
    int dw, dh, ww, wh;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    world.viewport = {dw, dh};
    for (SDL_Event e; SDL_PollEvent(&e);) {
      if (e.type == SDL_QUIT) return false;
      FeedSdlEvent(e, world.input, {dw, dh}, {ww, wh});
    }
    return true;
  }
  void Present(World& world) override {
    Color bg = world.MainCamera() ? world.MainCamera()->background : Color{};
    SDL_SetRenderDrawColor(renderer_, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  std::string Screenshot(World&, const std::string&) override { return "not drawn yet"; }
  std::optional<Vec2> UiButtonCentre(World&, const std::string&) override { return std::nullopt; }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
};

}  // namespace

std::unique_ptr<Presenter> CreateWindowPresenter(const PresenterOptions& o, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Window* w = SDL_CreateWindow("Food Truck", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  return std::make_unique<WindowPresenter>(w, r);
}

}  // namespace engine
