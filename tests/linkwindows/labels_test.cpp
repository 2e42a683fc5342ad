// The self-colouring label and the restricted-input field, on the headless back end.
#include <gtest/gtest.h>

#include "controls/limitinputedit.h"
#include "controls/statictrans.h"
#include "platform/gfx/dc.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"

namespace {

// Background colour the backdrop fills on every paint; a transparent label lets this colour show
// through.
constexpr COLORREF kParentBack = RGB(10, 20, 30);

// A top-level window that paints a plain background and counts its repaints.
class Backdrop : public CWnd {
 public:
  int paints = 0;
  CRect lastPaint;
  BOOL Make() {
    return CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Claiming the erase is done leaves all drawing to WM_PAINT, so each repaint is one fill of
    // the client area.
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_PAINT) {
      ++paints;
      // Read before CPaintDC, because BeginPaint validates the window and the update rectangle
      // would then come back empty.
      GetUpdateRect(&lastPaint);
      CPaintDC dc(this);
      ValidateRect(nullptr);
      CRect rc;
      GetClientRect(&rc);
      dc.FillSolidRect(&rc, kParentBack);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class Labels : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(parent.Make()); }
  void TearDown() override {
    // Drains queued messages so no pending paint or timer reaches controls after the parent is
    // gone.
    Run();
    parent.DestroyWindow();
  }
  int Run() { return zorbel::headless::RunUntilIdle(); }
  zorbel::headless::TestEnvironment env;
  Backdrop parent;
};

TEST_F(Labels, NewLabelIsWhiteOnTransparentAndASolidBackgroundCanBeTakenBack) {
  CStaticTrans label;
  ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(20, 20, 120, 50), &parent, 7));
  EXPECT_EQ(label.GetTextColor(), 0xFFFFFFu);
  EXPECT_EQ(label.GetBkColor(), CStaticTrans::CLR_TRANSPARENT_BK);
  Run();
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // Asks the parent for the label's colours the way a real paint of the static control would, so
  // the answer and the DC changes come from the label's own handling.
  auto request = [&] {
    return reinterpret_cast<HBRUSH>(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                       reinterpret_cast<LPARAM>(label.m_hWnd)));
  };
  const HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));

  // Starting from OPAQUE is what lets the next check prove the label switched the DC to
  // TRANSPARENT.
  dc.SetBkMode(OPAQUE);
  EXPECT_EQ(request(), hollow);
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(dc.GetTextColor(), RGB(255, 255, 255));

  // A solid background leaves the mode as the DC has it.
  dc.SetBkMode(OPAQUE);
  label.SetBkColor(RGB(0x2B, 0x32, 0x38));
  HBRUSH solid = request();
  EXPECT_NE(solid, hollow);
  ASSERT_NE(solid, nullptr);
  LOGBRUSH lb{};
  CBrush::FromHandle(solid)->GetLogBrush(&lb);
  EXPECT_EQ(lb.lbColor, RGB(0x2B, 0x32, 0x38));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetBkColor(), RGB(0x2B, 0x32, 0x38));

  // Setting the sentinel colour again must return to the hollow-brush path, not keep the solid
  // brush.
  label.SetBkColor(CStaticTrans::CLR_TRANSPARENT_BK);
  EXPECT_EQ(request(), hollow);
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

TEST_F(Labels, ColourChangeRepaintsTheParentUnderTheLabelShrunkByTwo) {
  CStaticTrans label;
  ASSERT_TRUE(label.Create("x", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 50), &parent, 7));
  Run();
  int before = parent.paints;
  label.SetTextColor(RGB(0x83, 0xA6, 0xB4));
  Run();
  EXPECT_EQ(parent.paints, before + 1);
  // Only the label's area, inset by 2 on each side, is invalidated: (20,20,120,50) becomes
  // (22,22,118,48).
  EXPECT_EQ(parent.lastPaint, CRect(22, 22, 118, 48));
}

class Restricted : public Labels {
 protected:
  void SetUp() override {
    Labels::SetUp();
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 60, 200, 80), &parent, 9));
    edit.SetFocus();
    Run();
  }
  CString TypeAll(const char* chars) {
    // Cleared first so each call reports only what this run of characters left in the field.
    edit.SetWindowText("");
    // The BYTE cast keeps bytes above 127 positive instead of sign-extending them; lParam 1 is a
    // repeat count of one.
    for (const char* p = chars; *p; ++p) edit.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
    CString t;
    edit.GetWindowText(t);
    return t;
  }
  CLimitInputEdit edit;
};

TEST_F(Restricted, AcceptsTheBoxTextSetAndRefusesTheRest) {
  // '~' (126) lies above 'z' (122), so it is the only character refused here.
  EXPECT_EQ(TypeAll("aZ0 .$`~!"), "aZ0 .$`!");
  // Tab, DEL and bytes above 127 all fall outside the accepted range, as do the quote and
  // backslash inside it.
  EXPECT_EQ(TypeAll("'\\{}|~\t\x7f\xc3\xa9"), "");
  EXPECT_EQ(TypeAll("ab\b"), "a");  // Backspace always works

  edit.SetDigitsOnly(TRUE);
  // Digits-only mode drops the minus sign, dot, letter and space that the normal set would keep.
  EXPECT_EQ(TypeAll("1-2.3a 4"), "1234");
  EXPECT_EQ(TypeAll("12\b"), "1");
}

TEST_F(Restricted, WholeCharacterSetFromSpaceToLowerZ) {
  int accepted = 0;
  for (UINT c = 0; c < 256; ++c) {
    bool ok = CLimitInputEdit::IsAcceptedChar(c, FALSE);
    // Codes 32 to 122 make 91 characters; leaving out the quote and the backslash gives the 89
    // counted below.
    bool want = c == 8 || (c >= ' ' && c <= 'z' && c != '\'' && c != '\\');
    EXPECT_EQ(ok, want) << c;
    if (c != 8 && ok) ++accepted;
  }
  EXPECT_EQ(accepted, 89);  // the table's 91 entries hold '$' and '`' twice
}

TEST_F(Restricted, ColoursItselfTransparentlyAndRepaintsTheParentOnChange) {
  edit.SetTextColor(RGB(0, 0, 0));
  edit.SetBkColor(RGB(0xD1, 0xD1, 0xD1));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // Set to OPAQUE so the expected TRANSPARENT result must come from the edit's colour handling.
  dc.SetBkMode(OPAQUE);
  LRESULT r = parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.m_hDC),
                                 reinterpret_cast<LPARAM>(edit.m_hWnd));
  EXPECT_NE(r, 0);
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(dc.GetBkColor(), RGB(0xD1, 0xD1, 0xD1));
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));

  Run();
  int before = parent.paints;
  edit.SendMessage(WM_CHAR, 'q', 1);
  Run();
  EXPECT_GT(parent.paints, before);
  // As with the label, the parent repaints the edit's rectangle inset by 2: (10,60,200,80) becomes
  // (12,62,198,78).
  EXPECT_EQ(parent.lastPaint, CRect(12, 62, 198, 78));
}

}  // namespace
