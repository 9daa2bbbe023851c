#include "platform/render/sprite_library.hpp"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/camera.hpp"
#include "platform/errors.hpp"
#include "platform/log.hpp"
#include "platform/render/painter.hpp"

namespace engine {

namespace {

// How much the sprites of earlier scenes may keep, in screens of pixels at the design size: the
// disk cache makes refilling cheap, so memory follows what is shown.
constexpr float kBudgetScreens = 3;
// How much the sprites prepared for the next scene may hold, in the same screens: a first picture
// is often several full-screen layers with the scene in front (the delivery's is ~3.2). Earlier
// scenes' sprites make room for them, and the process's peak bounds them (see PrepareTextures).
constexpr float kPrepareScreens = 4;
// Frames a sprite of the scene shown may go unasked for before it goes: a moment, so that a
// sprite drawn every other frame, or hidden for a blink, stays.
constexpr long long kUnusedFrames = 30;
constexpr size_t kUploadBytesPerFrame = size_t{8} << 20;  // about one full-screen picture at 1080p
// For the next scene, while this one plays: about a millisecond of uploading a frame.
constexpr size_t kPrepareBand = size_t{1} << 20;
// A sprite drawn at this fraction of its texture's size or less may be drawn from smaller pixels.
constexpr float kSmallFraction = 0.25f;
// Texture bytes made or let go after which the C library is asked to give freed memory back. A
// software GL driver keeps textures, and the decoding its uploads, in the heap, where freed
// memory below its top stays resident (and counts in the process's peak) until trimmed.
constexpr size_t kTrimAfterBytes = size_t{1} << 20;

// One fewer than the cores this process may run on (a CPU mask counts, not the machine's
// cores), so that the frame keeps one; at least one, at most eight.
unsigned WorkerCount() {
  unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) cores = static_cast<unsigned>(CPU_COUNT(&mask));
#endif
  return std::clamp(cores, 2u, 9u) - 1;
}

int MaxTextureSide(SDL_Renderer* renderer) {
  SDL_RendererInfo ri{};
  SDL_GetRendererInfo(renderer, &ri);
  int w = ri.max_texture_width > 0 ? ri.max_texture_width : 16384;
  int h = ri.max_texture_height > 0 ? ri.max_texture_height : 16384;
  return std::min(w, h);
}

// The pixels of a sprite `size` pixels wide (or high) that a crop spans on one axis: [lo, hi).
// Cut only from past the first pixel, so that a cut texture always starts inside its picture.
void Span(float from, float to, int size, int& lo, int& hi) {
  lo = std::clamp(static_cast<int>(std::floor(from * size)), 0, size);
  hi = std::clamp(static_cast<int>(std::ceil(to * size)), lo, size);
  if (lo == 0) hi = size;
}

// Per axis: the first crop where it holds the second's, else all of that axis.
SpriteLibrary::Crop Merge(const SpriteLibrary::Crop& had, const SpriteLibrary::Crop& asked) {
  SpriteLibrary::Crop c = had;
  if (asked.u0 < had.u0 || asked.u1 > had.u1) c.u0 = 0, c.u1 = 1;
  if (asked.v0 < had.v0 || asked.v1 > had.v1) c.v0 = 0, c.v1 = 1;
  return c;
}

// The part of a packed picture a texture holds, a band at a time: only one band of it is ever
// decoded at once.
// Rows y0..y1 of the picture, within `part`, into the texture that holds `part`; each band of the
// packed picture is decoded once.
bool UploadBands(SDL_Texture* t, const PackedPicture& p, const SDL_Rect& part, int y0, int y1) {
  constexpr int kRows = PackedPicture::kRows;
  const size_t row = static_cast<size_t>(p.w()) * 4;
  std::vector<char> band(row * kRows);
  for (int i = y0 / kRows; i * kRows < y1; ++i) {
    if (!p.Decode(i, band.data())) return false;
    const int top = i * kRows;
    const int from = std::max(top, y0), to = std::min(top + p.RowsOf(i), y1);
    const SDL_Rect rows{0, from - part.y, part.w, to - from};
    if (SDL_UpdateTexture(t, &rows, band.data() + (from - top) * row + part.x * 4,
                          static_cast<int>(row)) != 0)
      return false;
  }
  return true;
}

SDL_Point SizeOf(const SpritePixels& pixels) {
  if (pixels.surface) return {pixels.surface->w, pixels.surface->h};
  if (pixels.packed) return {pixels.packed->w(), pixels.packed->h()};
  return {0, 0};
}

bool Ready(const std::shared_future<SpritePixels>& f) {
  return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& assets)
    : renderer_(renderer),
      catalog_(SpriteCatalog::For(assets)),
      maxSide_(MaxTextureSide(renderer)),
      workers_(WorkerCount(), "sprites") {}

SpriteLibrary::~SpriteLibrary() {
  DropSmall();
  for (auto& [key, e] : entries_) Release(e);
  for (SpriteAhead::Made& m : ahead_) SDL_FreeSurface(m.pixels.surface);
}

void SpriteLibrary::Adopt(SpriteAhead& ahead) {
  ahead.Finish();
  if (ahead.cache_) cache_ = ahead.cache_;
  for (SpriteAhead::Made& m : ahead.made_) ahead_.push_back(std::move(m));
  ahead.made_.clear();
  aheadFrames_ = 0;
}

void SpriteLibrary::UseCache(const std::filesystem::path& dir,
                             const std::filesystem::path& shipped) {
  auto cache = std::make_shared<SpriteCache>(dir);
  if (!shipped.empty()) cache->AlsoRead(shipped);
  cache_ = std::move(cache);
}

void SpriteLibrary::SetScale(float scale) {
  if (scale <= 0 || std::abs(scale - scale_) < 1e-4f) return;
  scale_ = scale;
  DropSmall();
  // Rarely: a resize. Old pixels still being made are waited for, so none arrive later.
  for (auto& [key, e] : entries_) Release(e);
  entries_.clear();
  toPrepare_.clear();
  preparing_.reset();
}

void SpriteLibrary::Release(Entry& e) {
  // A job nobody has started is dropped; one running is waited for.
  if (e.job && e.job->taken.exchange(true)) SDL_FreeSurface(e.pending.get().surface);
  if (e.job) --pending_;
  e.job.reset();
  e.pending = {};
  SDL_FreeSurface(e.staged);
  e.staged = nullptr;
  e.stagedPacked.reset();
  if (e.texture) {
    churn_ += static_cast<size_t>(e.src.w) * e.src.h * 4;
    SDL_DestroyTexture(e.texture);
    textureBytes_ -= static_cast<size_t>(e.src.w) * e.src.h * 4;
    e.texture = nullptr;
  }
}

void SpriteLibrary::WarnOnce(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second) Warn(text);
}

