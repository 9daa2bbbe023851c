#pragma once
// The sprite textures of one renderer, one texture per sprite at the window's pixel density.
//
// Memory follows what is shown. A frame asks for the sprites it draws (Find: made now if they are
// not there yet, from the disk cache as a rule) and for those it may draw soon (Want: objects
// near the picture, the rest of a playing animation), which the workers make beside the frames;
// a hidden object's sprites are not made until it shows. What no frame has asked for a moment
// goes (a closed dialog's, an object moved away); what earlier scenes used stays
// while it fits in a budget of a few screens (see SetBudget), the least recently used going
// first, cut to it in the frame after a new scene's first (which the player waits for). The disk
// cache makes a refill cheap: decoding, not rasterising. Sprites are uploaded between frames; a
// frame waits only for the sprites it draws. The sprites the next scene shows first may be made
// into textures ahead (PrepareTextures), so that the switch to it only draws. A new pixel density
// (a resized window, a move to a HiDPI screen) starts again.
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

#include "platform/process_memory.hpp"
#include "platform/render/rasterise.hpp"
#include "platform/render/sprite_ahead.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/work_queue.hpp"

namespace engine {

// The part of a sprite a frame can show, as fractions of its width and height from its
// top-left corner. A sprite wider (or taller) than the picture, drawn upright at one texel a
// pixel, needs only the picture's span on that axis; its texture is cut to the part every
// frame asking for it can show, and made again whole on an axis once a frame shows more (an
// object moved, a wider window): that frame waits for the disk cache.
struct SpriteCrop {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the default: all of it
};

class SpriteLibrary {
 public:
  struct Image {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};  // the whole sprite, in pixels of its picture
    const SpriteInfo* info = nullptr;
    bool opaque = false;  // no pixel lets what is behind it show
    bool solid = false;   // every pixel opaque, up to the edges: drawn without blending
    SDL_Point origin{};   // the texture holds the picture's pixels from here on (see Crop)
    std::shared_ptr<const SpriteShape> shape;  // in pixels of the picture; may be null
  };
  using Crop = SpriteCrop;

  SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& assets);
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // Keeps rasterised sprites in `dir` between runs (see sprite_cache.hpp), reading those shipped
  // with the game in `shipped` first.
  void UseCache(const std::filesystem::path& dir, const std::filesystem::path& shipped = {});
  // Takes over what `ahead` made (waiting for it if it is still at work) and its disk cache: a
  // sprite asked for whose pixels it made at this density is only uploaded. What the first frame
  // after does not ask for goes.
  void Adopt(SpriteAhead& ahead);
  // Screen pixels per SVG pixel; textures made at another density are dropped.
  void SetScale(float scale);
  float scale() const { return scale_; }

  // The sprite's pixels, rasterised now if they are not there yet; nullopt, with one warning per
  // sprite, when it cannot be drawn.
  std::optional<Image> Find(const std::string& collection, const std::string& sprite,
                            const Crop& crop = {});
  // The sprite's pixels if they are made; else they are asked for first and nullopt comes back.
  std::optional<Image> FindIfMade(const std::string& collection, const std::string& sprite,
                                  const Crop& crop = {});
  // For a frame that need not wait for them: the sprite's pixels if they are made; else, for a
  // sprite drawn at a quarter of their size or less (a word that pops up from nothing), pixels
  // rasterised now at about the size it is drawn at, for a fraction of the cost, while the full
  // ones are made. `drawnScale` is screen pixels per SVG pixel where it is drawn.
  std::optional<Image> FindForScale(const std::string& collection, const std::string& sprite,
                                    float drawnScale, const Crop& crop = {});
  using Key = std::pair<std::string, std::string>;  // collection, sprite
  // Once a frame, before it asks for sprites: what the last frames left unasked goes (see the
  // top); a new scene makes everything shown so far "earlier".
  void BeginFrame(bool newScene);
  // The frame is on the screen: the workers may take up what waited for it.
  void FrameShown() { workers_.Hold(false); }
  // A sprite the frame may draw soon: made by the workers, `urgent` ones first.
  void Want(const std::string& collection, const std::string& sprite, bool urgent = false,
            const Crop& crop = {});
  // A sprite the frames will not draw again soon (a frame an animation has shown): it goes at
  // the next BeginFrame unless this frame asks for it (before or after).
  void Done(const std::string& collection, const std::string& sprite);
  // Sprites a scene shown soon will need: rasterised beside the frames into the disk cache, where
  // they are missing, so that the scene's first frame only decodes them; names that are not
  // sprites are ignored. Without a disk cache, nothing.
  void Prepare(const std::vector<Key>& sprites);
  // The sprites the next scene shows first, each with the part of it that scene's first frame
  // will show: made into textures beside this scene's frames (in Collect), one sprite at a time
  // and a band of rows a frame, so that these frames stay on time and only one sprite's pixels
  // wait outside a texture. They may hold a third more than the budget of earlier scenes, with
  // which they share it (those used longest ago go to make room; one an earlier scene kept, or
  // this one shows too, is kept for the next), and one
  // is only made while the process's memory with its texture and what waits outside it (the
  // decoded picture, or only its packed bands from the disk cache) stays under the most the
  // process has held, earlier scenes' sprites going to make room there too: preparing never
  // raises the peak. The next scene's first frame
  // finds them as its own; if another scene comes, they go as its unasked sprites do. Asking again
  // replaces the list.
  void PrepareTextures(std::vector<std::pair<Key, Crop>> sprites);
  // A sprite PrepareTextures made ready for the next scene, all its rows up: its pixels, asking
  // for nothing (nullopt while it is not).
  std::optional<Image> Prepared(const Key& key);
  // Whether the sprites PrepareTextures asked for wait for room under the process's peak, with
  // nothing of earlier scenes left to let go.
  bool waitingForRoom() const { return waitingForRoom_; }
  // Sprites asked for by PrepareTextures and not in textures yet.
  size_t preparing() const { return toPrepare_.size() + (preparing_ ? 1 : 0); }
  // For tests: bytes of prepared rows uploaded a frame (0: about a millisecond's worth), and what
  // reads the process's memory.
  void SetPrepareBand(size_t bytes) { prepareBand_ = bytes; }
  void SetMemoryGauge(std::function<std::optional<ResidentMemory>()> gauge) {
    gauge_ = std::move(gauge);
  }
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
  // and the current density (about 11 MB at 1280x720). Prepared sprites may hold 4/3 of it.
  void SetBudget(size_t bytes) { budgetBytes_ = bytes; }
  // Bytes of pixels held in textures.
  size_t textureBytes() const { return textureBytes_; }
  // Whether the sprite's pixels are in a texture, without asking for them.
  bool Holds(const std::string& collection, const std::string& sprite) const {
    auto it = entries_.find({collection, sprite});
    return it != entries_.end() && it->second.texture;
  }

 private:
  // One sprite's rasterising: done by a worker, or by the frame that needs it before a worker
  // has got to it. A worker leaves pixels from the disk cache packed: a whole picture would
  // wait in memory until the frames upload it, which decode it a band at a time instead.
  struct Job {
    std::atomic<bool> taken{false};
    std::promise<SpritePixels> done;
    std::function<SpritePixels(bool worker)> make;
    void Run(bool worker) {
      if (!taken.exchange(true)) done.set_value(make(worker));
    }
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};     // the texture's pixels, at `origin` of the picture
    SDL_Point whole{};  // the picture's size
    SDL_Point origin{};
    Crop crop;  // what the frames asked for
    bool opaque = false, solid = false;
    std::shared_ptr<const SpriteShape> shape;
    bool failed = false;
    long long frame = 0;                       // the last frame that asked for it
    long long scene = 0;                       // and the scene it showed
    std::shared_ptr<Job> job;                  // while the pixels are being made
    std::shared_future<SpritePixels> pending;  // valid with `job`
    // Prepared pixels, whole or packed, whose rows from `rowsUp` are not up yet.
    SDL_Surface* staged = nullptr;
    std::shared_ptr<const PackedPicture> stagedPacked;
    int rowsUp = 0;
  };
  // Pixels drawn until a sprite's own are made (FindForScale).
  struct Small {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    float scale = 0;
    bool opaque = false, solid = false;
    std::shared_ptr<const SpriteShape> shape;
  };
  Entry* Request(const Key& key, bool urgent);
  void DropSmall();
  // A job's pixels are in: the entry no longer waits for them.
  void EndJob(Entry& e);
  // The entry holds texture t, made for `part` of a picture of size `whole`, with its shape.
  void Keep(Entry& e, SDL_Texture* t, const SDL_Rect& part, SDL_Point whole, SpritePixels& pixels);
  void Upload(const Key& key, Entry& e, SpritePixels pixels);
  // The part of a w x h picture that `e` keeps: all of it, or its crop's rows and columns.
  SDL_Rect PartOf(const Key& key, const Entry& e, int w, int h);
  // A prepared sprite's pixels: a texture made for its part, whose rows follow (UploadRows).
  void Stage(const Key& key, Entry& e, SpritePixels pixels);
  // Rows of a staged sprite while `budget` bytes last (all of them without one); true once all
  // are up.
  bool UploadRows(Entry& e, size_t* budget = nullptr);
  // The next band of the sprites asked for by PrepareTextures (in Collect).
  void StepPreparing();
  // Whether `bytes` more prepared pixels fit in the budget, earlier scenes' sprites going to
  // make room; and under the process's peak (see PrepareTextures).
  bool WithinBudget(size_t bytes);
  bool UnderPeak(size_t bytes);
  // Lets the sprite an earlier scene used longest ago go; false when no earlier one is kept.
  bool ReleaseOldest();
  size_t BudgetBytes() const;
  // What the sprites prepared for the next scene may hold (a little more than the budget).
  size_t PrepareBytes() const;
  // The bytes a sprite's texture holds, or will once made; those of its crop's part.
  size_t BytesOf(const Key& key, const Entry& e);
  size_t CutBytes(const Key& key, const Crop& crop);
  // What a prepared sprite holds outside its texture while its rows go up: its packed picture
  // where the disk cache has it, else the whole decoded picture.
  size_t WaitingBytes(const Key& key);
  void Release(Entry& e);
  void WarnOnce(const std::string& key, const std::string& text);
  void KeepWithinBudget();
  Entry* Use(const Key& key, bool urgent, const Crop& crop);
  std::optional<Image> ImageOf(const Key& key, const Entry& e);

  SDL_Renderer* renderer_;
  std::vector<SpriteAhead::Made> ahead_;
  int aheadFrames_ = 0;  // frames begun since Adopt
  SpriteCatalog& catalog_;
  int maxSide_ = 4096;
  float scale_ = 1;
  std::map<Key, Entry> entries_;
  std::map<Key, Small> small_;
  size_t textureBytes_ = 0;
  size_t churn_ = 0;  // texture bytes made or let go since the heap was last trimmed
  size_t budgetBytes_ = 0;
  bool trimEarlier_ = false;  // a new scene's first frame is up: earlier ones to the budget next
  bool waitingForRoom_ = false;
  long long scenes_ = 0;  // scenes shown so far
  long long frames_ = 0;  // frames begun so far
  size_t pending_ = 0;    // entries whose pixels are being made
  std::set<std::string> warned_;
  std::vector<std::pair<Key, Crop>> toPrepare_;  // for the next scene, last first
  std::optional<Key> preparing_;                 // the one being made or uploaded
  size_t prepareBand_ = 0;
  std::function<std::optional<ResidentMemory>()> gauge_ = ReadResidentMemory;
  std::shared_ptr<const SpriteCache> cache_;  // shared with the jobs
  WorkQueue workers_;                   // last: its jobs finish before the rest goes
};

}  // namespace engine
