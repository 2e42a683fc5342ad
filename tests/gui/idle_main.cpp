// An idle program on a display: one window and one 1 ms timer, for `seconds` (default 10).
// Measure with: /usr/bin/time -v gui_idle 10
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/backend/backend.h"
#include "platform/ui/msgqueue.h"
#include "tests/gui/democontrols.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const char* chosen = zorbel::SelectBackend();
  if (!chosen || std::strcmp(chosen, "sdl") != 0) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  guitest::RegisterDemoDialog();
  guitest::RegisterDemoControls();
  guitest::DemoDialog dlg;
  if (!dlg.Create(guitest::IDD_DEMO)) return 1;
  dlg.SetTimer(10, 1);
  const std::uint64_t until = zorbel::Clock().NowMicros() + static_cast<std::uint64_t>(seconds) * 1000000;
  MSG msg;
  long ticks = 0;
  while (zorbel::GetMessageUntil(&msg, until) > 0) {
    if (msg.message == WM_TIMER) ++ticks;
    zorbel::PumpOneMessage(msg);
  }
  std::printf("%ld timer ticks in %d s\n", ticks, seconds);
  dlg.DestroyWindow();
  zorbel::CloseBackend();
  return 0;
}
