// The window tree: geometry, hit testing, enable rules, capture, focus, keys, wheel, tracking,
// painting order and minimise / maximise.
#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wndclass.h"
#include "tests/platform/ui/uitest.h"

namespace {

using uitest::Entry;
using uitest::IndexOf;
using uitest::Log;
using uitest::Probe;
using zorbel::ui::Click;

// Each test builds its own windows. The log is cleared in SetUp and again wherever a test wants to
// count only what follows.
class WindowTree : public uitest::Fixture {
 protected:
  // A top-level page with one child at `r`, both painted, the log emptied.
  void PaintedPageWithChild(Probe& page, Probe& child, const CRect& r) {
    // ASSERT in a void helper returns only from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_TRUE(page.MakeTop(CRect(0, 0, 400, 300)));
    ASSERT_TRUE(child.MakeChild(&page, r, 1));
    // The first paints are handled before the clear, so later counts see only what the test itself
    // caused.
    Run();
    Log().clear();
  }
};

TEST_F(WindowTree, GeometryConvertsBetweenClientWindowAndScreen) {
  Probe top, child, bordered;
  ASSERT_TRUE(top.MakeTop(CRect(100, 50, 500, 350)));
  ASSERT_TRUE(child.MakeChild(&top, CRect(10, 20, 110, 70)));
  // Worked geometry: the child's origin on screen is (100 + 10, 50 + 20) = (110, 70), so this
  // window at (5, 5) is expected at (115, 75)-(155, 105). Its one-pixel border leaves a 38 x 28
  // client area starting at (116, 76) on screen.
  ASSERT_TRUE(bordered.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 40, 30, child.m_hWnd,
                                nullptr));
  CRect r;
  bordered.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(115, 75, 155, 105));
  bordered.GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 38, 28));
  CPoint p(0, 0);
  bordered.ClientToScreen(&p);
  EXPECT_EQ(p, CPoint(116, 76));
  // (116, 76) less top's screen origin (100, 50) gives (16, 26). Top has no border, so its client
  // origin is its window origin.
  top.ScreenToClient(&p);
  EXPECT_EQ(p, CPoint(16, 26));

  // The move is relative to top's client area, so the window lands at (130, 90) on screen. WM_SIZE
  // packs width 60 in the low word and height 60 in the high word.
  child.MoveWindow(30, 40, 60, 60);
  child.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(130, 90, 190, 150));
  const Entry* size = child.Last(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(size->lParam, MAKELPARAM(60, 60));

  // SWP_NOMOVE keeps the origin at (130, 90); only the size becomes 20 x 10.
  child.SetWindowPos(nullptr, 0, 0, 20, 10, SWP_NOMOVE | SWP_NOZORDER);
  child.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(130, 90, 150, 100));
}

TEST_F(WindowTree, CenterWindowPlacesAPopUpOverItsOwner) {
  Probe owner, popup;
  ASSERT_TRUE(owner.MakeTop(CRect(0, 0, 1200, 607)));
  ASSERT_TRUE(popup.MakeTop(CRect(0, 0, 327, 94), &owner));
  popup.CenterWindow();
  CRect r;
  popup.GetWindowRect(&r);
  // The owner's centre is (1200 / 2, 607 / 2) = (600, 303) and the pop-up's half size is (327 / 2,
  // 94 / 2) = (163, 47), all in integer division, so the expected top-left is (437, 256).
  EXPECT_EQ(r.TopLeft(), CPoint(600 - 163, 303 - 47));
}

struct HitCase {
  const char* name;
  LPCTSTR cls;
  DWORD style;
  // True when the child itself should receive the button-down; false when it should pass through
  // to `top`.
  bool labelGetsClick;
};