SpriteLibrary::Entry* SpriteLibrary::Request(const Key& key, bool urgent) {
  auto it = entries_.find(key);
  if (it != entries_.end()) return &it->second;
  const SpriteInfo* info = nullptr;
  try {
    info = catalog_.Find(key.first, key.second);
  } catch (const LoadError& e) {
    WarnOnce(key.first, e.what());
  }
  Entry& e = entries_[key];
  if (!info) {
    e.failed = true;
    return &e;
  }
  const float scale = scale_;
  const int maxSide = maxSide_;
  ++pending_;
  e.job = std::make_shared<Job>();
  // Made ahead at this density: already done.
  auto ahead = std::find_if(ahead_.begin(), ahead_.end(), [&](const SpriteAhead::Made& m) {
    return m.key == key && m.cacheKey == CacheKeyOf(*info, scale, maxSide);
  });
  if (ahead != ahead_.end()) {
    e.job->taken = true;
    e.job->done.set_value(std::move(ahead->pixels));
    e.pending = e.job->done.get_future().share();
    ahead_.erase(ahead);
    return &e;
  }
  e.job->make = [info, scale, maxSide, cache = cache_](bool worker) {
    return RasteriseForTexture(*info, scale, maxSide, cache.get(), worker);
  };
  e.pending = e.job->done.get_future().share();
  workers_.Post([job = e.job] { job->Run(true); }, urgent);
  return &e;
}

