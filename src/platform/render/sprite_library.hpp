#pragma once
// The sprite textures of one renderer, one texture per sprite at the window's pixel density.
//
// A new scene asks for every sprite of the collections it names; those of earlier scenes stay
// while they fit in a budget (see SetBudget), so that going back costs nothing. Sprites are
// rasterised on worker threads, those of its active objects first, and uploaded between frames; a
// frame waits only for the sprites it draws, so that a sprite switched later rarely has to be
// rasterised on the spot and the first frame of a scene does not wait for what lies under a loading
// picture. A new pixel density (a resized window, a move to a HiDPI screen) starts again.
#include <SDL.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/render/rasterise.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/work_queue.hpp"

namespace engine {

class World;

class SpriteLibrary {
 public:
  struct Image {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};  // the whole texture
    const SpriteInfo* info = nullptr;
    bool opaque = false;  // no pixel lets what is behind it show
    bool solid = false;   // every pixel opaque, up to the edges: drawn without blending
  };

  SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& assets);
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // Keeps rasterised sprites in `dir` between runs (see sprite_cache.hpp).
  void UseCache(const std::filesystem::path& dir);
  // Screen pixels per SVG pixel; textures made at another density are dropped.
  void SetScale(float scale);
  float scale() const { return scale_; }

  // The sprite's pixels, rasterised now if they are not there yet; nullopt, with one warning per
  // sprite, when it cannot be drawn.
  std::optional<Image> Find(const std::string& collection, const std::string& sprite);
  // For a new scene: see the top of the file.
  void Preload(const World& world);
  // Uploads what the workers have finished; once a frame, before drawing.
  void Collect();
  // Waits for the workers and uploads everything they were given (a player who has been in the
  // scene a while; benchmarks).
  void Settle();
  SpriteCatalog& catalog() { return catalog_; }
  // The sprite's file and size, without its pixels; nullptr for a sprite that does not exist.
  const SpriteInfo* Info(const std::string& collection, const std::string& sprite);
  // Bytes of pixels the collections of earlier scenes may keep; 0: 24 screens at the design
  // size and the current density (about 90 MB at 1280x720).
  void SetBudget(size_t bytes) { budgetBytes_ = bytes; }
  // Bytes of pixels held in textures.
  size_t textureBytes() const { return textureBytes_; }

 private:
  // One sprite's rasterising: done by a worker, or by the frame that needs it before a worker
  // has got to it.
  struct Job {
    std::atomic<bool> taken{false};
    std::promise<SpritePixels> done;
    std::function<SpritePixels()> make;
    void Run() {
      if (!taken.exchange(true)) done.set_value(make());
    }
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    bool opaque = false, solid = false;
    bool failed = false;
    std::shared_ptr<Job> job;                  // while the pixels are being made
    std::shared_future<SpritePixels> pending;  // valid with `job`
  };
  using Key = std::pair<std::string, std::string>;  // collection, sprite

  Entry* Request(const Key& key, bool urgent);
  void Upload(const Key& key, Entry& e, SpritePixels pixels);
  void Release(Entry& e);
  void WarnOnce(const std::string& key, const std::string& text);
  void KeepWithinBudget(const std::set<std::string>& named);

  SDL_Renderer* renderer_;
  SpriteCatalog& catalog_;
  int maxSide_ = 4096;
  float scale_ = 1;
  std::map<Key, Entry> entries_;
  size_t textureBytes_ = 0;
  size_t budgetBytes_ = 0;
  long long scenes_ = 0;                       // scenes preloaded so far
  std::map<std::string, long long> lastUsed_;  // by collection: the last scene that named it
  std::set<std::string> warned_;
  std::unique_ptr<SpriteCache> cache_;  // shared with the jobs, which never outlive the workers
  WorkQueue workers_;                   // last: its jobs finish before the rest goes
};

}  // namespace engine
