// The editor on a desktop with a real window manager, as users run it: its pop-ups stay above the
// main window whatever the user clicks or Alt+Tabs to, its fixed-size boxes tell the manager so, a
// pop-up the program shows by itself leaves another program's keyboard alone, a drop list closes
// when the manager moves its window, and the program's own maximise and restore leave the window's
// desktop state as it was. Also on a bare server: a brisk drag of the title strip moves the window
// the whole way.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/e2e/desktopwindows.h"
#include "tests/e2e/xlook.h"

namespace {

using namespace e2e;

class Desktop : public DesktopWindows {
 protected:
  // The main window, once it shows: it keeps its id while the program runs, so it is looked up once.
  Id MainWindow() {
    if (m_main == 0) m_main = IdOf(EndToEnd::MainWindow());
    return m_main;
  }
  Id KeyboardWindow() { return xlook::Focus(display); }
  // The program's shown windows other than the main window.
  std::vector<Id> PopUps() {
    std::vector<Id> out;
    const Id main = MainWindow();
    for (const std::string& id : ShownWindows())
      if (IdOf(id) != main) out.push_back(IdOf(id));
    return out;
  }
  // Whether `popUp` lies above the main window once the stacking order has settled.
  bool AboveMain(Id popUp) { return Above(popUp, MainWindow()); }
  // A click on the main window where it shows the graph (it takes none while a pop-up holds it),
  // then the window manager's Alt+Tab, once and twice: `popUp` stays above the main window.
  void ExpectStaysAbove(Id popUp, const std::string& what) {
    Click(500, 480);
    EXPECT_TRUE(AboveMain(popUp)) << what << " after a click on the main window";
    for (int presses = 1; presses <= 2; ++presses) {
      X("key --clearmodifiers alt+Tab");
      EXPECT_TRUE(AboveMain(popUp)) << what << " after Alt+Tab " << presses;
    }
  }
  // The one pop-up shown, named `title` where one is given.
  Id WaitForPopUp(const std::string& title = "") {
    Id shown = 0;
    WaitFor(120s, [&] {
      const std::vector<Id> p = PopUps();
      shown = p.size() == 1 && (title.empty() || xlook::NameOf(display, p[0]) == title) ? p[0] : 0;
      return shown != 0;
    });
    return shown;
  }
  // What `window` tells a window manager of its size and frame, as xprop shows it.
  std::string SizeHints(Id window) {
    return Shell("xprop -id " + std::to_string(window) + " WM_NORMAL_HINTS _MOTIF_WM_HINTS 2>/dev/null");
  }
  // Whether those hints say the size is fixed: the least and the largest size are one, and the
  // frame's functions offer neither minimise nor maximise.
  static bool SayFixedSize(const std::string& hints) {
    const auto after = [&](const std::string& label) {
      const size_t at = hints.find(label);
      if (at == std::string::npos) return std::string();
      const size_t from = at + label.size();
      return hints.substr(from, hints.find('\n', from) - from);
    };
    const std::string least = after("program specified minimum size: ");
    unsigned long flags = 0, functions = 0;
    constexpr unsigned long kFunctionsGiven = 1, kAllBut = 1, kMinimise = 8, kMaximise = 16;
    return !least.empty() && least == after("program specified maximum size: ") &&
           std::sscanf(after("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = ").c_str(), "%lx, %lx", &flags,
                       &functions) == 2 &&
           (flags & kFunctionsGiven) && !(functions & (kAllBut | kMinimise | kMaximise));
  }
  // A window's place and size on the screen.
  Rect Where(Id window) { return WindowPlace(std::to_string(window)).value_or(Rect{0, 0, 0, 0}); }
  // The window's desktop state, less the keyboard's focus, which a click moves anyway.
  std::set<std::string> DesktopState(Id window) {
    std::set<std::string> state;
    std::istringstream atoms(Shell("xprop -id " + std::to_string(window) + " _NET_WM_STATE 2>/dev/null"));
    for (std::string atom; atoms >> atom;) {
      if (!atom.empty() && atom.back() == ',') atom.pop_back();
      if (atom.rfind("_NET_WM_STATE_", 0) == 0 && atom != "_NET_WM_STATE_FOCUSED") state.insert(atom);
    }
    return state;
  }

