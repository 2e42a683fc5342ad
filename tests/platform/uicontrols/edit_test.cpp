// Single-line edit and up-down.
#include "platform/ui/controls/edit.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using ctltest::Fixture;

class EditTest : public Fixture {
 protected:
  // Every EditTest starts with an ES_AUTOHSCROLL edit, id 40, focused and idle.
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 110, 30), &parent, 40));
    // Focus is given so Type's characters reach this edit; Run lets the focus messages settle
    // first.
    edit.SetFocus();
    Run();
  }
  CString Text() {
    CString t;
    edit.GetWindowText(t);
    return t;
  }
  CEdit edit;
};

TEST_F(EditTest, LimitRefusesTheCharacterThatWouldPassIt) {
  // With a limit of 8, eight characters fit without EN_MAXTEXT and the ninth is refused with one.
  edit.LimitText(8);
  Type("12345678");
  EXPECT_EQ(parent.Count(40, EN_MAXTEXT), 0) << "what fits says nothing";
  Type("9");
  EXPECT_EQ(Text(), "12345678");
  EXPECT_EQ(parent.Count(40, EN_MAXTEXT), 1) << "the parent hears that typing stopped";
  // A selected character can still be replaced at the limit.
  edit.SetSel(7, 8);
  // The selected eighth character is replaced, so the length stays 8 and no further EN_MAXTEXT
  // comes.
  Type("x");
  EXPECT_EQ(Text(), "1234567x");
  EXPECT_EQ(parent.Count(40, EN_MAXTEXT), 1);
}

TEST_F(EditTest, ALimitInGbkBytesCountsAChineseCharacterTwice) {
  // Sends each code point as one character, unlike Type, which sends one char per byte.
  auto typeChars = [&](std::u32string chars) {
    for (char32_t c : chars) zorbel::ui::Char(static_cast<UINT>(c));
    Run();
  };
  const std::u32string eleven = U"一二三四五六七八九十百";
  struct Case {
    bool gbk;
    std::u32string typed;
    const char* kept;
  } cases[] = {
      {false, eleven, "一二三四五六七八九十百"},                  // 11 characters fit a limit of 20
      {true, eleven, "一二三四五六七八九十"},                     // 10 of them are 20 bytes
      {true, U"ab一二三四五六七八九十", "ab一二三四五六七八九"},  // 2 + 18 bytes, the tenth would pass
      {true, U"abcdefghijklmnopqrs一t", "abcdefghijklmnopqrst"},  // 19 + 2 is too much, 't' still fits
  };
  // Each case starts empty with a limit of 20; only the counting mode changes between cases.
  for (const Case& c : cases) {
    edit.SetWindowText("");
    edit.SetLimitInGbkBytes(c.gbk);
    edit.LimitText(20);
    typeChars(c.typed);
    EXPECT_EQ(Text(), c.kept);
  }
}