class HitTesting : public uitest::Fixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTesting, TransparentControlsLetClicksThroughToTheParent) {
  const HitCase& c = GetParam();
  Probe top, label;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 300, 200)));
  // The child's class and style come from the case; WS_VISIBLE is always added, so only the style
  // decides whether it takes the click.
  ASSERT_TRUE(label.MakeChild(&top, CRect(10, 10, 110, 30), 7, c.cls, WS_VISIBLE | c.style));
  Click(top.m_hWnd, CPoint(20, 15));
  Run();
  EXPECT_EQ(label.Count(WM_LBUTTONDOWN), c.labelGetsClick ? 1 : 0) << c.name;
  EXPECT_EQ(top.Count(WM_LBUTTONDOWN), c.labelGetsClick ? 0 : 1) << c.name;
  if (!c.labelGetsClick) {
    // A click passed through arrives in top's client coordinates (20, 15). The label would have
    // received (10, 5).
    EXPECT_EQ(top.Last(WM_LBUTTONDOWN)->lParam, MAKELPARAM(20, 15));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTesting,
                         ::testing::Values(HitCase{"plain static", "Static", SS_LEFT, false},
                                           HitCase{"notify static", "Static", SS_NOTIFY, true},
                                           HitCase{"group box", "Button", BS_GROUPBOX, false},
                                           HitCase{"owner-drawn button", "Button", BS_OWNERDRAW, true}),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in parameter
                           // names, so spaces and hyphens in the case names become underscores.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return n;
                         });

TEST_F(WindowTree, HiddenWindowsGetNoClicks) {
  Probe top, hidden;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 300, 200)));
  // Style 0 leaves out WS_VISIBLE, so this child exists but is hidden over the click point.
  ASSERT_TRUE(hidden.MakeChild(&top, CRect(10, 10, 110, 30), 1, nullptr, 0));
  Click(top.m_hWnd, CPoint(20, 15));
  Run();
  EXPECT_EQ(hidden.Count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(top.Count(WM_LBUTTONDOWN), 1);
}

