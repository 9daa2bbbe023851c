#pragma once
// What shows the world to a person: a window (sdl/) or an offscreen surface for screenshots
// (headless/). The frame loop is the same either way; only presentation differs.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class World;

struct PresenterOptions {
  int width = 1280, height = 720;  // window or offscreen size in pixels
  std::filesystem::path assets;
  bool audio = true;  // open an audio device (the window only)
  // Where rasterised sprites are kept between runs (the window only); none: not kept.
  std::optional<std::filesystem::path> spriteCache;
  // Rasterised sprites shipped with the game, read-only (see render/sprite_cache.hpp); empty: none.
  std::filesystem::path shippedSprites;
  // The world the window will show, its first scene built: the texts of its first frame are
  // rendered while the renderer is being made (the window only). nullptr: none.
  const World* firstFrame = nullptr;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Window and input events since the last call; false once the player closed the window.
  virtual bool PumpEvents(World& world) = 0;
  // Draws the current frame and shows it, unless it would show the same picture as the last one:
  // then it draws nothing and returns false, and the caller may wait for the next input or step.
  virtual bool Present(World& world) = 0;
  // Writes a PNG of the current frame; returns an error message, empty on success.
  virtual std::string Screenshot(World& world, const std::string& file) = 0;
  // False while the window is minimised: the simulation and sound pause.
  virtual bool Visible() const { return true; }
};

// A resizable window; nullptr with `error` set when no display can be opened.
std::unique_ptr<Presenter> CreateWindowPresenter(const PresenterOptions& options,
                                                 std::string& error);
// Offscreen software rendering for headless runs, at options.width x options.height; nullptr only
// when the machine is out of memory.
std::unique_ptr<Presenter> CreateOffscreenPresenter(const PresenterOptions& options);

}  // namespace engine
