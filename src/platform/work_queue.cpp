#include "platform/work_queue.hpp"

#include "platform/frame_work.hpp"

#if FOODTRUCK_THREADS
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

WorkQueue::WorkQueue(unsigned threads, const char* name) {
  if (threads == 0 || !kHasThreads) {
    frameWork_ = AddFrameWork([this] { return RunOne(); });
    return;
  }
#if FOODTRUCK_THREADS
  for (unsigned i = 0; i < threads; ++i) {
    threads_.emplace_back([this] { Work(); });
    pthread_setname_np(threads_.back().native_handle(), name);
  }
#else
  (void)name;
#endif
}

WorkQueue::~WorkQueue() {
  if (frameWork_) RemoveFrameWork(frameWork_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkQueue::Post(std::function<void()> job, bool urgent) {
  {
    std::lock_guard lock(mutex_);
    if (urgent)
      jobs_.push_front({std::move(job), true});
    else
      jobs_.push_back({std::move(job), false});
  }
  wake_.notify_one();
}

void WorkQueue::Hold(bool held) {
  if (threads_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (held_ == held) return;
    held_ = held;
  }
  if (!held) wake_.notify_all();
}

bool WorkQueue::RunOne() {
  if (jobs_.empty()) return false;
  std::function<void()> job = std::move(jobs_.front().job);
  jobs_.pop_front();
  job();
  return true;
}

void WorkQueue::Work() {
#if FOODTRUCK_THREADS
  // Below the frame's own threads (and the display driver's): the jobs are for later frames.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock,
               [&] { return stopping_ || (!jobs_.empty() && (!held_ || jobs_.front().urgent)); });
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front().job);
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace engine