TEST_F(WindowTree, DisabledPageIgnoresClicksButStillRepaints) {
  Probe main, page, button;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(page.MakeChild(&main, CRect(0, 80, 300, 300)));
  ASSERT_TRUE(button.MakeChild(&page, CRect(10, 10, 60, 30), 5));
  Run();
  page.EnableWindow(FALSE);
  Log().clear();

  // Both points are in page's client coordinates. The first lies on the button at (10, 10)-(60,
  // 30), the second on the bare page.
  Click(page.m_hWnd, CPoint(20, 15));  // on the button
  Click(page.m_hWnd, CPoint(200, 100));
  zorbel::ui::Key('A', true);
  Run();
  EXPECT_EQ(button.Count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(page.Count(WM_LBUTTONDOWN), 0);
  // Neither the disabled page nor its enabled button gets the clicks. Both go to main, in main's
  // coordinates.
  EXPECT_EQ(main.Count(WM_LBUTTONDOWN), 2);  // the parent of the disabled page takes them

  page.Invalidate();
  Run();
  // Disabling blocks only input: the invalidated page and its child still each get exactly one
  // WM_PAINT.
  EXPECT_EQ(page.Count(WM_PAINT), 1);
  EXPECT_EQ(button.Count(WM_PAINT), 1);

  // The last call wins: no counting.
  page.EnableWindow(FALSE);
  // A second disable followed by one enable leaves the page enabled, because enabling is a flag
  // and not a count.
  page.EnableWindow(TRUE);
  Click(page.m_hWnd, CPoint(20, 15));
  Run();
  EXPECT_EQ(button.Count(WM_LBUTTONDOWN), 1);
}

// Disabling an owner must not disable its owned top-level windows: the pop-up still takes its
// click, while main takes none.
TEST_F(WindowTree, DisabledOwnerKeepsItsPopUpsUsable) {
  Probe main, popup;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(popup.MakeTop(CRect(100, 100, 200, 150), &main));
  main.EnableWindow(FALSE);
  Click(popup.m_hWnd, CPoint(5, 5));
  Click(main.m_hWnd, CPoint(5, 5));
  Run();
  EXPECT_EQ(popup.Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(main.Count(WM_LBUTTONDOWN), 0);
}

// The desktop's close (a title bar's close, the window manager's Alt+F4) is input like a click: a
// window held by a modal pop-up gets none, the pop-up does, and the window once free again does.
TEST_F(WindowTree, TheDesktopsCloseReachesAWindowOnlyWhileItTakesInput) {
  Probe main, popup;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(popup.MakeTop(CRect(100, 100, 200, 150), &main));
  // The handle is kept in a local because the pop-up is expected to be destroyed; the log still
  // holds entries keyed by this handle, so IndexOf can find them afterwards.
  const HWND held = popup.m_hWnd;
  main.EnableWindow(FALSE);
  zorbel::ui::CloseRequested(main.m_hWnd);
  zorbel::ui::CloseRequested(held);
  Run();
  // The close request to the disabled window leaves no trace at all: no WM_SYSCOMMAND, no
  // WM_CLOSE, and the window still exists.
  EXPECT_EQ(main.Count(WM_SYSCOMMAND), 0);
  EXPECT_EQ(main.Count(WM_CLOSE), 0);
  EXPECT_TRUE(::IsWindow(main.m_hWnd));
  const int command = IndexOf(held, WM_SYSCOMMAND);
  ASSERT_GE(command, 0);
  EXPECT_EQ(Log()[static_cast<size_t>(command)].wParam, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_FALSE(::IsWindow(held)) << "the pop-up closes as by its own close";

  // The handle is copied for the same reason as `held`: after the close, only the log can show
  // what main received.
  const HWND freed = main.m_hWnd;
  main.EnableWindow(TRUE);
  zorbel::ui::CloseRequested(freed);
  Run();
  const int close = IndexOf(freed, WM_SYSCOMMAND);
  ASSERT_GE(close, 0);
  EXPECT_EQ(Log()[static_cast<size_t>(close)].wParam, static_cast<WPARAM>(SC_CLOSE));
  // On an enabled window the request is expected to run the whole path: SC_CLOSE, then WM_CLOSE,
  // then destruction.
  EXPECT_GE(IndexOf(freed, WM_CLOSE), 0);
  EXPECT_FALSE(::IsWindow(freed));
}

TEST_F(WindowTree, TopMostPopUpExtendsPastItsOwnerAndIsHitFirst) {
  Probe main, drop, list;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 400, 300)));
  // Created with a zero size and given its real place only afterwards, in the same order the
  // test's later MoveWindow calls follow.
  ASSERT_TRUE(drop.CreateEx(WS_EX_TOPMOST, nullptr, "", 0xD0000000, 0, 0, 0, 0, main.m_hWnd, nullptr));
  ASSERT_TRUE(list.MakeChild(&drop, CRect(0, 0, 0, 0), 1825));
  // GetParent reports the owner here, even though the window is top-level and not a child of main.
  EXPECT_EQ(drop.GetParent(), &main);  // an owned top-level window, not a child
  // At (350, 250)-(470, 380) the drop-down reaches past main's 400 x 300 area. The move point
  // (360, 260) lies in both, and the top-most drop-down must win.
  drop.MoveWindow(350, 250, 120, 130);
  list.MoveWindow(0, 0, 120, 130);
  CRect r;
  drop.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(350, 250, 470, 380));
  zorbel::ui::MouseMove(CPoint(360, 260));
  Run();
  EXPECT_EQ(list.Count(WM_MOUSEMOVE), 1);
  // The list sits at the drop-down's origin, so (360, 260) arrives as (10, 10) in its client
  // coordinates.
  EXPECT_EQ(list.Last(WM_MOUSEMOVE)->lParam, MAKELPARAM(10, 10));
}

// Input gets its window as it comes, before the press's handler has taken the capture: moves and
// the release close behind a press on the title strip still reach the strip, which takes each at
// the pointer's place as it came (GetMessagePos), not over the bar below it; what follows the
// release goes where the pointer is.
TEST_F(WindowTree, InputCloseBehindAPressReachesTheWindowHoldingThePress) {
  Probe top, strip, bar;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(strip.MakeChild(&top, CRect(0, 0, 400, 40), 1));
  ASSERT_TRUE(bar.MakeChild(&top, CRect(0, 40, 400, 80), 2));
  std::vector<CPoint> places;
  // The handler takes the capture on the press and records the pointer's position for each move
  // and release through GetMessagePos, so the recorded places are where each input happened.
  strip.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN) strip.SetCapture();
    if (m == WM_MOUSEMOVE || m == WM_LBUTTONUP) {
      const LPARAM at = static_cast<LPARAM>(GetMessagePos());
      places.emplace_back(GET_X_LPARAM(at), GET_Y_LPARAM(at));
    }
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  };
  // All five inputs are queued before the single Run. The strip's capture does not exist yet when
  // they are queued, so routing must not depend on it.
  zorbel::ui::MouseButton(CPoint(300, 30), VK_LBUTTON, true);
  zorbel::ui::MouseMove(CPoint(320, 45));
  zorbel::ui::MouseMove(CPoint(340, 60));
  zorbel::ui::MouseButton(CPoint(340, 60), VK_LBUTTON, false);
  zorbel::ui::MouseMove(CPoint(390, 290));
  Run();
  // The two moves over the bar (y 45 and 60 lie inside 40-80) and the release all reach the strip.
  // The final move at (390, 290) comes after the release and goes to `top`.
  EXPECT_EQ(places, (std::vector<CPoint>{{320, 45}, {340, 60}, {340, 60}}));
  EXPECT_EQ(strip.Count(WM_LBUTTONUP), 1);
  EXPECT_EQ(bar.Count(WM_MOUSEMOVE) + bar.Count(WM_LBUTTONUP), 0);
  EXPECT_EQ(top.Count(WM_MOUSEMOVE), 1);
}