 private:
  Id m_main = 0;
};

class OnADesktop : public Desktop, public ::testing::WithParamInterface<const char*> {};

TEST_P(
    OnADesktop,
    PopUpsStayAboveTheMainWindowAndKeepTheirSizeTakeNoOtherKeyboardListsCloseAsTheWindowMovesARestoreRestores) {
  if (FindProgram(GetParam()).empty() || FindProgram("wmctrl").empty() || FindProgram("xmessage").empty())
    GTEST_SKIP() << GetParam() << ", wmctrl or xmessage is missing";
  ASSERT_TRUE(StartWindowManager(GetParam())) << ReadFile(home / (std::string(GetParam()) + ".log"));
  // Another program, which the user works in while the editor links.
  const Id otherWindow = StartOtherProgram();
  ASSERT_NE(otherWindow, 0u);
  // A box that answers late: the read-back's wait pop-up stays up a while.
  boxsim::LinkPolicy slow;
  slow.latencyMicros = 500'000;
  box->SetPolicy(boxsim::Link::kTcp, slow);

  StartProgram();
  ASSERT_TRUE(WaitFor(240s, [&] { return server->Accepted() > 0 && MainWindow() != 0; }));
  // The window opens centred in the work area, as a dialog does.
  const Point opensAt = Origin();
  // The window's place, once the server gives it (a window the manager is still framing may have
  // none for a moment).
  Rect opened{0, 0, 0, 0};
  ASSERT_TRUE(WaitFor(30s, [&] { return (opened = Where(MainWindow())).w > 0; }))
      << "no place for the window";
  const Rect work = WorkArea();
  ASSERT_GT(work.w, 0) << "the window manager names no work area";
  EXPECT_LE(std::abs(2 * opensAt.x + opened.w - (2 * work.x + work.w)), 1)
      << "at " << opensAt.x << " in " << work.x << "+" << work.w << " wide";
  EXPECT_LE(std::abs(2 * opensAt.y + opened.h - (2 * work.y + work.h)), 1)
      << "at " << opensAt.y << " in " << work.y << "+" << work.h << " high";
  // The user clicks the other program while the search runs, and keeps its keyboard.
  const Rect otherAt = Where(otherWindow);
  X("mousemove --window " + std::to_string(otherWindow) + " 10 10 sleep 0.2 click 1");
  ASSERT_TRUE(WaitFor(30s, [&] { return KeyboardWindow() == otherWindow; }))
      << "the other program at " << otherAt;
  // The read-back's "数据更新中，请稍后..." shows by itself: the keyboard stays where it was.
  ASSERT_TRUE(WaitFor(120s, [&] {
    const std::vector<Id> p = PopUps();
    return p.size() == 1 && xlook::NameOf(display, p[0]) != "提示";
  }));
  const Id waitPopUp = PopUps().front();
  WaitFor(3s, [&] { return KeyboardWindow() != otherWindow; });
  EXPECT_EQ(KeyboardWindow(), otherWindow) << "the wait pop-up took the other program's keyboard";
  ExpectStaysAbove(waitPopUp, "the wait pop-up");
  const std::vector<Id> stillUp = PopUps();
  ASSERT_TRUE(std::find(stillUp.begin(), stillUp.end(), waitPopUp) != stillUp.end())
      << "the read-back ended before the checks (a slower box would keep the pop-up longer)";
  // The checks are done: the rest of the read-back need not crawl.
  box->SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{});
  ASSERT_TRUE(WaitFor(240s, [&] { return PopUps().empty(); }));

  // The question of "EQ重置".
  Click(at::kEqResetX, at::kEqResetY);
  const Id question = WaitForPopUp();
  ASSERT_NE(question, 0u) << "no question";
  ExpectStaysAbove(question, "the question");
  X("windowfocus --sync " + std::to_string(question) + " sleep 0.3 key Escape");
  ASSERT_TRUE(WaitFor(30s, [&] { return PopUps().empty(); }));

  // The About box, from the system menu that a right click in the title strip opens: it stays
  // above the main window, and tells the manager that its size is fixed.
  X(MouseTo(300, 15) + " sleep 0.2 click 3");
  ASSERT_NE(WaitForPopUp(), 0u) << "no system menu";
  constexpr int kAboutItemBelow = 64;  // the fourth row, after minimise, close and a rule
  Click(310, 15 + kAboutItemBelow);
  const Id about = WaitForPopUp("关于 Zorbel");
  ASSERT_NE(about, 0u) << "no About box";
  ExpectStaysAbove(about, "the About box");
  const std::string aboutHints = SizeHints(about);
  EXPECT_TRUE(SayFixedSize(aboutHints)) << "the About box: " << aboutHints;
  X("windowfocus --sync " + std::to_string(about) + " sleep 0.3 key Escape");
  ASSERT_TRUE(WaitFor(30s, [&] { return PopUps().empty(); })) << "the About box stayed";

