#pragma once
// A few worker threads for jobs that may run beside the frame (rasterising sprites). Urgent jobs
// go before the others; the destructor drops the jobs that have not started and waits for the
// running ones. With no threads (a build without them) the jobs run on the main thread between
// frames instead (see frame_work.hpp).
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

 private:
  void Work();
  bool RunOne();  // between frames: the next job, if any

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  int frameWork_ = 0;  // the id of its between-frames source, 0 with threads
};

}  // namespace engine