TEST_F(EditTest, ABorderIsAOnePixelFrameInTheWindowFrameColour) {
  // Repainting first makes sure the edit's frame is on screen before pixels are read.
  parent.Invalidate();
  Run();
  CClientDC dc(&parent);
  // The edit lies at (10, 10)-(110, 30) in the parent; its frame is the outermost pixel ring.
  EXPECT_EQ(dc.GetPixel(10, 10), GetSysColor(COLOR_WINDOWFRAME));
  // The right and bottom of the frame are at 109 and 29, since the rectangle ends just before 110
  // and 30.
  EXPECT_EQ(dc.GetPixel(109, 29), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(dc.GetPixel(60, 10), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_NE(dc.GetPixel(60, 11), GetSysColor(COLOR_WINDOWFRAME));  // the field inside
  EXPECT_NE(dc.GetPixel(9, 9), GetSysColor(COLOR_WINDOWFRAME));    // the parent outside
}

TEST_F(EditTest, TypingSetsTheModifyFlagAndSettingTheTextClearsIt) {
  EXPECT_FALSE(edit.GetModify());
  parent.notices.clear();
  Type("a");
  EXPECT_TRUE(edit.GetModify());
  // Codes(40) holds every notice from the edit, so this exact list also shows nothing else was
  // sent after the earlier clear.
  EXPECT_EQ(parent.Codes(40), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  edit.SetWindowText("12.5");
  // Setting text from code clears the flag that typing set.
  EXPECT_FALSE(edit.GetModify());
  EXPECT_EQ(Text(), "12.5");
}

// Trace: "abcdef", Home and Delete give "bcdef", End and Backspace give "bcde", Left puts the
// caret at 3, and two Shift+Left select 1..3 ("cd"), which X then replaces to give "bXe".
TEST_F(EditTest, KeysMoveTheCaretSelectAndDelete) {
  Type("abcdef");
  Key(VK_HOME);
  Key(VK_DELETE);  // bcdef
  Key(VK_END);
  Key(VK_BACK);  // bcde
  Key(VK_LEFT);
  // Shift is pressed as a raw key down, so the two Left presses below happen while it is held.
  zorbel::ui::Key(VK_SHIFT, true);
  Key(VK_LEFT);
  Key(VK_LEFT);
  zorbel::ui::Key(VK_SHIFT, false);
  int a = -1, b = -1;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  Type("X");
  EXPECT_EQ(Text(), "bXe");
  EXPECT_TRUE(edit.GetModify());
}

// The text is longer than the field shows, so typing scrolls; Home brings the first character back
// into view.
TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
  Type("the quick brown fox jumps over the lazy dog");
  EXPECT_GT(edit.GetFirstVisibleChar(), 0);
  Key(VK_HOME);
  EXPECT_EQ(edit.GetFirstVisibleChar(), 0);
}

TEST_F(EditTest, MouseClickPlacesTheCaretAndDragSelects) {
  // Narrow characters, so the drag to x = 90 below ends past the last one, at 8.
  edit.SetWindowText("iiiiiiii");
  // A press and release at the left edge put the caret at 0 with nothing selected.
  Press(edit, CPoint(0, 5), true);
  Press(edit, CPoint(0, 5), false);
  int a = -1, b = -1;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  Press(edit, CPoint(0, 5), true);
  POINT s{90, 5};
  ::ClientToScreen(edit.m_hWnd, &s);
  // The move with the button still down is what extends the selection before the release.
  zorbel::ui::MouseMove(s);
  Run();
  Press(edit, CPoint(90, 5), false);
  edit.GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 8);
}

TEST_F(EditTest, LosingTheFocusTellsTheParent) {
  parent.notices.clear();
  // Moving the focus to the parent takes it from the edit, which tells the parent exactly once.
  parent.SetFocus();
  Run();
  EXPECT_EQ(parent.Count(40, EN_KILLFOCUS), 1);
}

TEST_F(EditTest, PasswordStyleKeepsTheRealText) {
  CEdit pw;
  ASSERT_TRUE(pw.Create(WS_VISIBLE | ES_PASSWORD, CRect(10, 40, 110, 60), &parent, 41));
  pw.SetFocus();
  Type("abc");
  CString t;
  pw.GetWindowText(t);
  EXPECT_EQ(t, "abc");
  // The real text is kept and only the shown character is '*'.
  EXPECT_EQ(pw.GetPasswordChar(), '*');
}

// A key pressed with a modifier held, as a user presses Ctrl+V.
void Chord(UINT modifier, UINT vk) {
  // Modifier down, key down, key up, modifier up: the key's press and release fall inside the held
  // modifier, and the queue is run only after all four.
  zorbel::ui::Key(modifier, true);
  zorbel::ui::Key(vk, true);
  zorbel::ui::Key(vk, false);
  zorbel::ui::Key(modifier, false);
  zorbel::headless::RunUntilIdle();
}

TEST_F(EditTest, TheClipboardKeysCopyCutAndPasteAsTypingDoes) {
  struct Case {
    const char* what;
    DWORD style;
    UINT modifier, vk;
    const char* clipboard;  // before the keys
    const char* text;       // after them
    const char* clipboardAfter;
  };
  // Each case starts from "abcdef" with "bcd" selected, a limit of 8 and "old" on the clipboard,
  // unless it puts other text there.
  const Case cases[] = {
      {"Ctrl+C", 0, VK_CONTROL, 'C', "old", "abcdef", "bcd"},
      {"Ctrl+Insert", 0, VK_CONTROL, VK_INSERT, "old", "abcdef", "bcd"},
      {"Ctrl+X", 0, VK_CONTROL, 'X', "old", "aef", "bcd"},
      {"Ctrl+V", 0, VK_CONTROL, 'V', "XY", "aXYef", "XY"},
      {"Shift+Insert", 0, VK_SHIFT, VK_INSERT, "XY", "aXYef", "XY"},
      {"line breaks and tabs left out", 0, VK_CONTROL, 'V', "1\t2\r\n3", "a123ef", "1\t2\r\n3"},
      {"what passes the limit left out", 0, VK_CONTROL, 'V', "123456", "a12345ef", "123456"},
      {"a number field takes the digits", ES_NUMBER, VK_CONTROL, 'V', "1a2-3", "a123ef", "1a2-3"},
      {"a password field copies nothing", ES_PASSWORD, VK_CONTROL, 'C', "old", "abcdef", "old"},
      {"nor with Ctrl+Insert", ES_PASSWORD, VK_CONTROL, VK_INSERT, "old", "abcdef", "old"},
      {"and cuts nothing", ES_PASSWORD, VK_CONTROL, 'X', "old", "abcdef", "old"},
      {"but takes a paste", ES_PASSWORD, VK_CONTROL, 'V', "XY", "aXYef", "XY"},
      {"a read-only field copies", ES_READONLY, VK_CONTROL, 'C', "old", "abcdef", "bcd"},
      {"but cuts nothing", ES_READONLY, VK_CONTROL, 'X', "old", "abcdef", "old"},
      {"and takes no paste", ES_READONLY, VK_CONTROL, 'V', "XY", "abcdef", "XY"},
  };
  // Each case gets a new field so its style is set at creation; worked limit case: replacing "bcd"
  // leaves "aef", room for 5 more under the limit of 8, so "12345" goes in and "6" is left out.
  for (const Case& c : cases) {
    CEdit field;
    ASSERT_TRUE(field.Create(WS_VISIBLE | c.style, CRect(10, 40, 110, 60), &parent, 41));
    field.LimitText(8);
    field.SetWindowText("abcdef");
    field.SetFocus();
    // Selects 1..4, that is "bcd".
    field.SetSel(1, 4);
    zorbel::ui::SetClipboardText(c.clipboard);
    Chord(c.modifier, c.vk);
    CString text;
    field.GetWindowText(text);
    EXPECT_EQ(text, c.text) << c.what;
    // Shows whether the keys copied or cut into the clipboard or left it as set before.
    EXPECT_EQ(zorbel::ui::ClipboardText(), c.clipboardAfter) << c.what;
    // Destroyed so the next case can reuse id 41 and the same place.
    field.DestroyWindow();
  }
}

// A subclass that lets only digits through to the default handling.
class DigitsEdit : public CEdit {
 protected:
  // Only digits and Backspace reach CEdit's own handling; every other character is dropped here.
  afx_msg void OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
    if ((nChar >= '0' && nChar <= '9') || nChar == VK_BACK) Default();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DigitsEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(Fixture, SubclassFiltersCharactersBeforeTheDefaultHandling) {
  DigitsEdit e;
  ASSERT_TRUE(e.Create(WS_VISIBLE, CRect(10, 10, 110, 30), &parent, 42));
  e.SetFocus();
  Type("1a2b");
  CString t;
  e.GetWindowText(t);
  // "1a2b" loses its letters.
  EXPECT_EQ(t, "12");
  // A paste goes through the same filter.
  zorbel::ui::SetClipboardText("3c4");
  // The paste of "3c4" adds only "34", so pasted text passes through the same WM_CHAR filter.
  Chord(VK_CONTROL, 'V');
  e.GetWindowText(t);
  EXPECT_EQ(t, "1234");
}

// ---- Up-down ------------------------------------------------------------------------------

class RecordingSpin : public CSpinButtonCtrl {
 public:
  // The iDelta of each UDN_DELTAPOS, in order.
  std::vector<int> deltas;

 protected:
  // Reflected back to the up-down itself; setting *result to 0 lets each step go ahead.
  afx_msg void OnDeltaPos(NMHDR* hdr, LRESULT* result) {
    deltas.push_back(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta);
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RecordingSpin, CSpinButtonCtrl)
ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

class SpinTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    // The up-down is id 50, just right of the edit; with UDS_ARROWKEYS the edit's Up and Down keys
    // step it.
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_ARROWKEYS, CRect(110, 10, 126, 30), &parent, 50));
    spin.SetBuddy(&edit);
    spin.SetRange32(0, 180);
  }
  RecordingSpin spin;
};

