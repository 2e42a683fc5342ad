// Static, button and progress bar.
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progressctrl.h"
#include "platform/ui/controls/static.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using ctltest::Fixture;

// SS_NOTIFY makes the static send STN_CLICKED; four clicks must give four notices, so none is lost
// or merged.
TEST_F(Fixture, NotifyStaticReportsEveryClickAndPlainStaticLetsTheMouseThrough) {
  CStatic notify, plain;
  ASSERT_TRUE(notify.Create("Link", WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 110, 30), &parent, 11));
  ASSERT_TRUE(plain.Create("Label", WS_VISIBLE, CRect(10, 40, 110, 60), &parent, 12));
  for (int i = 0; i < 4; ++i) Click(notify, CPoint(5, 5));
  EXPECT_EQ(parent.Count(11, STN_CLICKED), 4);

  // Cleared so the search for WM_LBUTTONDOWN below sees only what the click on the plain static
  // produced.
  parent.seen.clear();
  Click(plain, CPoint(5, 5));
  EXPECT_EQ(parent.Count(12, STN_CLICKED), 0);
  // The parent itself receives the button-down, so the click on the plain static went through to
  // the window beneath.
  EXPECT_NE(std::find(parent.seen.begin(), parent.seen.end(), UINT(WM_LBUTTONDOWN)), parent.seen.end());
}

// Records each itemState it is asked to draw with instead of drawing, so tests can check which
// ODS_ flags a state change produced.
class RecordingButton : public CButton {
 public:
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT d) override { states.push_back(d->itemState); }
};

TEST_F(Fixture, ButtonClicksOnReleaseOverItAndTakesTheFocus) {
  CButton b;
  ASSERT_TRUE(b.Create("Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 35), &parent, 20));
  // Click presses and releases at the same point over the button, so exactly one BN_CLICKED is
  // expected and the button takes the focus.
  Click(b, CPoint(10, 10));
  EXPECT_EQ(parent.Count(20, BN_CLICKED), 1);
  EXPECT_EQ(CWnd::GetFocus(), &b);

  // Pressed over it, released outside: no click, and the pushed look goes away.
  Press(b, CPoint(10, 10), true);
  EXPECT_TRUE(b.GetState() & BST_PUSHED);
  // (200, 200) in client coordinates is outside the 80 x 25 button, so the release gives no second
  // BN_CLICKED and the pushed state is dropped.
  Press(b, CPoint(200, 200), false);
  EXPECT_EQ(parent.Count(20, BN_CLICKED), 1);
  EXPECT_FALSE(b.GetState() & BST_PUSHED);
}

TEST_F(Fixture, OwnerDrawnButtonDrawsItselfWithSelectedFocusAndDisabledStates) {
  RecordingButton b;
  ASSERT_TRUE(b.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 35), &parent, 21));
  // The checks below read only the last recorded state, so the button is printed again after each
  // change to record a fresh one.
  ctltest::Print(b);
  Press(b, CPoint(5, 5), true);
  ctltest::Print(b);
  ASSERT_FALSE(b.states.empty());
  // While held down and focused, both flags are given together.
  EXPECT_EQ(b.states.back() & (ODS_SELECTED | ODS_FOCUS), UINT(ODS_SELECTED | ODS_FOCUS));
  Press(b, CPoint(5, 5), false);
  EXPECT_EQ(parent.Count(21, BN_CLICKED), 1);
  // After the earlier release, a disabled button must be drawn disabled and no longer selected.
  b.EnableWindow(FALSE);
  ctltest::Print(b);
  EXPECT_TRUE(b.states.back() & ODS_DISABLED);
  EXPECT_FALSE(b.states.back() & ODS_SELECTED);
}

// The group box sends no BN_CLICKED and the button-down reaches the parent instead.
TEST_F(Fixture, GroupBoxIsTransparentToTheMouse) {
  CButton g;
  ASSERT_TRUE(g.Create("Group", WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 200, 100), &parent, 22));
  parent.seen.clear();
  Click(g, CPoint(50, 50));
  EXPECT_EQ(parent.Count(22, BN_CLICKED), 0);
  EXPECT_NE(std::find(parent.seen.begin(), parent.seen.end(), UINT(WM_LBUTTONDOWN)), parent.seen.end());
}

TEST_F(Fixture, ProgressPositionStaysInsideItsRange) {
  CProgressCtrl p;
  ASSERT_TRUE(p.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 22), &parent, 30));
  p.SetRange(0, 10);
  // SetPos returns the previous position: 0 at first, then 4 when 15 is asked for; 15 is clamped
  // to the top of the range, 10.
  EXPECT_EQ(p.SetPos(4), 0);
  EXPECT_EQ(p.SetPos(15), 4);
  EXPECT_EQ(p.GetPos(), 10);
  // Below the range, -3 is clamped to the bottom, 0.
  p.SetPos(-3);
  EXPECT_EQ(p.GetPos(), 0);
  // Started at -1 so a GetRange that wrote nothing would not pass as 0.
  int lo = -1, hi = -1;
  p.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
}

}  // namespace
