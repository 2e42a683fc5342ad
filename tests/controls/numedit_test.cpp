/*
 * Tests a numeric edit field paired with a spin control, set up as a page sets it up: the spin's
 * position is the stored value, and the field shows it as text, either through a step, offset and
 * unit or through a lookup table. The fixture builds the field, its spin buddy and a third edit
 * that can take the focus. Typing and then moving the focus away commits the text. The tests read
 * the result back as the spin position and as the WM_COMMAND notices the parent recorded. The
 * cases cover rounding, clamping, non-numbers, table lookups, arrow keys, clicks and held arrows.
 */
#include "controls/numedit.h"

#include "controls/numspin.h"
#include "model/datadefine.h"
#include "platform/ui/controls/edit.h"
#include "tests/controls/ctlfixture.h"

namespace {

constexpr UINT kEditId = 920;
constexpr UINT kSpinId = 921;

class NumFieldTest : public ctlfixture::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The parent records only WM_COMMAND, so Notices can count the value notices of the field and
    // of the spin.
    parent.watch = {WM_COMMAND};
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 90, 30), &parent, kEditId));
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(90, 10, 104, 30), &parent, kSpinId));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 90, 60), &parent, 930));
    // After this, SetPos on the spin sets the text the field shows, which is how the tests put a
    // value in place.
    spin.SetBuddy(&edit);
  }
  // As a page sets up its gain field: 0.2 dB steps from -24 dB, 0..180, 0 dB.
  void MakeGain(int kind = CNumEdit::kLinear) {
    // Position 120 shows 120 × 0.2 − 24 = 0.0 dB; positions 0 and 180 show −24.0 and 12.0.
    edit.SetStep(0.2);
    edit.SetOffset(24.0);
    if (kind == CNumEdit::kLinear) edit.SetUnit("dB");
    edit.SetKind(kind);
    spin.SetRange32(0, 180);
    spin.SetPos(120);
  }
  void MakeFreq() {
    edit.SetKind(CNumEdit::kTable);
    spin.SetRange32(0, 360);
    edit.SetTable(g_FreqTable);
    spin.SetPos(100);
  }
  // Types into the field and leaves it, as the user does; the page then reads the value back.
  int TypeAndLeave(const char* text) {
    edit.SetFocus();
    // Selecting everything makes the typed text replace what was shown; moving the focus to the
    // other edit commits it, and Run lets the resulting messages through.
    edit.SetSel(0, -1);
    Type(text);
    other.SetFocus();
    Run();
    return spin.GetPos();
  }
  CString Text() {
    CString s;
    edit.GetWindowText(s);
    return s;
  }
  int Notices(UINT id) {
    int n = 0;
    for (const auto& h : parent.Take())
      n += h.wParam == MAKEWPARAM(id, 0) ? 1 : 0;  // the value notice, not EN_*
    return n;
  }

  CNumEdit edit;
  CNumSpin spin;
  CEdit other;
};

