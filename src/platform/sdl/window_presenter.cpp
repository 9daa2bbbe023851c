// The game's window: resizable, HiDPI-correct (the drawable's pixels, not the window's points),
// F11 or Alt+Enter for desktop full screen, F1 for the debug overlay. Frames pace to the display
// (vsync, or a timer on a renderer without it). A frame that would show the same picture as the
// one on screen is neither drawn nor presented: a still screen costs next to nothing.
#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#endif

#include <memory>
#include <optional>
#include <string>

#include "platform/frame_work.hpp"
#include "platform/presenter.hpp"
#include "platform/render/debug_overlay.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sprite_ahead.hpp"
#include "platform/render/text_ahead.hpp"
#include "platform/sdl/driver_preload.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/world.hpp"

namespace engine {

namespace {

// A new pixel density is applied once the window has kept its size this long, so that dragging
// a window edge does not rasterise every collection at every step.
constexpr Uint64 kSettleMs = 300;

#ifdef __EMSCRIPTEN__
// A browser's software GL builds its drawing routines for each new combination of program,
// blending, filter and render target the first time it draws with it, and the page waits for
// that before it can show the frame. These draws use the first frame's combinations (sprites'
// and fills' RGBA32 textures, blended or not, filtered or not) on the canvas's own buffer, and
// are sent to be done now, while the first frame is still being made. The first frame clears
// the whole canvas, so none of them is seen. (Warming the texts' ARGB8888 program as well made
// the first frame slower, not faster.)
void WarmDrawStates(SDL_Renderer* r) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 3, 3);
  SDL_Texture* target =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
  if (t && target) {
    const Uint32 white[9] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    SDL_UpdateTexture(t, nullptr, white, 3 * sizeof(Uint32));
    const SDL_Rect dst{0, 0, 1, 1};
    for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE})
      for (SDL_ScaleMode filter : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, filter);
        SDL_RenderCopy(r, t, nullptr, &dst);
        SDL_RenderFlush(r);
      }
    glFlush();
    // Drawing elsewhere ends the canvas's pass, which the driver may hold a flush back for.
    SDL_SetRenderTarget(r, target);
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_RenderFlush(r);
    glFlush();
    SDL_SetRenderTarget(r, nullptr);
  }
  for (SDL_Texture* each : {t, target})
    if (each) SDL_DestroyTexture(each);
}
#endif