TEST_F(WindowTree, CaptureDeliversMovesOutsideTheWindow) {
  Probe top, graph;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(graph.MakeChild(&top, CRect(0, 100, 200, 200)));
  graph.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    // Capture is taken on the press and released on the release, which the later checks of
    // GetCapture rely on.
    if (m == WM_LBUTTONDOWN) graph.SetCapture();
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  };
  zorbel::ui::MouseButton(CPoint(10, 110), VK_LBUTTON, true);
  Run();
  EXPECT_EQ(CWnd::GetCapture(), &graph);
  zorbel::ui::MouseMove(CPoint(350, 20));   // over the parent
  // With the capture held, a move over the parent and a move outside every window both still go to
  // graph.
  zorbel::ui::MouseMove(CPoint(900, -40));  // off every window
  Run();
  ASSERT_EQ(graph.Count(WM_MOUSEMOVE), 2);
  // Graph's client origin is (0, 100) on screen, so (900, -40) arrives as (900, -140). The
  // negative y is packed as a 16-bit word.
  EXPECT_EQ(graph.Last(WM_MOUSEMOVE)->lParam, MAKELPARAM(900, static_cast<WORD>(-140)));
  EXPECT_EQ(graph.Last(WM_MOUSEMOVE)->wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(top.Count(WM_MOUSEMOVE), 0);
  zorbel::ui::MouseButton(CPoint(900, -40), VK_LBUTTON, false);
  Run();
  EXPECT_EQ(graph.Count(WM_LBUTTONUP), 1);
  // The release reached graph, its handler released the capture, and nothing holds it any more.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  zorbel::ui::MouseMove(CPoint(350, 20));
  Run();
  // Without the capture, the same point over the parent now reaches `top` instead of graph.
  EXPECT_EQ(top.Count(WM_MOUSEMOVE), 1);
}

TEST_F(WindowTree, FocusMovesIntoAnOwnedPopUpAndBack) {
  Probe main, edit, popup, list;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(edit.MakeChild(&main, CRect(10, 10, 100, 30), 6528));
  ASSERT_TRUE(popup.MakeTop(CRect(50, 50, 170, 180), &main, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST));
  ASSERT_TRUE(list.MakeChild(&popup, CRect(0, 0, 120, 130), 1825));
  edit.SetFocus();
  Log().clear();

  list.SetFocus();
  ASSERT_NE(edit.Last(WM_KILLFOCUS), nullptr);
  // WM_KILLFOCUS names the window that gains the focus, and WM_SETFOCUS names the one that lost
  // it.
  EXPECT_EQ(edit.Last(WM_KILLFOCUS)->wParam, reinterpret_cast<WPARAM>(list.m_hWnd));
  EXPECT_EQ(list.Last(WM_SETFOCUS)->wParam, reinterpret_cast<WPARAM>(edit.m_hWnd));
  // The losing window must hear it first, as shown by the log order.
  EXPECT_LT(IndexOf(edit.m_hWnd, WM_KILLFOCUS), IndexOf(list.m_hWnd, WM_SETFOCUS));
  EXPECT_EQ(CWnd::GetFocus(), &list);

  // Losing the focus hides the pop-up, and the focus is back in the main window.
  list.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    // A pop-up that hides itself inside its own WM_KILLFOCUS must not disturb the focus move that
    // caused the message.
    if (m == WM_KILLFOCUS) popup.ShowWindow(SW_HIDE);
    return false;
  };
  main.SetFocus();
  EXPECT_EQ(list.Count(WM_KILLFOCUS), 1);
  EXPECT_FALSE(popup.IsWindowVisible());
  EXPECT_EQ(CWnd::GetFocus(), &main);

  // Keys go to the focus window; the key state is right while they are handled.
  bool ctrlSeen = false;
  main.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    // GetAsyncKeyState is negative while the key is down, so this records whether Control counts
    // as held while the Q key is handled.
    if (m == WM_KEYDOWN) ctrlSeen = GetAsyncKeyState(VK_CONTROL) < 0;
    return false;
  };
  zorbel::ui::Key(VK_CONTROL, true);
  zorbel::ui::Key('Q', true);
  Run();
  // Two key-downs arrive: Control itself and Q.
  EXPECT_EQ(main.Count(WM_KEYDOWN), 2);
  EXPECT_TRUE(ctrlSeen);
  zorbel::ui::Key('Q', false);
  zorbel::ui::Key(VK_CONTROL, false);
  // A character code above 0xFF must arrive whole in WM_CHAR's wParam.
  zorbel::ui::Char(0x4E2D);
  Run();
  EXPECT_EQ(main.Last(WM_CHAR)->wParam, 0x4E2Du);
}

