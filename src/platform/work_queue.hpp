#pragma once
// A few worker threads for jobs that may run beside the frame (rasterising sprites). Urgent jobs
// go before the others; while held, the threads start only urgent ones (a frame the player waits
// for keeps the cores for what it needs). The destructor drops the jobs that have not started and
// waits for the running ones. With no threads (a build without them) the jobs run on the main
// thread between frames instead (see frame_work.hpp).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkQueue {
 public:
  // `name` names the threads (for debuggers and profilers; at most 15 characters). `threads` 0:
  // between frames.
  WorkQueue(unsigned threads, const char* name);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void Post(std::function<void()> job, bool urgent);
  // Held, the threads start no job but urgent ones until released; those running finish. Between
  // frames nothing is held: the jobs run after the frame has been shown anyway.
  void Hold(bool held);

 private:
  void Work();
  bool RunOne();  // between frames: the next job, if any

  std::mutex mutex_;
  std::condition_variable wake_;
  struct Queued {
    std::function<void()> job;
    bool urgent;
  };
  std::deque<Queued> jobs_;  // the urgent ones first
  bool stopping_ = false;
  bool held_ = false;
  std::vector<std::thread> threads_;
  int frameWork_ = 0;  // the id of its between-frames source, 0 with threads
};

}  // namespace engine