TEST_F(NumFieldTest, TypedGainsStoreTheStepTheFieldShows) {
  MakeGain();
  // For example, 3.1 gives (3.1 + 24) / 0.2 = 135.5, which the case expects as 136, shown as
  // 3.2dB; 99 clamps to 180.
  const struct {
    const char* typed;
    int pos;
    const char* text;
    int notices;
  } cases[] = {
      {"3", 135, "3.0dB", 1},
      {"3.1", 136, "3.2dB", 1},
      {"99", 180, "12.0dB", 1},
      {"-30", 0, "-24.0dB", 1},
      {"0.2", 121, "0.2dB", 1},
      {"-22.6", 7, "-22.6dB", 1},
      {"1.4dB", 127, "1.4dB", 1},
      {"0", 120, "0.0dB", 1},
      // Not a number: the field shows the value it had, and the page hears nothing.
      {"nan", 120, "0.0dB", 0},
      {"inf", 120, "0.0dB", 0},
      {"-inf", 120, "0.0dB", 0},
      {"abc", 120, "0.0dB", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from 0.0 dB with an empty record, so the notice count belongs to this case
    // alone.
    spin.SetPos(120);
    parent.Take();
    EXPECT_EQ(TypeAndLeave(c.typed), c.pos);
    EXPECT_STREQ(Text(), c.text);
    EXPECT_EQ(Notices(kEditId), c.notices);
    EXPECT_EQ(spin.GetPos(), c.pos);
  }
}

TEST_F(NumFieldTest, EveryGainStepSurvivesTheRoundTripThroughItsText) {
  MakeGain();
  // The text each position shows must parse back to that same position; for example, 7 shows
  // −22.6dB and must not land on 6 or 8.
  for (int p = 0; p <= 180; ++p) {
    spin.SetPos(p);
    const CString shown = Text();
    EXPECT_EQ(TypeAndLeave(shown), p) << shown;
  }
}

TEST_F(NumFieldTest, StepModeFieldsKeepWholeSteps) {
  MakeGain(CNumEdit::kLinearStep);
  // In this kind, 3.1 stays on 135 (3.0) rather than rising to 136, and no unit is shown.
  const struct {
    const char* typed;
    int pos;
    const char* text;
  } cases[] = {
      {"3", 135, "3.0"}, {"3.1", 135, "3.0"}, {"99", 180, "12.0"}, {"-30", 0, "-24.0"}, {"0.2", 121, "0.2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(TypeAndLeave(c.typed), c.pos);
    EXPECT_STREQ(Text(), c.text);
  }
}

TEST_F(NumFieldTest, TypedFrequenciesTakeTheNearestTableEntry) {
  MakeFreq();
  // This value lies halfway between entries 150 and 151 and is printed to six places; the case
  // expects the upper entry.
  const float mid = (g_FreqTable[150] + g_FreqTable[151]) / 2;
  CString midText;
  midText.Format("%.6f", static_cast<double>(mid));
  const struct {
    CString typed;
    int pos;
  } cases[] = {{"5", 0}, {"50000", 360}, {"20200", 360}, {midText, 151}, {"1000", FreqToIndex(1000)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<const char*>(c.typed));
    EXPECT_EQ(TypeAndLeave(c.typed), c.pos);
    CString want;
    want.Format("%0.2f", static_cast<double>(g_FreqTable[c.pos]));
    EXPECT_EQ(Text(), want);
  }
}

TEST_F(NumFieldTest, LeavingWithoutTypingSendsNothing) {
  for (bool freq : {false, true}) {
    freq ? MakeFreq() : MakeGain();
    // The focus passes through the field with no typing, so neither kind may commit a value or
    // send a notice.
    const int before = spin.GetPos();
    edit.SetFocus();
    other.SetFocus();
    Run();
    EXPECT_EQ(spin.GetPos(), before);
    EXPECT_EQ(Notices(kEditId), 0);
  }
}

TEST_F(NumFieldTest, OutOfRangePositionsAndTextAreIgnored) {
  MakeGain();
  // Both values lie outside 0..180 and are refused, so the position stays at 120.
  spin.SetPos(181);
  spin.SetPos(-1);
  EXPECT_EQ(spin.GetPos(), 120);
  EXPECT_STREQ(Text(), "0.0dB");
  // Typed but not left yet: reading it back keeps the old position.
  edit.SetFocus();
  edit.SetSel(0, -1);
  Type("99");
  // GetBuddyModify reports the uncommitted typing; the GetPos that follows keeps 120 and clears
  // that flag without taking the text.
  EXPECT_TRUE(spin.GetBuddyModify());
  EXPECT_EQ(spin.GetPos(), 120);
  EXPECT_FALSE(spin.GetBuddyModify());
}

// A table shorter than the range, or given before the range, is never read past its end.
TEST_F(NumFieldTest, ATableIsUsedOnlyAsFarAsItReaches) {
  edit.SetKind(CNumEdit::kTable);
  edit.SetTable(g_SlopeTable);  // before the range, as a careless page might
  // Because the table was given first, positions stop at 28 even though the range reaches 100: 29
  // is refused, and a typed 1000 lands on 28.
  spin.SetRange32(0, 100);
  spin.SetPos(28);
  CString want;
  want.Format("%0.2f", static_cast<double>(g_SlopeTable[28]));
  EXPECT_EQ(Text(), want);
  spin.SetPos(29);
  EXPECT_EQ(spin.GetPos(), 28);
  EXPECT_EQ(TypeAndLeave("1000"), 28);
}

TEST_F(NumFieldTest, ArrowKeysInTheFieldStepAndReportEachPress) {
  MakeGain();
  spin.SetPos(180);
  edit.SetFocus();
  // At the top, up stays on 180 yet still sends one spin notice; down then gives 179, shown as 179
  // × 0.2 − 24 = 11.8dB.
  Key(VK_UP);
  EXPECT_EQ(spin.GetPos(), 180);
  EXPECT_EQ(Notices(kSpinId), 1);
  Key(VK_DOWN);
  EXPECT_EQ(spin.GetPos(), 179);
  EXPECT_STREQ(Text(), "11.8dB");
  EXPECT_EQ(Notices(kSpinId), 1);
  // Typed text is taken first.
  edit.SetSel(0, -1);
  Type("3");
  // The typed 3 is committed as 135 first and then stepped to 136.
  Key(VK_UP);
  EXPECT_EQ(spin.GetPos(), 136);
  EXPECT_STREQ(Text(), "3.2dB");
}

TEST_F(NumFieldTest, StepModeMultipliesSingleSteps) {
  MakeGain(CNumEdit::kLinearStep);
  // Each key press moves three positions: up takes 120 to 123, and two presses of down take it to
  // 117.
  edit.SetStepMode(3);
  edit.SetFocus();
  Key(VK_UP);
  EXPECT_EQ(spin.GetPos(), 123);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(spin.GetPos(), 117);
}

TEST_F(NumFieldTest, AClickOnAnArrowStepsTheFieldWhereverTheFocusWas) {
  MakeGain();
  other.SetFocus();
  // The point (7, 3) lies in the spin's upper half and steps up; (7, 17) lies in its lower half
  // and steps down. Each click moves the focus to the field and sends one spin notice.
  Button(spin, CPoint(7, 3), true);
  Button(spin, CPoint(7, 3), false);
  EXPECT_EQ(CWnd::GetFocus(), &edit);
  EXPECT_EQ(spin.GetPos(), 121);
  EXPECT_STREQ(Text(), "0.2dB");
  EXPECT_EQ(Notices(kSpinId), 1);
  Button(spin, CPoint(7, 17), true);
  Button(spin, CPoint(7, 17), false);
  EXPECT_EQ(spin.GetPos(), 120);
  EXPECT_EQ(Notices(kSpinId), 1);
}

TEST_F(NumFieldTest, AHeldArrowStopsSteppingOnceTheFocusLeavesTheField) {
  MakeGain();
  Button(spin, CPoint(7, 3), true);
  EXPECT_EQ(spin.GetPos(), 121);
  // Once the focus leaves the field, the held button steps no further, either during the
  // one-second wait or at release.
  other.SetFocus();
  Run();
  Wait(1000);
  EXPECT_EQ(spin.GetPos(), 121);
  Button(spin, CPoint(7, 3), false);
  EXPECT_EQ(spin.GetPos(), 121);
}

TEST_F(NumFieldTest, AHeldArrowNotifiesPerTickAndAtRelease) {
  MakeGain();
  edit.SetFocus();
  Button(spin, CPoint(7, 3), true);
  EXPECT_EQ(spin.GetPos(), 121);
  // The first step, made on the press, sends no notice; the test then expects two notices over
  // 1000 ms of repeats and one more at release.
  EXPECT_EQ(Notices(kSpinId), 0);
  Wait(1000);
  const int during = Notices(kSpinId);
  EXPECT_EQ(during, 2);
  Button(spin, CPoint(7, 3), false);
  EXPECT_GT(spin.GetPos(), 125);
  EXPECT_EQ(Notices(kSpinId), 1);
}

}  // namespace