TEST_F(SpinTest, ArrowKeysInTheBuddyStepEvenWhileTheUpDownIsHidden) {
  spin.ShowWindow(SW_HIDE);
  Key(VK_UP);
  Key(VK_DOWN);
  Key(VK_UP);
  // Up gives +1 and Down gives -1, even while the up-down is hidden.
  EXPECT_EQ(spin.deltas, (std::vector<int>{1, -1, 1}));
  EXPECT_EQ(spin.GetBuddy(), &edit);
  // Started at -1 so an unwritten value would not pass.
  int lo = -1, hi = -1;
  spin.GetRange32(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 180);
}

TEST_F(SpinTest, StepsAreAskedForAlsoAtTheEndOfTheRange) {
  spin.SetRange32(0, 1);
  // Each press still notifies while the position stays at 1, the top of the range.
  for (int i = 0; i < 3; ++i) Key(VK_UP);
  EXPECT_EQ(spin.deltas.size(), 3u);
  EXPECT_EQ(spin.GetPos32(), 1);
}

TEST_F(SpinTest, HeldArrowRepeatsAndSpeedsUp) {
  // (8, 3) is in the upper half of the 16 x 20 up-down; the first step comes on the press itself.
  Press(spin, CPoint(8, 3), true);  // upper arrow
  ASSERT_EQ(spin.deltas, (std::vector<int>{1}));
  // RunFor moves the virtual clock on; holding the arrow keeps adding steps without any more
  // input.
  env.RunFor(1'000'000);
  const size_t afterOneSecond = spin.deltas.size();
  EXPECT_GT(afterOneSecond, 3u);
  env.RunFor(5'000'000);
  // After longer holding the step size has grown to 20, passing through 5 on the way.
  EXPECT_EQ(spin.deltas.back(), 20);
  EXPECT_NE(std::find(spin.deltas.begin(), spin.deltas.end(), 5), spin.deltas.end());
  Press(spin, CPoint(8, 3), false);
  const size_t atRelease = spin.deltas.size();
  // After the release, the same stretch of time adds no step.
  env.RunFor(1'000'000);
  EXPECT_EQ(spin.deltas.size(), atRelease);
  // The lower arrow steps down.
  Press(spin, CPoint(8, 17), true);
  // (8, 17) is in the lower half, which steps by -1.
  Press(spin, CPoint(8, 17), false);
  EXPECT_EQ(spin.deltas.back(), -1);
}

