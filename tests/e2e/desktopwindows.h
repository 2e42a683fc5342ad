// What the desktop tests read of a display's windows: X window ids, the editor's main window, the
// window manager's stacking order, and another program the user works in beside the editor.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2efixture.h"
#include "tests/e2e/xlook.h"

namespace e2e {

class DesktopWindows : public EndToEnd {
 protected:
  using Id = unsigned long;

  // Room around the centred window: another program's window beside it, the window moved.
  DesktopWindows() { screen = "1600x900x24"; }
  void TearDown() override {
    if (other > 0) {
      ::kill(other, SIGKILL);
      ::waitpid(other, nullptr, 0);
    }
    EndToEnd::TearDown();
  }

  static Id IdOf(const std::string& text, int base = 10) {
    return text.empty() ? 0 : std::strtoul(text.c_str(), nullptr, base);
  }
  Id MainWindow() { return IdOf(EndToEnd::MainWindow()); }
  // The managed windows from the bottom up, as the window manager lists them.
  std::vector<Id> Stacking() {
    std::vector<Id> out;
    const std::string list = Shell("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null");
    for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
      out.push_back(IdOf(list.substr(at), 16));
    return out;
  }
  // What `read` gives once the window manager has settled: two reads a while apart agree.
  template <typename Read>
  auto Settled(Read read) {
    auto last = read();
    WaitFor(10s, [&] {
      std::this_thread::sleep_for(300ms);
      auto now = read();
      return std::exchange(last, now) == now;
    });
    return last;
  }
  // Whether `upper` lies above `lower` once the stacking order has settled.
  bool Above(Id upper, Id lower) {
    const std::vector<Id> last = Settled([&] { return Stacking(); });
    const auto up = std::find(last.begin(), last.end(), upper),
               low = std::find(last.begin(), last.end(), lower);
    return up != last.end() && low != last.end() && up > low;
  }
  // Starts another program, a message window titled "other" in the screen's bottom right corner,
  // and gives its window once it shows (0 when it never did); it ends with the test.
  Id StartOtherProgram() {
    other = Spawn({FindProgram("xmessage"), "-title", "other", "-geometry", "-0-0", "other"});
    Id window = 0;
    if (other > 0) WaitFor(60s, [&] { return (window = IdOf(xlook::ViewableNamed(display, "other"))) != 0; });
    return window;
  }

 private:
  pid_t other = -1;
};

}  // namespace e2e
