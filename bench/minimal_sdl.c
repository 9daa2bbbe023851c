/* The reference for the start-up and memory figures: the least an SDL2 program does to show a
 * window. It opens a 1280x720 window with an accelerated, vsynced renderer (as the game asks),
 * then clears and presents FRAMES frames (default 1), about 60 a second, and exits (sooner when
 * closed). As the game's --print-first-frame, it prints when its first frame was shown
 * (nanoseconds since 1970).
 *   minimal_sdl [FRAMES] */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
  int frames = argc > 1 ? atoi(argv[1]) : 1;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                   720, SDL_WINDOW_RESIZABLE);
  if (!w) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) frames = i;  /* closed, or told to end */
    SDL_SetRenderDrawColor(r, 40, 120, 110, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (i == 0) {
      struct timespec now;
      clock_gettime(CLOCK_REALTIME, &now);
      printf("first frame shown at %lld ns\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
      fflush(stdout);
    }
    if (frames > 1) SDL_Delay(16);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