TEST_F(WindowTree, DestroyingTheFocusedPopUpReturnsFocusToItsOwner) {
  Probe main, popup;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(popup.MakeTop(CRect(50, 50, 170, 180), &main));
  popup.SetFocus();
  popup.DestroyWindow();
  // Destroying the focus window moves the focus to its owner instead of leaving it empty.
  EXPECT_EQ(CWnd::GetFocus(), &main);
}

TEST_F(WindowTree, WheelGoesUnderTheCursorElseToTheFocusAndUnhandledToTheParent) {
  Probe top, page, combo, graph;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(page.MakeChild(&top, CRect(0, 0, 300, 100)));
  ASSERT_TRUE(combo.MakeChild(&page, CRect(10, 10, 80, 30)));
  ASSERT_TRUE(graph.MakeChild(&top, CRect(0, 150, 300, 300)));
  // Combo handles the wheel itself and returns TRUE, so nothing passes the message to its parent.
  combo.handler = [](UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_MOUSEWHEEL) return false;
    *r = TRUE;
    return true;
  };
  // Screen point (20, 20) lies inside combo at (10, 10)-(80, 30); the signed delta is read back
  // from wParam's high word.
  zorbel::ui::MouseWheel(CPoint(20, 20), WHEEL_DELTA);
  Run();
  EXPECT_EQ(combo.Count(WM_MOUSEWHEEL), 1);
  EXPECT_EQ(static_cast<short>(HIWORD(combo.Last(WM_MOUSEWHEEL)->wParam)), WHEEL_DELTA);
  EXPECT_EQ(page.Count(WM_MOUSEWHEEL), 0);

  // Point (200, 50) is over the page but not over the combo. The page's default handling passes
  // the message up to `top`.
  zorbel::ui::MouseWheel(CPoint(200, 50), -WHEEL_DELTA);  // page passes it on by default
  Run();
  EXPECT_EQ(page.Count(WM_MOUSEWHEEL), 1);
  EXPECT_EQ(top.Count(WM_MOUSEWHEEL), 1);

  graph.SetFocus();
  // No window lies under (900, 900), so the wheel goes to the focus window, graph.
  zorbel::ui::MouseWheel(CPoint(900, 900), WHEEL_DELTA);  // outside every window
  Run();
  EXPECT_EQ(graph.Count(WM_MOUSEWHEEL), 1);
}