SDL_Rect SpriteLibrary::PartOf(const Key& key, const Entry& e, int w, int h) {
  SDL_Rect part{0, 0, w, h};
  // Cut only a picture at its full size: not one of a single colour (a small square stretched),
  // nor one the renderer's largest texture made smaller.
  const SpriteInfo* info = w > 0 ? Info(key.first, key.second) : nullptr;
  if (info && w == static_cast<int>(std::lround(info->sizePx.x * scale_)) &&
      h == static_cast<int>(std::lround(info->sizePx.y * scale_))) {
    int x1 = 0, y1 = 0;
    Span(e.crop.u0, e.crop.u1, w, part.x, x1);
    Span(e.crop.v0, e.crop.v1, h, part.y, y1);
    part.w = x1 - part.x;
    part.h = y1 - part.y;
  }
  return part;
}

void SpriteLibrary::EndJob(Entry& e) {
  if (e.job) --pending_;
  e.job.reset();
  e.pending = {};
}

void SpriteLibrary::Keep(Entry& e, SDL_Texture* t, const SDL_Rect& part, SDL_Point whole,
                         SpritePixels& pixels) {
  e.texture = t;
  e.src = {0, 0, part.w, part.h};
  e.whole = whole;
  e.origin = {part.x, part.y};
  e.opaque = pixels.opaque;
  e.solid = pixels.solid;
  e.shape = std::move(pixels.shape);
  textureBytes_ += static_cast<size_t>(e.src.w) * e.src.h * 4;
}

void SpriteLibrary::Upload(const Key& key, Entry& e, SpritePixels pixels) {
  EndJob(e);
  SDL_Surface* from = pixels.surface;
  const PackedPicture* packed = pixels.packed.get();
  const auto [w, h] = SizeOf(pixels);
  SDL_Rect part = PartOf(key, e, w, h);
  SDL_Texture* t = nullptr;
  if (from && part.w == from->w && part.h == from->h) {
    t = SDL_CreateTextureFromSurface(renderer_, from);
  } else if (part.w > 0 && part.h > 0) {
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, part.w,
                          part.h);
    // Straight from the rows of the whole picture: no copy of the part.
    if (t && (from ? SDL_UpdateTexture(t, nullptr,
                                       static_cast<const Uint8*>(from->pixels) +
                                           static_cast<size_t>(part.y) * from->pitch + part.x * 4,
                                       from->pitch) != 0
                   : !UploadBands(t, *packed, part, part.y, part.y + part.h))) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (w == 0)
    WarnOnce(key.first + "/" + key.second,
             "sprite collection \"" + key.first + "\": " + pixels.error);
  else if (!t)
    WarnOnce(key.first + "/" + key.second,
             "sprite collection \"" + key.first + "\": " + SDL_GetError());
  if (Blended(t)) {
    Keep(e, t, part, {w, h}, pixels);
    churn_ += static_cast<size_t>(e.src.w) * e.src.h * 4;
  } else {
    e.failed = true;
  }
  SDL_FreeSurface(pixels.surface);
}

void SpriteLibrary::Stage(const Key& key, Entry& e, SpritePixels pixels) {
  EndJob(e);
  const auto [w, h] = SizeOf(pixels);
  const SDL_Rect part = PartOf(key, e, w, h);
  SDL_Texture* t = part.w > 0 && part.h > 0
                       ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, part.w, part.h)
                       : nullptr;
  if (!Blended(t)) {  // reported as a frame's upload reports it
    Upload(key, e, std::move(pixels));
    return;
  }
  Keep(e, t, part, {w, h}, pixels);
  e.staged = pixels.surface;
  e.stagedPacked = std::move(pixels.packed);
  e.rowsUp = 0;
}

