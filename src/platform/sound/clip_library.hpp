#pragma once
// The game's sound clips by name: NAME is the recipe assets/sounds/NAME.json, read the first time
// something asks for it and kept for the rest of the run.
//
// A clip's length is known as soon as its recipe is read, so the audio clocks never wait for a
// clip. Its samples, which only an audible output needs, are synthesised on a worker thread (or,
// without threads, between frames), shortest clip first: the first frame does not wait for the
// music, and clicks are ready before it. A long loop (the music) keeps only what makes its
// samples as it plays (audio::Keep::kStreamLongLoops).
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/synth.hpp"

namespace engine {

class ClipLibrary {
 public:
  enum class Samples {
    kBackground,     // synthesised on the worker thread
    kBetweenFrames,  // on the main thread between frames, a slice at a time (see frame_work.hpp)
    kNone,           // never synthesised: for silent runs, where only the lengths count
  };

  explicit ClipLibrary(std::filesystem::path soundsDir, Samples samples = Samples::kBackground);
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  std::filesystem::path FileOf(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Throws LoadError naming the recipe file, and the field at fault, for a missing or broken
  // recipe. The reference stays valid for the library's life; its samples are there once
  // Rendered(name) says so.
  const audio::Clip& Get(const std::string& name);
  bool Loaded(const std::string& name) const { return clips_.contains(name); }
  // Whether the samples of a clip that Get returned are ready. A recipe that turns out to render
  // silence never is; it is reported once, here.
  bool Rendered(const std::string& name);
  // Clips asked for whose samples are not made yet.
  int ToMake();
  // Clips a scene shown soon may play: their samples are made now, beside the frames, so that
  // its first frames do not share the cores with them. Names without a recipe, or with a broken
  // one, are left for that scene to report.
  void Prepare(const std::vector<std::string>& names);
  // Blocks until every clip asked for so far has its samples, or has failed (between frames: makes
  // them now). Ends a Hold().
  void FinishRendering();
  // The worker thread waits to start until Resume(): a window's first frame then has the cores to
  // itself. Clips asked for meanwhile are queued; their lengths are known as usual.
  void Hold();
  void Resume();

 private:
  enum class State { kPending, kRendered, kFailed, kReported };
  struct Entry {
    audio::Clip clip;
    std::atomic<State> state{State::kPending};
    std::string error;  // written by the worker before it sets kFailed
  };
  struct Job {
    Entry* entry;
    nlohmann::json recipe;
    std::string source;
    std::unique_ptr<audio::Synthesis> made;  // between frames: the synthesis under way
  };

  void Work();
  // Takes the shortest waiting job and makes its samples; false when none waits. `lock` holds
  // mutex_ on entry and on return.
  bool RunShortest(std::unique_lock<std::mutex>& lock);
  // Between frames: renders the shortest waiting clip for about `seconds`, finishing it if it
  // can; false when none waits. A short clip asked for while a long one is half made goes first.
  bool RunSlice(double seconds);
  // Starts the worker if there is work for it and nothing holds it back. Holds mutex_.
  void StartWorker();

  std::filesystem::path dir_;
  Samples samples_;
  std::map<std::string, Entry, std::less<>> clips_;  // nodes stay put: the worker writes into them

  std::mutex mutex_;
  std::condition_variable wake_;  // to the worker: a job, or stop
  std::condition_variable done_;  // from the worker: a job finished
  std::vector<Job> jobs_;
  int busy_ = 0;  // jobs taken and not yet finished
  bool stopping_ = false;
  bool held_ = false;
  std::atomic<bool> cancel_{false};  // the synthesis in progress gives up
  std::thread worker_;               // started by the first job
  int frameWork_ = 0;                // between frames: the id of its source
};

}  // namespace engine
