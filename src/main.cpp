#include <cstdlib>  // defines __GLIBC__ with the C library

#include "app/app.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Decoded sprites are large, short-lived buffers: a fixed threshold keeps each in its own
  // mapping, returned to the system when it is freed, instead of letting the allocator raise the
  // threshold and keep their pages in the heap (about 8 MB of peak on the menu).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // The sprite workers, the sound's and the driver's threads share two heaps: a heap of its own
  // for each would keep what it freed resident beside the others' (about 0.3 MB on the menu).
  mallopt(M_ARENA_MAX, 2);
#endif
  return game::RunApp(argc, argv);
}