  // The program's own maximise and restore, with its title-strip button: the restore leaves the
  // window where, as large as and in the desktop state it was.
  const Id mainWindow = MainWindow();
  const Rect normal = Where(mainWindow);
  const std::set<std::string> before = Settled([&] { return DesktopState(mainWindow); });
  ClickMaximise();
  Rect now = normal;
  ASSERT_TRUE(WaitFor(30s, [&] { return (now = Where(mainWindow)).w > normal.w; })) << "no maximise";
  const std::set<std::string> maximised = Settled([&] { return DesktopState(mainWindow); });
  ClickMaximise();
  EXPECT_TRUE(WaitFor(30s,
                      [&] {
                        now = Where(mainWindow);
                        return now.x == normal.x && now.y == normal.y && now.w == normal.w &&
                               now.h == normal.h;
                      }))
      << "restored to " << now.x << "," << now.y << " " << now.w << "x" << now.h;
  const std::set<std::string> after = Settled([&] { return DesktopState(mainWindow); });
  EXPECT_EQ(after, before) << "maximised it was in " << ::testing::PrintToString(maximised);
  Reorigin();

  // The music page's high-pass type list, open while the manager moves the window: it closes and
  // nothing is picked. Then again open while Alt+Tab takes the keyboard to another window.
  const size_t from = Logged();
  Click(at::kHighPassTypeX, at::kHighPassTypeY);
  ASSERT_NE(WaitForPopUp(), 0u) << "the list did not open";
  const std::string main = std::to_string(MainWindow());
  const Rect placed = Where(MainWindow());
  Shell("wmctrl -i -r " + main + " -e 0," + std::to_string(placed.x + 80) + "," +
        std::to_string(placed.y + 80) + ",-1,-1");
  EXPECT_TRUE(WaitFor(30s, [&] { return PopUps().empty(); })) << "the list stayed open as the window moved";
  const Rect moved = Where(MainWindow());
  Reorigin();
  Click(at::kHighPassTypeX, at::kHighPassTypeY);
  ASSERT_NE(WaitForPopUp(), 0u) << "the list did not open again; the window at " << moved;
  X("key --clearmodifiers alt+Tab");
  EXPECT_TRUE(WaitFor(30s, [&] { return PopUps().empty(); })) << "the list stayed open after Alt+Tab";
  ASSERT_TRUE(WaitIdle(from));
  for (const LoggedRequest& e : Requests())
    EXPECT_NE(e.kind, RequestKind::kParamWrite) << "a closed list picked";

  // A message box, which also says its size is fixed: unlinked with 联机, mode 2 gets "请连接设备".
  Shell("wmctrl -i -r " + main + " -e 0," + std::to_string(placed.x) + "," + std::to_string(placed.y) +
        ",-1,-1");
  ASSERT_TRUE(WaitFor(30s, [&] {
    const Rect r = Where(MainWindow());
    return r.x == placed.x && r.y == placed.y;
  })) << "the window did not move back";
  Reorigin();
  Click(at::kConnectX, at::kConnectY);
  ASSERT_TRUE(WaitFor(60s, [&] { return Offline(Shot()); })) << "the unlink never showed";
  Click(at::kModeButtonX[1], at::kModeButtonY);
  const Id message = WaitForPopUp();
  ASSERT_NE(message, 0u) << "no message box";
  const std::string messageHints = SizeHints(message);
  EXPECT_TRUE(SayFixedSize(messageHints)) << "the message box: " << messageHints;
  X("windowfocus --sync " + std::to_string(message) + " sleep 0.3 key Return");
  EXPECT_TRUE(WaitFor(30s, [&] { return PopUps().empty(); })) << "the message box stayed";
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, OnADesktop, ::testing::Values("openbox", "metacity"));

TEST_F(Desktop, ABriskDragOfTheTitleStripMovesTheWindowTheWholeWay) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const Id main = MainWindow();
  const Rect start = Where(main);
  // 30 px a step, as a pointer moving at some 2500 px a second reports it, right and down.
  std::string drag = MouseTo(300, 15) + " sleep 0.3 mousedown 1 sleep 0.2";
  for (int step = 1; step <= 4; ++step) drag += " " + MouseTo(300 + 30 * step, 15 + 15 * step);
  X(drag + " sleep 0.3 mouseup 1");
  Rect now = start;
  EXPECT_TRUE(WaitFor(30s,
                      [&] {
                        now = Where(main);
                        return now.x == start.x + 120 && now.y == start.y + 60;
                      }))
      << "from " << start.x << "," << start.y << " to " << now.x << "," << now.y;
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

}  // namespace
