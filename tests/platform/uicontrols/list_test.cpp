// List box, drop-down list combo box, and the control objects their windows (and the list
// view's) hold.
#include <memory>

#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/internal/windowextra.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using ctltest::Fixture;

// LBS_OWNERDRAWFIXED with LBS_HASSTRINGS lets the list keep the texts while the owner draws them.
// LBS_NOINTEGRALHEIGHT keeps the created height instead of trimming it to whole rows. LBS_NOTIFY
// makes the list send the LBN_SELCHANGE notices that parent.Count tallies.
constexpr DWORD kDropListStyle =
    WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY;

// Records every DrawItem call as an item id and state, in call order, and counts MeasureItem
// calls, so the tests can check what the list asked its owner to draw.
class DrawnList : public CListBox {
 public:
  std::vector<std::pair<int, UINT>> drawn;  // item id, state
  int measured = 0;
  void DrawItem(LPDRAWITEMSTRUCT d) override {
    drawn.emplace_back(static_cast<int>(d->itemID), d->itemState);
  }
  void MeasureItem(LPMEASUREITEMSTRUCT m) override {
    ++measured;
    // SetUp later sets the height to 16, and the tests expect 16-pixel rows, so this 14 is not the
    // row height the tests see.
    m->itemHeight = 14;
  }
};

class ListTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The 120 x 130 window gives the client size used by the scroll-bar test. The id 1825 is the
    // one under which the parent counts notices.
    ASSERT_TRUE(list.Create(kDropListStyle, CRect(10, 10, 130, 140), &parent, 1825));
    // A fixed owner-draw list has one height for all items, set through index 0, so row i starts
    // at 16 * i while the top index is 0.
    list.SetItemHeight(0, 16);
  }
  // Appends "item 0" to "item n-1" in that order, since the list has no LBS_SORT.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      CString t;
      t.Format("item %d", i);
      list.AddString(t);
    }
  }
  DrawnList list;
};

TEST_F(ListTest, ContentAndSelectionWithoutNotices) {
  // Measured once, at creation, before any item exists; Fill adds no further measure calls.
  EXPECT_EQ(list.measured, 1);
  Fill(3);
  EXPECT_EQ(list.GetCount(), 3);
  CString t;
  list.GetText(2, t);
  EXPECT_EQ(t, "item 2");
  EXPECT_EQ(list.GetCurSel(), -1);
  list.SetCurSel(1);
  EXPECT_EQ(list.GetCurSel(), 1);
  // An index past the end clears the selection instead of keeping row 1.
  list.SetCurSel(7);
  EXPECT_EQ(list.GetCurSel(), -1);
  // Selections made from code send no LBN_SELCHANGE.
  EXPECT_EQ(parent.Count(1825, LBN_SELCHANGE), 0);
  CRect r;
  list.GetItemRect(2, &r);
  // Item 2 starts at 2 * 16 = 32.
  EXPECT_EQ(r.top, 32);
  EXPECT_EQ(r.Height(), list.GetItemHeight(0));
  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.GetTextLen(0), LB_ERR);
}

// 20 items where 8 fit: the bar's arrows move one item, its track a page, its thumb follows a drag
// (also past the bar's ends); none of it picks an item.
TEST_F(ListTest, TheScrollBarScrollsWithoutPicking) {
  Fill(20);
  // The x lies 8 pixels in from the right edge, inside the bar. The bottom arrow is hit at bottom
  // - 8 and the track below the thumb at bottom - 20.
  const int bar = 120 - 8, bottom = 130;  // client 120 x 130
  struct Step {
    CPoint at;
    int top;
  };
  // Traced: the down arrow gives tops 1 and 2, and the up arrow gives 1. A page down goes to 8,
  // then to 12, the last top (20 items - 8 shown). A page up from 12 gives 5.
  const Step steps[] = {{{bar, bottom - 8}, 1},  {{bar, bottom - 8}, 2},   {{bar, 8}, 1},
                        {{bar, bottom - 20}, 8}, {{bar, bottom - 20}, 12}, {{bar, 20}, 5}};
  for (const Step& p : steps) {
    Click(list, p.at);
    EXPECT_EQ(list.GetTopIndex(), p.top) << p.at.y;
  }
  // Ten notches up is more than the 12 rows scrolled, so the top returns to 0.
  Wheel(list, CPoint(20, 20), 10 * WHEEL_DELTA);  // back to the top
  Press(list, CPoint(bar, 20), true);             // the thumb, just under the up arrow
  // MouseMove takes screen coordinates. The drag ends 50 pixels below the client, past the bar's
  // end, and the top stops at the last top, 12.
  zorbel::ui::MouseMove([&] {
    POINT s{bar, bottom + 50};
    ::ClientToScreen(list.m_hWnd, &s);
    return s;
  }());
  // Lets the queued mouse messages be handled before the top index is read.
  Run();
  EXPECT_EQ(list.GetTopIndex(), 12);
  Press(list, CPoint(bar, bottom + 50), false);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(parent.Count(1825, LBN_SELCHANGE), 0);
}