TEST_F(WindowTree, SecondClicksStaySingleExceptRightDoubleClicksOnDoubleClickClasses) {
  WindowClassInfo listClass;
  // Only this class asks for double-clicks. The "Static" label does not, so its repeated clicks
  // stay plain clicks.
  listClass.style = CS_DBLCLKS;
  zorbel::ui::RegisterWindowClass("TestListView", listClass);
  Probe top, label, list;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(label.MakeChild(&top, CRect(0, 0, 100, 100), 6211, "Static", WS_VISIBLE | SS_NOTIFY));
  ASSERT_TRUE(list.MakeChild(&top, CRect(200, 0, 300, 100), 5016, "TestListView"));
  // The four left clicks at one point all arrive as WM_LBUTTONDOWN; none becomes a double-click.
  for (int i = 0; i < 4; ++i) Click(label.m_hWnd, CPoint(5, 5));
  Click(label.m_hWnd, CPoint(5, 5), VK_RBUTTON);
  Click(label.m_hWnd, CPoint(5, 5), VK_RBUTTON);
  // On the CS_DBLCLKS list, the second right click becomes WM_RBUTTONDBLCLK, so only one
  // WM_RBUTTONDOWN is counted.
  Click(list.m_hWnd, CPoint(5, 5), VK_RBUTTON);
  Click(list.m_hWnd, CPoint(5, 5), VK_RBUTTON);
  Run();
  EXPECT_EQ(label.Count(WM_LBUTTONDOWN), 4);
  EXPECT_EQ(label.Count(WM_LBUTTONDBLCLK), 0);
  EXPECT_EQ(label.Count(WM_RBUTTONDBLCLK), 0);
  EXPECT_EQ(list.Count(WM_RBUTTONDOWN), 1);
  EXPECT_EQ(list.Count(WM_RBUTTONDBLCLK), 1);
}

TEST_F(WindowTree, MouseLeaveAndHoverFollowTracking) {
  Probe top, button;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(button.MakeChild(&top, CRect(10, 10, 80, 30)));
  // Tracking is requested again on each move over the button, so each entry starts a new request
  // for one leave and one hover.
  button.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_MOUSEMOVE) {
      TRACKMOUSEEVENT t;
      t.dwFlags = TME_LEAVE | TME_HOVER;
      t.hwndTrack = button.m_hWnd;
      t.dwHoverTime = 1;
      TrackMouseEvent(&t);
    }
    return false;
  };
  zorbel::ui::MouseMove(CPoint(20, 20));
  Run();
  // Gives the hover timer time to fire while the pointer stays on the button.
  env.RunFor(50000);
  EXPECT_EQ(button.Count(WM_MOUSEHOVER), 1);
  EXPECT_EQ(button.Count(WM_MOUSELEAVE), 0);
  zorbel::ui::MouseMove(CPoint(200, 200));
  Run();
  EXPECT_EQ(button.Count(WM_MOUSELEAVE), 1);
  zorbel::ui::MouseMove(CPoint(300, 200));
  Run();
  // The move to (300, 200) does not reach the button, so no new request is made and a second leave
  // must not come.
  EXPECT_EQ(button.Count(WM_MOUSELEAVE), 1);  // once per request
}

TEST_F(WindowTree, SetCursorGoesToTheWindowUnderThePointerAndParentsMayDecide) {
  Probe top, graph;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(graph.MakeChild(&top, CRect(0, 100, 200, 200)));
  graph.handler = [](UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_SETCURSOR) return false;
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    *r = TRUE;
    return true;
  };
  zorbel::ui::MouseMove(CPoint(10, 110));
  // Checked without Run: the cursor is expected to be set during MouseMove itself, through
  // WM_SETCURSOR sent to graph.
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
  zorbel::ui::MouseMove(CPoint(10, 10));  // plain window: the class's arrow
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
  // A cursor id that was never registered loads as null instead of falling back to a stock cursor.
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(140)), nullptr);  // an own cursor never registered
}

TEST_F(WindowTree, ParentPaintsBeforeTheChildrenItsInvalidRectangleCovers) {
  Probe page, label, far;
  ASSERT_TRUE(page.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(label.MakeChild(&page, CRect(10, 10, 110, 30), 1, "Static"));
  ASSERT_TRUE(far.MakeChild(&page, CRect(300, 200, 350, 250), 2));
  Run();
  Log().clear();

  // A transparent label repaints itself by invalidating the parent's area under it.
  CRect under(10, 10, 110, 30);
  // (12, 12)-(108, 28) lies inside the label but far from `far`, so only page and label should
  // repaint. FALSE asks for no erase.
  under.DeflateRect(2, 2);
  page.InvalidateRect(&under, FALSE);
  Run();
  ASSERT_EQ(page.Count(WM_PAINT), 1);
  ASSERT_EQ(label.Count(WM_PAINT), 1);
  EXPECT_EQ(far.Count(WM_PAINT), 0);
  EXPECT_LT(IndexOf(page.m_hWnd, WM_PAINT), IndexOf(label.m_hWnd, WM_PAINT));

  // Invalidating inside the paint handler before default handling does not loop.
  int paints = 0;
  // The handler invalidates the page again before the default paint handling runs. One paint is
  // expected, so that invalidation must not cause another.
  page.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_PAINT) {
      ++paints;
      page.Invalidate(FALSE);
    }
    return false;
  };
  page.Invalidate();
  Run();
  EXPECT_EQ(paints, 1);

  // Update-now paints synchronously, children included.
  Log().clear();
  page.handler = nullptr;
  // RDW_UPDATENOW paints before returning, so the counts hold without Run, and Run then finds
  // nothing left to do.
  page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(page.Count(WM_PAINT), 1);
  EXPECT_EQ(label.Count(WM_PAINT), 1);
  EXPECT_EQ(Run(), 0);
}

