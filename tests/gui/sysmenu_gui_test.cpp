// The system menu of a frameless window on a real display, opened with Alt+Space while the pointer
// rests where the menu's last item opens: the display tells the menu of the pointer under it, yet
// the keys keep the highlight: Down takes it from the first item to the second, and Return picks
// that one, not the item under the resting pointer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "tests/gui/xvfb.h"

using namespace guitest;

namespace {

constexpr UINT_PTR kAbout = 16;
constexpr int kLeft = 100, kTop = 100;
// The menu opens below the title strip (40 px); its rows from 2 px down: minimise, close (22 px
// each), a separator (7 px) and the about item.
constexpr int kMenuTop = kTop + 40;
constexpr int kAboutRowY = kMenuTop + 2 + 22 + 22 + 7 + 11;

// Records the commands of its system menu and carries none of them out.
class MainWindow : public CWnd {
 public:
  std::vector<WPARAM> commands;
  int clicks = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) ++clicks;
    if (message == WM_SYSCOMMAND) {
      commands.push_back(wParam & 0xFFF0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Whether the display shows a window of the menu's width where the menu opens.
bool MenuShown(const std::string& display) {
  const std::string tree = Shell("xwininfo -display " + display + " -root -children 2>/dev/null");
  static const std::regex line(R"re(\s+(0x[0-9a-f]+) .*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+)re");
  for (std::sregex_iterator it(tree.begin(), tree.end(), line), end; it != end; ++it) {
    if (std::stoi((*it)[2]) != 200 || std::stoi((*it)[4]) != kLeft || std::stoi((*it)[5]) != kMenuTop)
      continue;
    if (Shell("xwininfo -display " + display + " -id " + (*it)[1].str()).find("IsViewable") !=
        std::string::npos)
      return true;
  }
  return false;
}

// Keeps the message loop going until `done` holds, looking again at least every tenth of a second;
// false when it never does (the deadline is only for a program that is stuck).
template <class Pred>
bool PumpUntil(Pred done) {
  for (int i = 0; i < 600 && !done(); ++i) Pump(100, done);
  return done();
}

// Runs xdotool with `args` beside the message loop, which keeps pumping until `done` holds.
template <class Pred>
bool Xdotool(const std::vector<std::string>& args, Pred done) {
  std::vector<std::string> command{FindProgram("xdotool")};
  command.insert(command.end(), args.begin(), args.end());
  const pid_t tool = Spawn(command);
  if (tool <= 0) return false;
  const bool ok = PumpUntil(done);
  ::waitpid(tool, nullptr, 0);
  return ok;
}

TEST_F(OnXvfb, AltSpaceOpensTheSystemMenuWhoseKeysOutrankTheRestingPointer) {
  if (FindProgram("xdotool").empty() || FindProgram("xwininfo").empty())
    GTEST_SKIP() << "xdotool or xwininfo is not installed";
  MainWindow main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "sysmenu-main", WS_POPUP | WS_VISIBLE | WS_SYSMENU, kLeft, kTop, 600,
                            400, nullptr, nullptr));
  CMenu* menu = main.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, kAbout, "关于 Zorbel(&A)...");

  // The user clicks the window where the menu's about item will open, and leaves the pointer there.
  ASSERT_TRUE(Xdotool(
      {"mousemove", std::to_string(kLeft + 50), std::to_string(kAboutRowY), "sleep", "0.2", "click", "1"},
      [&] { return main.clicks > 0; }))
      << "the click never came";
  ASSERT_TRUE(Xdotool({"key", "alt+space"}, [&] { return MenuShown(server.Display()); })) << "no menu";
  ASSERT_TRUE(Xdotool({"key", "Down", "key", "Return"}, [&] { return !main.commands.empty(); }))
      << "the menu picked nothing";
  ASSERT_EQ(main.commands.size(), 1u);
  EXPECT_EQ(main.commands[0], static_cast<WPARAM>(SC_CLOSE));
  EXPECT_TRUE(PumpUntil([&] { return !MenuShown(server.Display()); })) << "the menu stayed open";

  main.GetSystemMenu(TRUE);
  main.DestroyWindow();
}

}  // namespace