class WindowPresenter : public Presenter {
 public:
  WindowPresenter(SDL_Window* w, SDL_Renderer* r, const PresenterOptions& o, TextAhead* texts,
                  SpriteAhead* sprites)
      : window_(w), renderer_(r), frame_(std::make_unique<FrameRenderer>(r, o.assets)) {
    if (texts) frame_->text().Adopt(*texts);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    vsync_ = info.flags & SDL_RENDERER_PRESENTVSYNC;
    frame_->DrawLateSprites(true);
    if (sprites)
      frame_->sprites().Adopt(*sprites);  // with the cache it read them from
    else if (o.spriteCache)
      frame_->sprites().UseCache(*o.spriteCache / "sprites", o.shippedSprites);
  }
  ~WindowPresenter() override {
    frame_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool PumpEvents(World& world) override {
    Viewport drawable = DrawableSize(), win;
    SDL_GetWindowSize(window_, &win.width, &win.height);
    world.viewport = drawable;
    for (SDL_Event e; SDL_PollEvent(&e);) {
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        SDL_Keycode k = e.key.keysym.sym;
        bool alt = e.key.keysym.mod & KMOD_ALT;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
          ToggleFullScreen();
          continue;
        }
        if (k == SDLK_F1) {
          overlay_ = !overlay_;
          frame_->Invalidate();
        }
      }
      // The window system may have lost what was shown.
      if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED)
        frame_->Invalidate();
      if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
        frame_->Invalidate();
      FeedSdlEvent(e, world.input, drawable, win);
    }
    return true;
  }

  bool Present(World& world) override {
    if (world.input.cursorVisible != cursorShown_) {
      cursorShown_ = world.input.cursorVisible;
      SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
    }
    UpdateDensity();
    // The overlay follows the pointer: drawn every frame while it is on.
    if (overlay_) frame_->Invalidate();
    if (!frame_->DrawIfChanged(world)) return false;
    if (overlay_) DrawDebugOverlay(world, *frame_);
    SDL_RenderPresent(renderer_);
    frame_->sprites().FrameShown();
#ifndef __EMSCRIPTEN__
    if (!vsync_) Pace();  // in a browser the page's animation frames pace the loop
#endif
    return true;
  }

  std::string Screenshot(World& world, const std::string& file) override {
    UpdateDensity();
    frame_->Draw(world);
    if (overlay_) DrawDebugOverlay(world, *frame_);
    frame_->Invalidate();  // drawn, but not shown
    Viewport vp = DrawableSize();
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, vp.width, vp.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return SDL_GetError();
    std::string error;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
      error = SDL_GetError();
    else if (IMG_SavePNG(s, file.c_str()) != 0)
      error = IMG_GetError();
    SDL_FreeSurface(s);
    return error;
  }

  bool Visible() const override {
    return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
  }

 private:
  Viewport DrawableSize() const {
    Viewport vp;
    SDL_GetRendererOutputSize(renderer_, &vp.width, &vp.height);
    return vp;
  }

  void UpdateDensity() {
    float wanted = FrameRenderer::RasterScaleFor(DrawableSize());
    Uint64 now = SDL_GetTicks64();
    if (!densitySet_ || wanted == frame_->sprites().scale()) {
      frame_->SetRasterScale(wanted);
      densitySet_ = true;
      pendingScale_ = 0;
    } else if (wanted != pendingScale_) {
      pendingScale_ = wanted;
      pendingSince_ = now;
    } else if (now - pendingSince_ >= kSettleMs) {
      frame_->SetRasterScale(wanted);
      pendingScale_ = 0;
    }
  }

  void ToggleFullScreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  // Without vsync, waits out the rest of a display frame at 60 Hz.
  void Pace() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    double spent = static_cast<double>(now - lastPresent_) / static_cast<double>(freq);
    double rest = 1.0 / 60 - spent;
    if (lastPresent_ && rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
    lastPresent_ = SDL_GetPerformanceCounter();
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<FrameRenderer> frame_;
  bool vsync_ = false;
  bool overlay_ = false;
  bool cursorShown_ = true;
  bool densitySet_ = false;
  float pendingScale_ = 0;
  Uint64 pendingSince_ = 0;
  Uint64 lastPresent_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> CreateWindowPresenter(const PresenterOptions& o, std::string& error) {
  // The GL driver loads beside the display's set-up, and the first frame's texts and sprites are
  // made; the renderer below finds the driver loaded, the first frame only uploads the rest.
  DriverPreload glDriver;
  std::optional<TextAhead> texts;
  std::optional<SpriteAhead> sprites;
  if (o.firstFrame && kHasThreads) {
    const Viewport vp{o.width, o.height};
    texts.emplace(FrameRenderer::TextsOf(*o.firstFrame, vp));
    // The textures' largest side is not known before the renderer: the sprites are made for one
    // that takes them whole, and taken where the renderer makes the same (as a rule).
    if (o.spriteCache)
      sprites.emplace(
          FrameRenderer::SpritesOnPicture(*o.firstFrame, vp, SpriteCatalog::For(o.assets)),
          FrameRenderer::RasterScaleFor(vp), kMaxRasterSide, *o.spriteCache / "sprites",
          o.shippedSprites);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; only take them when asked.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "no display (only SDL's \"" + driver + "\" video driver is available)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_Window* w =
      SDL_CreateWindow("Food Truck", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                       o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    error = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  WarmDrawStates(r);
#endif
  if (texts) texts->Finish();  // the font library is this thread's again
  return std::make_unique<WindowPresenter>(w, r, o, texts ? &*texts : nullptr,
                                           sprites ? &*sprites : nullptr);
}

}  // namespace engine