TEST_F(ListTest, KeyboardAndMousePicksSendSelectionChanges) {
  Fill(20);
  list.SetFocus();
  // A selection set from code sends nothing, so the count starts at 0 and the VK_DOWN below makes
  // it 1.
  list.SetCurSel(0);
  Key(VK_DOWN);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(parent.Count(1825, LBN_SELCHANGE), 1);
  Key(VK_END);
  EXPECT_EQ(list.GetCurSel(), 19);
  EXPECT_GT(list.GetTopIndex(), 0);  // scrolled to keep it in view
  Key(VK_DOWN);                      // already at the end: nothing changes, nothing is sent
  // The VK_END gave the second notice, and the VK_DOWN at the end added none.
  EXPECT_EQ(parent.Count(1825, LBN_SELCHANGE), 2);

  Wheel(list, CPoint(20, 20), 10 * WHEEL_DELTA);  // back to the top
  // With the top at 0, y = 53 falls in row 3 (pixels 48 to 63).
  Click(list, CPoint(20, 3 * 16 + 5));
  EXPECT_EQ(list.GetCurSel(), 3);
  EXPECT_EQ(parent.Count(1825, LBN_SELCHANGE), 3);
  Click(list, CPoint(20, 3 * 16 + 5));  // the same item again still counts
  EXPECT_EQ(parent.Count(1825, LBN_SELCHANGE), 4);
}

TEST_F(ListTest, OwnerDrawAsksForEachVisibleItemAndForAnEmptyList) {
  list.SetFocus();
  // With no items, the list still asks for a draw; the last call carries item id -1.
  ctltest::Print(list);
  ASSERT_FALSE(list.drawn.empty());
  EXPECT_EQ(list.drawn.back().first, -1);
  list.drawn.clear();
  Fill(20);
  list.SetCurSel(2);
  ctltest::Print(list);
  ASSERT_FALSE(list.drawn.empty());
  EXPECT_EQ(list.drawn.front().first, 0);
  // 130 pixels of 16-pixel rows: nine rows at least partly visible.
  EXPECT_LE(list.drawn.size(), 10u);
  // Only the row chosen by SetCurSel(2) carries ODS_SELECTED.
  for (const auto& [id, state] : list.drawn) EXPECT_EQ((state & ODS_SELECTED) != 0, id == 2) << id;
}

// ---- Combo box -----------------------------------------------------------------------------

class ComboTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(
        combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 130, 130), &parent, 5015));
    // No CBS_SORT, so the indices follow this order.
    for (const char* s : {"1-Alpha", "2-Beta", "3-Gamma"}) combo.AddString(s);
  }
  CComboBox combo;
};

TEST_F(ComboTest, SelectionOutOfRangeShowsNothingAndSendsNothing) {
  combo.SetCurSel(1);
  CString t;
  combo.GetWindowText(t);
  EXPECT_EQ(t, "2-Beta");
  for (int bad : {-1, 3, 100}) {
    // Every out-of-range index, including -1, clears both the selection and the field text.
    combo.SetCurSel(bad);
    EXPECT_EQ(combo.GetCurSel(), -1);
    combo.GetWindowText(t);
    EXPECT_TRUE(t.IsEmpty());
  }
  EXPECT_EQ(parent.Count(5015, CBN_SELCHANGE), 0);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ComboTest, FieldKeepsTheFontHeightAndTheListDropsBelow) {
  CRect field;
  combo.GetWindowRect(&field);
  // The 130-pixel height given at creation covers the dropped list; the closed field stays far
  // shorter.
  EXPECT_LT(field.Height(), 40);
  Click(combo, CPoint(5, 5));
  ASSERT_TRUE(combo.GetDroppedState());
  CRect drop;
  combo.GetDroppedControlRect(&drop);
  EXPECT_EQ(drop.top, field.bottom);
  EXPECT_EQ(drop.left, field.left);
}

