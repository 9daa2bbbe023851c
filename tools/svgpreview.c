/* Rasterises SVG sprites with the same loader the game uses, so art can be checked
 * before it reaches a scene.
 *   svgpreview OUT.png SCALE FILE.svg [FILE.svg ...]
 * Lays the sprites out left to right on a checkerboard, each at SCALE x its own size. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: svgpreview OUT.png SCALE FILE.svg...\n");
    return 2;
  }
  float scale = (float)atof(argv[2]);
  int n = argc - 3, total_w = 8, max_h = 8;
  SDL_Surface **img = calloc((size_t)n, sizeof *img);
  for (int i = 0; i < n; ++i) {
    SDL_RWops *rw = SDL_RWFromFile(argv[3 + i], "rb");
    SDL_Surface *probe = rw ? IMG_LoadSVG_RW(rw) : NULL;
    if (!probe) {
      fprintf(stderr, "%s: %s\n", argv[3 + i], IMG_GetError());
      return 1;
    }
    int w = (int)(probe->w * scale + 0.5f), h = (int)(probe->h * scale + 0.5f);
    SDL_FreeSurface(probe);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    img[i] = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    printf("%s: %dx%d\n", argv[3 + i], img[i]->w, img[i]->h);
    total_w += img[i]->w + 8;
    if (img[i]->h + 16 > max_h) max_h = img[i]->h + 16;
  }
  SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, total_w, max_h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < max_h; y += 16)
    for (int x = 0; x < total_w; x += 16) {
      SDL_Rect r = {x, y, 16, 16};
      Uint8 c = ((x / 16 + y / 16) % 2) ? 200 : 230;
      SDL_FillRect(out, &r, SDL_MapRGB(out->format, c, c, c));
    }
  int x = 8;
  for (int i = 0; i < n; ++i) {
    SDL_Rect dst = {x, 8, img[i]->w, img[i]->h};
    SDL_BlitSurface(img[i], NULL, out, &dst);
    x += img[i]->w + 8;
  }
  if (IMG_SavePNG(out, argv[1]) != 0) {
    fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  return 0;
}
