#pragma once
#include <unistd.h>
// Small art for the presentation tests, written to a scratch assets folder, and a software
// canvas that draws a world and reads its pixels back.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/frame_renderer.hpp"
#include "platform/world.hpp"

namespace testing_support {

// assets/art/t/ with flat sprites (tight rectangles, no outline):
//   white   100 x 100 white          halves  100 x 50, left half red, right half blue
//   bar     100 x 20 white, pivot left   level 50 x 20 white, pivot bottom
//   stripes 100 x 100, top half red, bottom half blue
//   corner  100 x 100 blue with its top-left quarter red
//   dot     100 x 100 a white disc on a transparent square (soft, see-through edges)
//   wide    1400 x 800 squares of many colours, bigger than the design area
//   wall    200 x 160: a blue wall 10 px inside its edges, with a window at 60..140 x 40..120,
//           its bottom 20 rows a white pane at half alpha
inline std::filesystem::path ScratchArt() {
  namespace fs = std::filesystem;
  // One folder per process: CTest runs test cases in parallel processes, and a file being
  // rewritten by one must never be read half-written by another.
  fs::path root = fs::temp_directory_path() /
                  ("foodtruck-render-test-assets-" + std::to_string(::getpid()));
  fs::path dir = root / "art" / "t";
  fs::create_directories(dir);
  fs::create_directories(root / "scenes");
  auto svg = [&](const std::string& name, int w, int h, const std::string& body) {
    std::ofstream(dir / (name + ".svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>";
  };
  svg("white", 100, 100, "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>");
  svg("halves", 100, 50,
      "<rect width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
      "<rect x=\"50\" width=\"50\" height=\"50\" fill=\"#0000ff\"/>");
  svg("stripes", 100, 100,
      "<rect width=\"100\" height=\"50\" fill=\"#ff0000\"/>"
      "<rect y=\"50\" width=\"100\" height=\"50\" fill=\"#0000ff\"/>");
  svg("corner", 100, 100,
      "<rect width=\"100\" height=\"100\" fill=\"#0000ff\"/>"
      "<rect width=\"50\" height=\"50\" fill=\"#ff0000\"/>");
  svg("dot", 100, 100, "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#ffffff\"/>");
  svg("bar", 100, 20, "<rect width=\"100\" height=\"20\" fill=\"#ffffff\"/>");
  svg("level", 50, 20, "<rect width=\"50\" height=\"20\" fill=\"#ffffff\"/>");
  // Wider and taller than any picture: 20 px squares of changing colours, so that a picture
  // shifted by one pixel shows.
  std::string squares;
  for (int y = 0; y < 800; y += 20)
    for (int x = 0; x < 1400; x += 20)
      squares += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                 "\" width=\"20\" height=\"20\" fill=\"rgb(" + std::to_string(x * 37 % 256) + "," +
                 std::to_string(y * 53 % 256) + "," + std::to_string((x + y) * 11 % 256) + ")\"/>";
  svg("wide", 1400, 800, squares);
  // As big, see-through all over.
  svg("veil", 1400, 800,
      "<rect width=\"1400\" height=\"800\" fill=\"#ffffff\" opacity=\"0.5\"/>"
      "<circle cx=\"700\" cy=\"400\" r=\"300\" fill=\"#000000\" opacity=\"0.3\"/>");
  svg("wall", 200, 160,
      "<path d=\"M10 10 H190 V150 H10 Z M60 40 V120 H140 V40 Z\" fill=\"#0000ff\" "
      "fill-rule=\"evenodd\"/>"
      "<rect x=\"60\" y=\"100\" width=\"80\" height=\"20\" fill=\"#ffffff\" opacity=\"0.5\"/>");
  std::ofstream(dir / "manifest.json") << R"({"pivots": {"bar": "left", "level": "bottom"}})";
  return root;
}

class Canvas {
 public:
  Canvas(int w, int h, const std::filesystem::path& assets)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        frame_(std::make_unique<engine::FrameRenderer>(renderer_, assets)) {
    frame_->SetRasterScale(engine::FrameRenderer::RasterScaleFor({w, h}));
  }
  ~Canvas() {
    frame_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void Draw(engine::World& world) {
    world.viewport = {surface_->w, surface_->h};
    frame_->Draw(world);
    SDL_RenderFlush(renderer_);
  }
  // As Draw, only when the picture changed; says whether it drew.
  bool DrawIfChanged(engine::World& world) {
    world.viewport = {surface_->w, surface_->h};
    bool drawn = frame_->DrawIfChanged(world);
    SDL_RenderFlush(renderer_);
    return drawn;
  }
  // Draws the world and returns every pixel's colour as 0xRRGGBB, row by row: pictures to compare.
  std::vector<Uint32> Pixels(engine::World& world) {
    Draw(world);
    std::vector<Uint32> out;
    out.reserve(static_cast<size_t>(surface_->w) * surface_->h);
    for (int y = 0; y < surface_->h; ++y)
      for (int x = 0; x < surface_->w; ++x) {
        SDL_Color c = At(x, y);
        out.push_back(Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b);
      }
    return out;
  }
  SDL_Color At(int x, int y) const {
    Uint8* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  SDL_Color AtWorld(const engine::World& world, engine::Vec2 p) const {
    engine::Vec2 s = world.WorldToScreen(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  engine::FrameRenderer& renderer() { return *frame_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<engine::FrameRenderer> frame_;
};

inline bool Near(SDL_Color c, int r, int g, int b, int tolerance = 3) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance;
}

inline std::string Rgb(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace testing_support