bool SpriteLibrary::UploadRows(Entry& e, size_t* budget) {
  if (!e.staged && !e.stagedPacked) return true;
  const size_t rowBytes = static_cast<size_t>(e.src.w) * 4;
  int rows = e.src.h - e.rowsUp;
  if (budget) rows = std::clamp(static_cast<int>(*budget / rowBytes), 1, rows);
  bool ok = true;
  if (SDL_Surface* s = e.staged) {
    const SDL_Rect band{0, e.rowsUp, e.src.w, rows};
    ok = SDL_UpdateTexture(e.texture, &band,
                           static_cast<const Uint8*>(s->pixels) +
                               static_cast<size_t>(e.origin.y + e.rowsUp) * s->pitch +
                               e.origin.x * 4,
                           s->pitch) == 0;
  } else {
    // Whole bands of the packed picture: the rows asked for, and the rest of the last band.
    const PackedPicture& p = *e.stagedPacked;
    const int top = e.origin.y + e.rowsUp, last = (top + rows - 1) / PackedPicture::kRows;
    const int end = std::min(last * PackedPicture::kRows + p.RowsOf(last), e.origin.y + e.src.h);
    ok = UploadBands(e.texture, p, {e.origin.x, e.origin.y, e.src.w, e.src.h}, top, end);
    rows = ok ? end - top : e.src.h - e.rowsUp;
  }
  if (!ok) Warn(std::string("a sprite's pixels did not all reach its texture: ") + SDL_GetError());
  e.rowsUp += rows;
  if (budget) *budget -= std::min(*budget, rowBytes * static_cast<size_t>(rows));
  if (e.rowsUp < e.src.h) return false;
  SDL_FreeSurface(e.staged);
  e.staged = nullptr;
  e.stagedPacked.reset();
  return true;
}

std::optional<SpriteLibrary::Image> SpriteLibrary::ImageOf(const Key& key, const Entry& e) {
  if (!e.texture) return std::nullopt;
  return Image{e.texture,
               {0, 0, e.whole.x, e.whole.y},
               catalog_.Find(key.first, key.second),
               e.opaque,
               e.solid,
               e.origin,
               e.shape};
}

std::optional<SpriteLibrary::Image> SpriteLibrary::Prepared(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  const Entry& e = it->second;
  if (e.scene <= scenes_ || e.job || e.staged || e.stagedPacked) return std::nullopt;
  return ImageOf(key, e);
}

std::optional<SpriteLibrary::Image> SpriteLibrary::Find(const std::string& collection,
                                                        const std::string& sprite,
                                                        const Crop& crop) {
  if (collection.empty() || sprite.empty()) return std::nullopt;
  Key key{collection, sprite};
  Entry* e = Use(key, true, crop);
  if (e->job) {
    e->job->Run(false);  // here and now, unless a worker has it already
    Upload(key, *e, e->pending.get());
  }
  if (!e->texture) {
    if (!warned_.contains(collection))
      WarnOnce(collection + "/" + sprite,
               "no sprite \"" + sprite + "\" in collection \"" + collection + "\"");
    return std::nullopt;
  }
  return ImageOf(key, *e);
}

std::optional<SpriteLibrary::Image> SpriteLibrary::FindIfMade(const std::string& collection,
                                                              const std::string& sprite,
                                                              const Crop& crop) {
  if (collection.empty() || sprite.empty()) return std::nullopt;
  Key key{collection, sprite};
  Entry* e = Use(key, true, crop);
  if (e->job && Ready(e->pending)) Upload(key, *e, e->pending.get());
  return ImageOf(key, *e);
}

std::optional<SpriteLibrary::Image> SpriteLibrary::FindForScale(const std::string& collection,
                                                                const std::string& sprite,
                                                                float drawnScale,
                                                                const Crop& crop) {
  if (drawnScale <= 0 || drawnScale > scale_ * kSmallFraction)
    return Find(collection, sprite, crop);
  if (std::optional<Image> made = FindIfMade(collection, sprite, crop)) {
    if (auto it = small_.find({collection, sprite}); it != small_.end()) {
      SDL_DestroyTexture(it->second.texture);
      small_.erase(it);
    }
    return made;
  }
  const SpriteInfo* info = Info(collection, sprite);
  if (!info || entries_[{collection, sprite}].failed) return Find(collection, sprite, crop);
  // The smallest power-of-two fraction of the full size that is not smaller than the drawn one,
  // so that a sprite growing to its size is rasterised a few times at most.
  float scale = scale_;
  while (scale / 2 >= drawnScale) scale /= 2;
  Small& small = small_[{collection, sprite}];
  if (!small.texture || small.scale < scale) {
    SpritePixels pixels = RasteriseForTexture(*info, scale, maxSide_);
    SDL_Texture* t =
        pixels.surface ? Blended(SDL_CreateTextureFromSurface(renderer_, pixels.surface)) : nullptr;
    if (t) {
      if (small.texture) SDL_DestroyTexture(small.texture);
      small = {t,
               {0, 0, pixels.surface->w, pixels.surface->h},
               scale,
               pixels.opaque,
               pixels.solid,
               std::move(pixels.shape)};
    }
    SDL_FreeSurface(pixels.surface);
    if (!small.texture) {
      small_.erase({collection, sprite});
      return Find(collection, sprite, crop);  // reports what is wrong
    }
  }
  return Image{small.texture, small.src, info, small.opaque, small.solid, {}, small.shape};
}