TEST_F(ComboTest, ListOpensAboveNearTheBottomOfTheScreen) {
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  CRect pr;
  parent.GetWindowRect(&pr);
  // Places the field 30 pixels above the bottom of the work area, where the list cannot fit below
  // it.
  combo.MoveWindow(10, work.bottom - pr.top - 30, 120, 22);
  CRect field, drop;
  combo.GetWindowRect(&field);
  combo.GetDroppedControlRect(&drop);
  EXPECT_EQ(drop.bottom, field.top);
}

TEST_F(ComboTest, PickingFromTheDroppedListSelectsAndNotifies) {
  Click(combo, CPoint(5, 5));
  ASSERT_TRUE(combo.GetDroppedState());
  // The dropped list holds the focus, so its window is found through GetFocus.
  CWnd* list = CWnd::GetFocus();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list, &combo);
  CRect item;
  ::SendMessage(list->m_hWnd, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  Click(*list, item.CenterPoint());
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(parent.Count(5015, CBN_SELCHANGE), 1);
  // After the pick, the focus goes back from the list to the combo box.
  EXPECT_EQ(CWnd::GetFocus(), &combo);

  // Closed list: the arrow keys step through the items.
  Key(VK_UP);
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(parent.Count(5015, CBN_SELCHANGE), 2);
}

TEST_F(ComboTest, LosingTheFocusClosesTheListWithoutAPick) {
  combo.SetCurSel(0);
  Click(combo, CPoint(5, 5));
  ASSERT_TRUE(combo.GetDroppedState());
  // Moving the focus away closes the list; the selection stays 0 and no notice is sent.
  parent.SetFocus();
  Run();
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(parent.Count(5015, CBN_SELCHANGE), 0);
}

TEST_F(ComboTest, DestroyedWhileDroppedTakesItsListAlong) {
  Click(combo, CPoint(5, 5));
  ASSERT_TRUE(combo.GetDroppedState());
  // The handle is kept while the list is alive, so IsWindow can test it after the combo is gone.
  const HWND list = CWnd::GetFocus()->m_hWnd;
  ASSERT_NE(list, combo.m_hWnd);
  ASSERT_TRUE(::IsWindow(list));
  combo.DestroyWindow();
  // Lets any destruction queued by DestroyWindow finish before the check.
  Run();
  EXPECT_FALSE(::IsWindow(list));
  EXPECT_EQ(parent.Count(5015, CBN_SELCHANGE), 0);
}

// ---- Control objects -----------------------------------------------------------------------

TEST_F(Fixture, ListControlObjectsGoWithTheirWindows) {
  CListBox list;
  CComboBox combo;
  CListCtrl report;
  ASSERT_TRUE(list.Create(WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 80, 60), &parent, 1));
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 70, 80, 150), &parent, 2));
  ASSERT_TRUE(report.Create(WS_VISIBLE | LVS_REPORT, CRect(100, 0, 250, 100), &parent, 3));
  Run();
  CHeaderCtrl* header = report.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  using Held = std::weak_ptr<zorbel::WindowExtra>;
  const Held headerControl = zorbel::GetWindowExtra(header->m_hWnd);
  EXPECT_FALSE(headerControl.expired());
  for (CWnd* w : {static_cast<CWnd*>(&list), static_cast<CWnd*>(&combo), static_cast<CWnd*>(&report)}) {
    const Held control = zorbel::GetWindowExtra(w->m_hWnd);
    EXPECT_FALSE(control.expired()) << w->GetDlgCtrlID();
    w->DestroyWindow();
    // Expired right after DestroyWindow, without a Run in between.
    EXPECT_TRUE(control.expired()) << w->GetDlgCtrlID();
  }
  // The header's object went with the report, since the header is one of the report's child
  // windows.
  EXPECT_TRUE(headerControl.expired());
}

}  // namespace
