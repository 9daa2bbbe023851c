#pragma once
// Background work for a build without threads (the browser's): the queues that would have worker
// threads hand their jobs here instead, and the frame loop runs them on the main thread between
// frames, within a time budget. With threads nothing is ever registered and RunFrameWork does
// nothing.
#include <functional>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define FOODTRUCK_THREADS 0
#else
#define FOODTRUCK_THREADS 1
#endif

namespace engine {

inline constexpr bool kHasThreads = FOODTRUCK_THREADS;

// A source of jobs: runs one waiting job and returns true, or returns false when it has none.
using FrameWorkSource = std::function<bool()>;

// Registers a source; the id is for RemoveFrameWork. Main thread only, as is everything here.
int AddFrameWork(FrameWorkSource source);
void RemoveFrameWork(int id);

// Runs jobs, taking one from each source in turn, until `seconds` have passed or none is waiting.
// At least one job runs when any waits, so that a budget too small for any job still gets on.
// Returns false when every source ran dry, true when the time ran out first.
bool RunFrameWork(double seconds);

}  // namespace engine