// The update area is one rectangle: two labels far apart make the parent paint everything between
// them, so the children between them must paint again too, or the parent's fill hides them.
TEST_F(WindowTree, ChildrenBetweenTwoInvalidAreasOfTheParentPaintAgain) {
  Probe page, left, right, between, outside;
  ASSERT_TRUE(page.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(left.MakeChild(&page, CRect(10, 10, 60, 30), 1, "Static"));
  ASSERT_TRUE(right.MakeChild(&page, CRect(300, 200, 350, 220), 2, "Static"));
  ASSERT_TRUE(between.MakeChild(&page, CRect(150, 100, 200, 120), 3));
  ASSERT_TRUE(outside.MakeChild(&page, CRect(10, 260, 60, 280), 4));
  Run();

  struct Case {
    const char* name;
    UINT flags;  // RedrawWindow flags of the second invalidation
  };
  // Even with RDW_NOCHILDREN, `between` must repaint, because the parent's fill of the combined
  // area covers it.
  for (const Case& c :
       {Case{"children", RDW_INVALIDATE}, Case{"no children", RDW_INVALIDATE | RDW_NOCHILDREN}}) {
    SCOPED_TRACE(c.name);
    Log().clear();
    // The two areas combine into one rectangle, (12, 12)-(348, 218). It covers `between` at (150,
    // 100)-(200, 120) but not `outside` at y 260-280.
    page.InvalidateRect(CRect(12, 12, 58, 28), FALSE);
    const CRect far(302, 202, 348, 218);
    page.RedrawWindow(&far, nullptr, c.flags);
    Run();
    EXPECT_EQ(page.Count(WM_PAINT), 1);
    EXPECT_EQ(between.Count(WM_PAINT), 1);
    EXPECT_LT(IndexOf(page.m_hWnd, WM_PAINT), IndexOf(between.m_hWnd, WM_PAINT));
    EXPECT_EQ(outside.Count(WM_PAINT), 0);
  }
}

// A control that repaints at once (a combo button showing its new item) while its page's paint is
// still pending would be painted over by the page a moment later: the page paints first.
TEST_F(WindowTree, PaintingAChildAtOnceLetsItsParentsPendingPaintGoFirst) {
  Probe page, combo;
  // Needed because the helper's ASSERTs return only from the helper.
  ASSERT_NO_FATAL_FAILURE(PaintedPageWithChild(page, combo, CRect(100, 100, 170, 119)));
  page.Invalidate();
  // The combo asks to paint at once while the whole page is still invalid; the page's pending
  // paint has to run before it.
  combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  ASSERT_EQ(page.Count(WM_PAINT), 1);
  ASSERT_EQ(combo.Count(WM_PAINT), 1);
  EXPECT_LT(IndexOf(page.m_hWnd, WM_PAINT), IndexOf(combo.m_hWnd, WM_PAINT));
  EXPECT_EQ(Run(), 0) << "nothing is left to paint";
}

// A skinned button takes the size of its face on its first paint; the parent's area under its old
// size and the button itself need painting again, so that paint must not be dropped.
TEST_F(WindowTree, AWindowInvalidatedAgainWhilePaintingPaintsOnceMore) {
  Probe page, button;
  ASSERT_NO_FATAL_FAILURE(PaintedPageWithChild(page, button, CRect(10, 10, 54, 31)));
  button.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    // Acts only on the button's first paint; Count already includes the current message. CPaintDC
    // ends that paint before the move invalidates again.
    if (m != WM_PAINT || button.Count(WM_PAINT) != 1) return false;
    CPaintDC dc(&button);
    // Shrinking from 44 x 21 at (10, 10) to 40 x 19 at (12, 12) exposes page area under the old
    // size, so both page and button need another paint.
    button.MoveWindow(12, 12, 40, 19);
    return true;
  };
  button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Run();
  EXPECT_EQ(page.Count(WM_PAINT), 1);
  EXPECT_EQ(button.Count(WM_PAINT), 2);
  // IndexOf returns the first match, so the last button paint is found here by a full scan.
  int lastButtonPaint = -1;
  for (size_t i = 0; i < Log().size(); ++i)
    if (Log()[i].hwnd == button.m_hWnd && Log()[i].message == WM_PAINT) lastButtonPaint = static_cast<int>(i);
  EXPECT_LT(IndexOf(page.m_hWnd, WM_PAINT), lastButtonPaint);
}