void SpriteLibrary::DropSmall() {
  for (auto& [key, small] : small_) SDL_DestroyTexture(small.texture);
  small_.clear();
}

void SpriteLibrary::Collect() {
  // A few at a time: uploading a whole collection in one frame would make that frame late.
  size_t budget = kUploadBytesPerFrame;
  for (auto& [key, e] : entries_) {
    if (!e.pending.valid() || !Ready(e.pending) || key == preparing_) continue;
    size_t before = textureBytes_;
    Upload(key, e, e.pending.get());
    size_t spent = std::max<size_t>(textureBytes_ - before, 1);
    if (spent >= budget) return;
    budget -= spent;
  }
  StepPreparing();
}

void SpriteLibrary::PrepareTextures(std::vector<std::pair<Key, Crop>> sprites) {
  toPrepare_.clear();
  for (auto k = sprites.rbegin(); k != sprites.rend(); ++k)
    if (k->first != preparing_ && Info(k->first.first, k->first.second))
      toPrepare_.push_back(std::move(*k));
}

void SpriteLibrary::StepPreparing() {
  waitingForRoom_ = false;
  size_t band = prepareBand_ ? prepareBand_ : kPrepareBand;
  while (band > 0) {
    if (!preparing_) {
      if (toPrepare_.empty()) return;
      auto& [key, crop] = toPrepare_.back();
      if (auto it = entries_.find(key); it != entries_.end()) {
        // Kept from an earlier scene, or this one's (a loading picture both show first): kept
        // for the next one too, if it fits.
        Entry& had = it->second;
        toPrepare_.pop_back();
        if (had.scene <= scenes_) {
          const long long was = had.scene;
          had.scene = scenes_ + 1;
          if (!WithinBudget(0)) had.scene = was;
        }
        continue;
      }
      const size_t bytes = CutBytes(key, crop);
      if (!WithinBudget(bytes)) {  // nor ever in this scene: the prepared ones only add up
        toPrepare_.pop_back();
        continue;
      }
      // The texture and, while its rows go up, what waits outside it.
      // Perhaps in a later frame, with room made by what an earlier scene kept (freed memory is
      // returned to the system in the next frame).
      if (!UnderPeak(bytes + WaitingBytes(key))) {
        if (!ReleaseOldest()) waitingForRoom_ = true;
        return;
      }
      Entry* e = Request(key, false);
      e->crop = crop;
      e->frame = frames_;
      e->scene = scenes_ + 1;  // the next scene's: not this one's to let go
      preparing_ = key;
      toPrepare_.pop_back();
    }
    auto it = entries_.find(*preparing_);
    const bool left =
        it != entries_.end() && (it->second.job || it->second.staged || it->second.stagedPacked);
    if (!left) {  // gone, or a frame took it
      preparing_.reset();
      continue;
    }
    Entry& e = it->second;
    if (e.job) {
      if (!Ready(e.pending)) return;
      Stage(it->first, e, e.pending.get());
    }
    if (!UploadRows(e, &band)) return;
    preparing_.reset();
  }
}

