// The anchor of the whole-program figures: the least a program does that shows a window of the
// main window's size through SDL on X11 the way the editor does (no frame, a software surface, no
// OpenGL). It fills the window once, presents it, and then only waits for events until it is
// closed or terminated. With ZORBEL_SCALE set, as for the editor, the window and everything in it
// are that many times larger, as the editor shows its own.
//
//   sdl_window [--follow]
// With --follow it is the least a window does that follows the pointer over a picture: on each
// mouse move it draws anew the part of the window where the editor's response graph has its plot
// (the plot's background and a handle-sized mark under the pointer) and shows that part, as the
// editor redraws and shows its plot for each step of a band drag. The drag row of
// whole_program.sh measures it receiving the same moves as the editor. Its first such drawing puts
// one line on standard error ("sdl_window: followed the pointer"), so the row can tell whether it
// drew at all; the drawings after it cost nothing more.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The scale the editor is shown at in this run (ZORBEL_SCALE), else 1.
double Scale() {
  const char* s = std::getenv("ZORBEL_SCALE");
  const double v = s ? std::atof(s) : 1;
  return v > 0 ? v : 1;
}

// Screen pixels of `units` of the editor's own coordinates at `scale`, as the editor maps them.
int Px(int units, double scale) { return static_cast<int>(std::floor(units * scale + 0.5)); }

}  // namespace

int main(int argc, char** argv) {
  const bool follow = argc > 1 && std::strcmp(argv[1], "--follow") == 0;
  const double scale = Scale();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_window: no video: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window =
      SDL_CreateWindow("sdl_window", 0, 0, Px(1200, scale), Px(607, scale), SDL_WINDOW_BORDERLESS);
  if (!window) {
    std::fprintf(stderr, "sdl_window: no window: %s\n", SDL_GetError());
    return 1;
  }
  auto present = [window] {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x23, 0x3D, 0x4E));
    SDL_UpdateWindowSurface(window);
  };
  // The main window's graph plot, and the size of a band's handle.
  const SDL_Rect plot{Px(35, scale), Px(350, scale), Px(950, scale) - Px(35, scale),
                      Px(587, scale) - Px(350, scale)};
  const int mark = Px(16, scale);
  bool followed = false;
  auto follow_pointer = [&](int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_FillRect(surface, &plot, SDL_MapRGB(surface->format, 0x23, 0x3D, 0x4E));
    SDL_Rect under{std::clamp(x - mark / 2, plot.x, plot.x + plot.w - mark),
                   std::clamp(y - mark / 2, plot.y, plot.y + plot.h - mark), mark, mark};
    SDL_FillRect(surface, &under, SDL_MapRGB(surface->format, 0xB2, 0xDA, 0xEC));
    SDL_UpdateWindowSurfaceRects(window, &plot, 1);
    if (!followed) std::fputs("sdl_window: followed the pointer\n", stderr);
    followed = true;
  };
  present();
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) present();
    if (follow && event.type == SDL_MOUSEMOTION) follow_pointer(event.motion.x, event.motion.y);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