TEST_F(WindowTree, ClipChildrenKeepsChildrenOutOfTheParentsInvalidation) {
  Probe top, child;
  // With WS_CLIPCHILDREN, invalidating all of `top` must not reach the child that covers (0,
  // 0)-(100, 100).
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300), nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
  ASSERT_TRUE(child.MakeChild(&top, CRect(0, 0, 100, 100)));
  Run();
  Log().clear();
  top.Invalidate();
  Run();
  EXPECT_EQ(top.Count(WM_PAINT), 1);
  EXPECT_EQ(child.Count(WM_PAINT), 0);
}

TEST_F(WindowTree, MaximiseRestoreAndMinimiseSendTheSizesTheProgramExpects) {
  Probe main, popup;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 1200, 607), nullptr, WS_POPUP | WS_VISIBLE | WS_SYSMENU));
  ASSERT_TRUE(popup.MakeTop(CRect(400, 200, 500, 260), &main));

  main.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
  const Entry* size = main.Last(WM_SIZE);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  // A maximised window is expected to fill 1920 x 1080.
  EXPECT_EQ(size->lParam, MAKELPARAM(1920, 1080));
  EXPECT_TRUE(main.IsZoomed());

  main.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  size = main.Last(WM_SIZE);
  EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_RESTORED));
  // Restore returns to the size from creation, 1200 x 607, and not to the maximised size.
  EXPECT_EQ(size->lParam, MAKELPARAM(1200, 607));

  // A minimise takes the visible pop-ups along, telling them why; a ShowWindow call says 0.
  popup.ShowWindow(SW_HIDE);
  // A pop-up hidden by a direct ShowWindow call gets lParam 0 in WM_SHOWWINDOW.
  EXPECT_EQ(popup.Last(WM_SHOWWINDOW)->lParam, 0);
  popup.ShowWindow(SW_SHOW);
  main.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(main.IsIconic());
  EXPECT_EQ(main.Last(WM_SIZE)->wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  EXPECT_FALSE(popup.IsWindowVisible());
  // The minimise hides the visible pop-up and says so with SW_PARENTCLOSING; the restore later
  // shows it again with SW_PARENTOPENING.
  EXPECT_EQ(popup.Last(WM_SHOWWINDOW)->lParam, SW_PARENTCLOSING);
  main.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_FALSE(main.IsIconic());
  EXPECT_TRUE(popup.IsWindowVisible());
  EXPECT_EQ(popup.Last(WM_SHOWWINDOW)->lParam, SW_PARENTOPENING);
}

TEST_F(WindowTree, ZOrderDecidesWhichSiblingIsHit) {
  Probe top, first, second;
  ASSERT_TRUE(top.MakeTop(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(first.MakeChild(&top, CRect(0, 0, 100, 100)));
  ASSERT_TRUE(second.MakeChild(&top, CRect(50, 50, 150, 150)));
  Click(top.m_hWnd, CPoint(60, 60));
  Run();
  // Both children cover (60, 60), and the one created first is hit.
  EXPECT_EQ(first.Count(WM_LBUTTONDOWN), 1);  // older siblings stack above
  // Raising `second` with wndTop makes it the one hit at the same point.
  second.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Click(top.m_hWnd, CPoint(60, 60));
  Run();
  EXPECT_EQ(second.Count(WM_LBUTTONDOWN), 1);
}

}  // namespace