bool SpriteLibrary::WithinBudget(size_t bytes) {
  size_t prepared = 0, earlier = 0;
  std::vector<std::pair<long long, std::map<Key, Entry>::iterator>> old;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.scene > scenes_) prepared += BytesOf(it->first, it->second);
    if (it->second.scene < scenes_) {
      earlier += BytesOf(it->first, it->second);
      old.push_back({it->second.frame, it});
    }
  }
  const size_t budget = BudgetBytes();
  if (prepared + bytes > PrepareBytes()) return false;
  // Earlier scenes' sprites make room, the least recently used first.
  std::stable_sort(old.begin(), old.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [used, it] : old) {
    if (prepared + earlier + bytes <= budget) break;
    earlier -= BytesOf(it->first, it->second);
    Release(it->second);
    entries_.erase(it);
  }
  return true;
}

bool SpriteLibrary::ReleaseOldest() {
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->second.scene < scenes_ &&
        (oldest == entries_.end() || it->second.frame < oldest->second.frame))
      oldest = it;
  if (oldest == entries_.end()) return false;
  Release(oldest->second);
  entries_.erase(oldest);
  return true;
}

bool SpriteLibrary::UnderPeak(size_t bytes) {
  std::optional<ResidentMemory> m = gauge_ ? gauge_() : std::nullopt;
  return m && m->now + bytes <= m->peak;
}

void SpriteLibrary::Settle() {
  for (auto& [key, e] : entries_) {
    if (e.job) {
      e.job->Run(false);  // here, unless a worker has it (never, without threads)
      Upload(key, e, e.pending.get());
    }
    UploadRows(e);
  }
}

const SpriteInfo* SpriteLibrary::Info(const std::string& collection, const std::string& sprite) {
  try {
    return catalog_.Find(collection, sprite);
  } catch (const LoadError&) {
    return nullptr;  // reported when its pixels are asked for
  }
}

SpriteLibrary::Entry* SpriteLibrary::Use(const Key& key, bool urgent, const Crop& crop) {
  Crop wanted = crop;
  if (auto it = entries_.find(key); it != entries_.end()) {
    Entry& had = it->second;
    wanted = Merge(had.crop, crop);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Span(wanted.u0, wanted.u1, had.whole.x, x0, x1);
    Span(wanted.v0, wanted.v1, had.whole.y, y0, y1);
    if (had.texture && (x0 < had.origin.x || y0 < had.origin.y || x1 > had.origin.x + had.src.w ||
                        y1 > had.origin.y + had.src.h)) {
      Release(had);  // made again, with more of the picture
      entries_.erase(it);
    }
  }
  Entry* e = Request(key, urgent);
  e->crop = wanted;
  e->frame = frames_;
  e->scene = std::max(e->scene, scenes_);  // one kept for the next scene stays kept
  UploadRows(*e);  // the rest of a prepared sprite's rows
  if (key == preparing_ && !e->job) preparing_.reset();
  return e;
}

void SpriteLibrary::Want(const std::string& collection, const std::string& sprite, bool urgent,
                         const Crop& crop) {
  if (!collection.empty() && !sprite.empty()) Use({collection, sprite}, urgent, crop);
}

void SpriteLibrary::Done(const std::string& collection, const std::string& sprite) {
  auto it = entries_.find({collection, sprite});
  if (it != entries_.end() && it->second.frame < frames_ && it->second.scene == scenes_)
    it->second.frame = std::min(it->second.frame, frames_ - kUnusedFrames);
}

