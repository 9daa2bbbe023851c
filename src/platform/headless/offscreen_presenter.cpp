// Offscreen software rendering: the frame is drawn on a plain surface, so screenshots work
// without any display, video driver or GPU.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/presenter.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/world.hpp"

namespace engine {

namespace {

class OffscreenPresenter : public Presenter {
 public:
  OffscreenPresenter(SDL_Surface* surface, SDL_Renderer* renderer, const PresenterOptions& o)
      : surface_(surface),
        renderer_(renderer),
        frame_(std::make_unique<FrameRenderer>(renderer, o.assets)) {
    frame_->SetRasterScale(FrameRenderer::RasterScaleFor({surface->w, surface->h}));
  }
  ~OffscreenPresenter() override {
    frame_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool PumpEvents(World& world) override {
    world.viewport = {surface_->w, surface_->h};
    return true;
  }
  bool Present(World& world) override { return frame_->DrawIfChanged(world); }
  std::string Screenshot(World& world, const std::string& file) override {
    world.viewport = {surface_->w, surface_->h};
    frame_->Draw(world);
    frame_->Invalidate();
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, file.c_str()) != 0) return IMG_GetError();
    return {};
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<FrameRenderer> frame_;
};

}  // namespace

std::unique_ptr<Presenter> CreateOffscreenPresenter(const PresenterOptions& o) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(o.width, 1), std::max(o.height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<OffscreenPresenter>(surface, renderer, o);
}

}  // namespace engine
