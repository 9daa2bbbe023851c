#pragma once
// The sprite textures of one renderer, one texture per sprite at the window's pixel density.
//
// A new scene asks for the sprites its objects show (not whole collections: a sprite switched to
// later is made when it is first drawn, from the disk cache as a rule); the likely next scene's
// are asked for once the current one is settled (Prepare). What earlier scenes used stays while it
// fits in a budget of a few screens (see SetBudget), the least recently used going first. Sprites
// are rasterised on worker threads, those of active objects first, and uploaded between frames; a
// frame waits only for the sprites it draws, so the first frame of a scene does not wait for what
// lies under a loading picture. A new pixel density (a resized window, a move to a HiDPI screen)
// starts again.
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
#include <vector>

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

  // Keeps rasterised sprites in `dir` between runs (see sprite_cache.hpp), reading those shipped
  // with the game in `shipped` first.
  void UseCache(const std::filesystem::path& dir, const std::filesystem::path& shipped = {});
  // Screen pixels per SVG pixel; textures made at another density are dropped.
  void SetScale(float scale);
  float scale() const { return scale_; }

  // The sprite's pixels, rasterised now if they are not there yet; nullopt, with one warning per
  // sprite, when it cannot be drawn.
  std::optional<Image> Find(const std::string& collection, const std::string& sprite);
  // The sprite's pixels if they are made; else they are asked for first and nullopt comes back.
  std::optional<Image> FindIfMade(const std::string& collection, const std::string& sprite);
  using Key = std::pair<std::string, std::string>;  // collection, sprite
  // For a new scene: see the top of the file.
  void Preload(const World& world);
  // Sprites a scene shown soon will need: rasterised beside the frames into the disk cache, where
  // they are missing, so that the scene's first frame only decodes them; names that are not
  // sprites are ignored. Without a disk cache, nothing.
  void Prepare(const std::vector<Key>& sprites);
  // Nothing is being made or waits to be uploaded.
  bool Settled() const { return pending_ == 0; }
  // Uploads what the workers have finished; once a frame, before drawing.
  void Collect();
  // Waits for the workers and uploads everything they were given (a player who has been in the
  // scene a while; benchmarks).
  void Settle();
  SpriteCatalog& catalog() { return catalog_; }
  // The sprite's file and size, without its pixels; nullptr for a sprite that does not exist.
  const SpriteInfo* Info(const std::string& collection, const std::string& sprite);
  // Bytes of pixels the sprites of earlier scenes may keep; 0: three screens at the design size
  // and the current density (about 11 MB at 1280x720).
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
    long long used = 0;                        // the last scene that showed or asked for it
    std::shared_ptr<Job> job;                  // while the pixels are being made
    std::shared_future<SpritePixels> pending;  // valid with `job`
  };
  Entry* Request(const Key& key, bool urgent);
  void Upload(const Key& key, Entry& e, SpritePixels pixels);
  void Release(Entry& e);
  void WarnOnce(const std::string& key, const std::string& text);
  void KeepWithinBudget();

  SDL_Renderer* renderer_;
  SpriteCatalog& catalog_;
  int maxSide_ = 4096;
  float scale_ = 1;
  std::map<Key, Entry> entries_;
  size_t textureBytes_ = 0;
  size_t budgetBytes_ = 0;
  long long scenes_ = 0;  // scenes preloaded so far
  size_t pending_ = 0;    // entries whose pixels are being made
  std::set<std::string> warned_;
  std::shared_ptr<const SpriteCache> cache_;  // shared with the jobs
  WorkQueue workers_;                   // last: its jobs finish before the rest goes
};

}  // namespace engine
