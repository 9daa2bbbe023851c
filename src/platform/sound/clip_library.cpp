#include "platform/sound/clip_library.hpp"

#include "platform/frame_work.hpp"

#if FOODTRUCK_THREADS
#include <pthread.h>
#endif

#include <algorithm>
#include <limits>

#include "platform/errors.hpp"
#include "platform/json_file.hpp"
#include "platform/log.hpp"

namespace engine {

namespace {

// Between frames, a clip is made in slices this long (the music would take a whole frame and
// more), so that the frame's budget for background work holds.
constexpr double kSliceSeconds = 0.002;

// The music is made as it plays rather than held: what the output plays is the same.
constexpr audio::Keep kKeep = audio::Keep::kStreamLongLoops;

}  // namespace

ClipLibrary::ClipLibrary(std::filesystem::path soundsDir, Samples samples)
    : dir_(std::move(soundsDir)), samples_(samples) {
  if (samples_ == Samples::kBackground && !kHasThreads) samples_ = Samples::kBetweenFrames;
  if (samples_ == Samples::kBetweenFrames)
    frameWork_ = AddFrameWork([this] { return RunSlice(kSliceSeconds); });
}

ClipLibrary::~ClipLibrary() {
  if (frameWork_) RemoveFrameWork(frameWork_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cancel_ = true;  // a long clip half made is not waited for
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::filesystem::path ClipLibrary::FileOf(const std::string& name) const {
  return dir_ / (name + ".json");
}

bool ClipLibrary::Exists(const std::string& name) const {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(FileOf(name), ec);
}

const audio::Clip& ClipLibrary::Get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.clip;
  if (!Exists(name))
    throw LoadError(FileOf(name).string() + ": no such sound recipe (sound \"" + name + "\")");
  const std::string source = FileOf(name).string();
  nlohmann::json recipe = ReadJsonFile(FileOf(name));
  audio::Clip measured = audio::Measure(recipe, source);
  Entry& entry = clips_.try_emplace(name).first->second;
  entry.clip = std::move(measured);
  if (samples_ == Samples::kNone) return entry.clip;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({&entry, std::move(recipe), source, nullptr});
    StartWorker();
  }
  wake_.notify_one();
  return entry.clip;
}

void ClipLibrary::Prepare(const std::vector<std::string>& names) {
  if (samples_ == Samples::kNone) return;
  for (const std::string& name : names) {
    if (clips_.contains(name) || !Exists(name)) continue;
    try {
      Get(name);
    } catch (const LoadError&) {
    }
  }
}

bool ClipLibrary::Rendered(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  Entry& e = it->second;
  State s = e.state.load(std::memory_order_acquire);
  if (s == State::kFailed) {
    Warn("sound \"" + name + "\" will not play: " + e.error);
    e.state.store(State::kReported, std::memory_order_relaxed);
  }
  return s == State::kRendered;
}

int ClipLibrary::ToMake() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(jobs_.size()) + busy_;
}

void ClipLibrary::Hold() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void ClipLibrary::Resume() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
    StartWorker();
  }
  wake_.notify_one();
}

void ClipLibrary::StartWorker() {
#if FOODTRUCK_THREADS
  if (samples_ == Samples::kBackground && !held_ && !jobs_.empty() && !worker_.joinable()) {
    worker_ = std::thread([this] { Work(); });
    pthread_setname_np(worker_.native_handle(), "sounds");
  }
#endif
}

void ClipLibrary::FinishRendering() {
  Resume();
  std::unique_lock lock(mutex_);
  if (samples_ == Samples::kBetweenFrames) {
    lock.unlock();
    while (RunSlice(std::numeric_limits<double>::infinity())) {
    }
    lock.lock();
  }
  done_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
}

void ClipLibrary::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_ || !RunShortest(lock)) return;
  }
}

bool ClipLibrary::RunShortest(std::unique_lock<std::mutex>& lock) {
  if (jobs_.empty() || stopping_) return false;
  auto shortest = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
    return a.entry->clip.frames < b.entry->clip.frames;
  });
  Job job = std::move(*shortest);
  jobs_.erase(shortest);
  ++busy_;
  lock.unlock();
  // Only the samples are written here; the main thread reads the rest of the clip meanwhile.
  State result = State::kRendered;
  try {
    audio::Clip made = audio::Synthesize(job.recipe, job.source, &cancel_, kKeep);
    if (cancel_) {
      lock.lock();
      return false;
    }
    job.entry->clip.samples = std::move(made.samples);
    job.entry->clip.stream = std::move(made.stream);
  } catch (const LoadError& e) {
    job.entry->error = e.what();
    result = State::kFailed;
  }
  job.entry->state.store(result, std::memory_order_release);
  lock.lock();
  --busy_;
  done_.notify_all();
  return true;
}

bool ClipLibrary::RunSlice(double seconds) {
  std::lock_guard lock(mutex_);  // main thread only: nobody else waits on it meanwhile
  if (jobs_.empty()) return false;
  auto shortest = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
    return a.entry->clip.frames < b.entry->clip.frames;
  });
  Job& job = *shortest;
  State result = State::kRendered;
  try {
    if (!job.made) job.made = std::make_unique<audio::Synthesis>(job.recipe, job.source, kKeep);
    if (!job.made->Advance(seconds)) return true;
    audio::Clip made = job.made->Finish();
    job.entry->clip.samples = std::move(made.samples);
    job.entry->clip.stream = std::move(made.stream);
  } catch (const LoadError& e) {
    job.entry->error = e.what();
    result = State::kFailed;
  }
  job.entry->state.store(result, std::memory_order_release);
  jobs_.erase(shortest);
  done_.notify_all();
  return true;
}

}  // namespace engine
