// The anchor of the whole-program start and memory figures: the least a program does that shows
// a window of the main window's size through SDL on X11 the way the editor does (no frame, a
// software surface, no OpenGL). It fills the window once, presents it, and then only waits for
// events until it is closed or terminated.
//
//   sdl_window
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_Window* window = SDL_CreateWindow("sdl_window", 0, 0, 1200, 607, SDL_WINDOW_BORDERLESS);
  if (!window) return 1;
  auto present = [window] {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x23, 0x3D, 0x4E));
    SDL_UpdateWindowSurface(window);
  };
  present();
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) present();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