void SpriteLibrary::BeginFrame(bool newScene) {
  ++frames_;
  // A new scene's first frame keeps the cores until it is shown (FrameShown): the workers make
  // only what a frame asks for meanwhile. Any later frame begins with nothing held.
  workers_.Hold(newScene);
  if (newScene) {
    ++scenes_;
    DropSmall();
    // What was prepared for this scene counts as asked for by its first frame; what is left to
    // prepare was for the scene after the last one (the one half made is finished).
    toPrepare_.clear();
    for (auto& [key, e] : entries_)
      if (e.scene == scenes_) e.frame = frames_;
  }
  // Made ahead for the first frame: what it did not ask for is not wanted.
  if (!ahead_.empty() && ++aheadFrames_ > 1) {
    for (SpriteAhead::Made& m : ahead_) SDL_FreeSurface(m.pixels.surface);
    ahead_.clear();
  }
  // The scene's own: what no frame asked for a moment is not on screen, nor about to be.
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.scene == scenes_ && e.frame < frames_ - kUnusedFrames) {
      Release(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // What earlier scenes keep is cut to the budget once the new scene's first picture, which the
  // player waits for, is up: letting textures go costs the frame up to a millisecond or two.
  if (newScene) {
    trimEarlier_ = true;
  } else if (trimEarlier_) {
    trimEarlier_ = false;
    KeepWithinBudget();
  }
  Collect();
  // Not in a scene's first frame, which the player waits for: in the next.
  if (!newScene && churn_ >= kTrimAfterBytes) {
    churn_ = 0;
#if defined(__GLIBC__)
    malloc_trim(0);  // a fraction of a millisecond
#endif
  }
}

void SpriteLibrary::Prepare(const std::vector<Key>& sprites) {
  if (!cache_) return;
  std::set<Key> asked;
  for (const Key& k : sprites) {
    const SpriteInfo* info = Info(k.first, k.second);
    if (!info || entries_.contains(k) || !asked.insert(k).second) continue;
    workers_.Post(
        [info, scale = scale_, maxSide = maxSide_, cache = cache_] {
          if (!cache->Has(CacheKeyOf(*info, scale, maxSide)))
            SDL_FreeSurface(RasteriseForTexture(*info, scale, maxSide, cache.get()).surface);
        },
        false);
  }
}

size_t SpriteLibrary::BudgetBytes() const {
  return budgetBytes_ ? budgetBytes_
                      : static_cast<size_t>(kBudgetScreens * kDesignWidth * 100 * kDesignHeight *
                                            100 * scale_ * scale_ * 4);
}

size_t SpriteLibrary::PrepareBytes() const {
  return static_cast<size_t>(static_cast<double>(BudgetBytes()) * kPrepareScreens / kBudgetScreens);
}

size_t SpriteLibrary::BytesOf(const Key& key, const Entry& e) {
  // What a sprite holds, or will once its pixels are made.
  if (e.texture) return static_cast<size_t>(e.src.w) * e.src.h * 4;
  return e.job ? CutBytes(key, e.crop) : 0;
}

size_t SpriteLibrary::WaitingBytes(const Key& key) {
  const size_t whole = CutBytes(key, {});
  const SpriteInfo* info = Info(key.first, key.second);
  if (!info || !cache_) return whole;
  // From the disk cache a worker leaves the picture packed, with its shape's 2 bits a pixel, and
  // the rows go up a band at a time: the whole picture is never decoded at once.
  const std::optional<std::uintmax_t> packed =
      cache_->PackedBytes(CacheKeyOf(*info, scale_, maxSide_));
  if (!packed) return whole;
  const size_t rows =
      std::max<size_t>(1, static_cast<size_t>(std::lround(info->sizePx.y * scale_)));
  return static_cast<size_t>(*packed) + whole / 16 + whole / rows * PackedPicture::kRows;
}

size_t SpriteLibrary::CutBytes(const Key& key, const Crop& crop) {
  const SpriteInfo* info = Info(key.first, key.second);
  if (!info) return 0;
  const int w = static_cast<int>(std::lround(info->sizePx.x * scale_));
  const int h = static_cast<int>(std::lround(info->sizePx.y * scale_));
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  Span(crop.u0, crop.u1, w, x0, x1);
  Span(crop.v0, crop.v1, h, y0, y1);
  return static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4;
}

void SpriteLibrary::KeepWithinBudget() {
  size_t total = 0;
  std::vector<std::pair<long long, std::map<Key, Entry>::iterator>> earlier;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.scene < scenes_) earlier.push_back({it->second.frame, it});
    total += BytesOf(it->first, it->second);
  }
  const size_t budget = BudgetBytes();
  // Those of earlier scenes go, least recently used first, until the rest fits.
  std::stable_sort(earlier.begin(), earlier.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [used, it] : earlier) {
    if (total <= budget) break;
    total -= BytesOf(it->first, it->second);
    Release(it->second);
    entries_.erase(it);
  }
}

}  // namespace engine