// The field a click steps is the one the user is then in, wherever the focus was before; a
// disabled field is not entered.
TEST_F(SpinTest, APressOnAnArrowPutsTheFocusInTheBuddyEdit) {
  CEdit other;
  ASSERT_TRUE(other.Create(WS_VISIBLE | WS_BORDER, CRect(10, 50, 110, 70), &parent, 41));
  // With an enabled buddy the press moves the focus into it and keeps it there after the release;
  // a disabled buddy leaves the focus in the other edit, and the step still comes.
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled buddy" : "disabled buddy");
    edit.EnableWindow(enabled);
    other.SetFocus();
    spin.deltas.clear();
    Press(spin, CPoint(8, 3), true);
    EXPECT_EQ(CWnd::GetFocus(), enabled ? static_cast<CWnd*>(&edit) : &other);
    EXPECT_EQ(spin.deltas, (std::vector<int>{1}));
    Press(spin, CPoint(8, 3), false);
    EXPECT_EQ(CWnd::GetFocus(), enabled ? static_cast<CWnd*>(&edit) : &other);
  }
}

TEST_F(SpinTest, BuddyLetGoOfOrGoneLeavesTheEditsArrowKeysAlone) {
  // With no buddy, Up in the edit asks the up-down for nothing.
  spin.SetBuddy(nullptr);
  Key(VK_UP);
  EXPECT_TRUE(spin.deltas.empty());
  spin.SetBuddy(&edit);
  Key(VK_UP);
  EXPECT_EQ(spin.deltas.size(), 1u);
  spin.DestroyWindow();
  // Destroying the up-down's window also lets go of the edit's link to it.
  EXPECT_EQ(zorbel::controls::ArrowKeysUpDownOf(edit.m_hWnd), nullptr);
  Key(VK_UP);  // goes to the edit alone, with no up-down left to ask
  // The Up key in the edit alone changes no text.
  EXPECT_EQ(Text(), "");
  Type("7");
  // The edit still takes typing afterwards.
  EXPECT_EQ(Text(), "7");
  // An up-down whose object goes away takes its window along, and lets go of the edit too.
  {
    CSpinButtonCtrl member;
    ASSERT_TRUE(member.Create(WS_VISIBLE | UDS_ARROWKEYS, CRect(110, 10, 126, 30), &parent, 51));
    member.SetBuddy(&edit);
    // While the member exists the edit is linked to it; leaving the brace destroys its window and
    // removes the link.
    EXPECT_EQ(zorbel::controls::ArrowKeysUpDownOf(edit.m_hWnd), member.m_hWnd);
  }
  EXPECT_EQ(zorbel::controls::ArrowKeysUpDownOf(edit.m_hWnd), nullptr);
}

}  // namespace
