// Report list view and IP address control.
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/listctrl.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using ctltest::Fixture;

// Records, at each click notice, which rows were selected then; and each row that became selected.
class SelectionProbe : public ctltest::Parent {
 public:
  CListCtrl* list = nullptr;
  std::vector<std::pair<UINT, std::vector<int>>> atNotice;
  std::vector<int> items;
  std::vector<int> nowSelected;  // LVN_ITEMCHANGED: the rows that became selected, in order

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && list && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGED) {
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
      if ((nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED))
        nowSelected.push_back(nm->iItem);
    } else if (message == WM_NOTIFY && list) {
      const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      std::vector<int> sel;
      for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
        sel.push_back(i);
      atNotice.emplace_back(nm->hdr.code, sel);
      items.push_back(nm->iItem);
    }
    return Parent::WindowProc(message, wParam, lParam);
  }
};

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(probe.Make());
    Make(LVS_SINGLESEL);
  }
  void TearDown() override {
    ReleaseCapture();
    ::SetFocus(nullptr);
    zorbel::ui::Key(VK_CONTROL, false);
    zorbel::headless::RunUntilIdle();
    probe.DestroyWindow();
  }
  void Make(DWORD extra, int rows = 5) {
    if (list.m_hWnd) list.DestroyWindow();
    ASSERT_TRUE(
        list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | extra, CRect(10, 10, 250, 200), &probe, 5016));
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "No.", LVCFMT_CENTER, 50);
    list.InsertColumn(1, "Name", LVCFMT_CENTER, 179);
    for (int i = 0; i < rows; ++i) {
      CString n;
      n.Format("%d", i + 1);
      list.InsertItem(i, n);
      list.SetItemText(i, 1, "preset");
    }
    probe.list = &list;
  }
  CPoint RowPoint(int i) {
    CRect r;
    list.GetItemRect(i, &r, LVIR_BOUNDS);
    return CPoint(120, r.CenterPoint().y);
  }
  void Click(CPoint p, UINT button = VK_LBUTTON) {
    zorbel::ui::Click(list.m_hWnd, p, button);
    zorbel::headless::RunUntilIdle();
  }

  void Key(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    zorbel::headless::RunUntilIdle();
  }
  int Selected() const { return list.GetNextItem(-1, LVNI_SELECTED); }
  // Whether row `i` shows whole between the header and the bottom edge.
  bool Shown(int i) {
    CRect r, client, header;
    list.GetItemRect(i, &r, LVIR_BOUNDS);
    list.GetClientRect(&client);
    list.GetHeaderCtrl()->GetWindowRect(&header);
    return r.top >= header.Height() && r.bottom <= client.bottom;
  }
  // The colour the list shows at a point of its client area.
  COLORREF Pixel(CPoint p) {
    zorbel::headless::RunUntilIdle();
    CClientDC dc(&list);
    return dc.GetPixel(p.x, p.y);
  }
  CPoint BarPoint(int y) {
    CRect client;
    list.GetClientRect(&client);
    return CPoint(client.right - 8, y);
  }

  zorbel::headless::TestEnvironment env;
  SelectionProbe probe;
  CListCtrl list;
};

TEST_F(ListViewTest, ClickNoticeArrivesAfterTheSelectionMoved) {
  Click(RowPoint(2));
  ASSERT_EQ(probe.atNotice.size(), 1u);
  EXPECT_EQ(probe.atNotice[0].first, NM_CLICK);
  EXPECT_EQ(probe.atNotice[0].second, (std::vector<int>{2}));
  EXPECT_EQ(probe.items.back(), 2);
  Click(RowPoint(4));
  EXPECT_EQ(probe.atNotice.back().second, (std::vector<int>{4}));
  // Below the last row: nothing is selected and the notice says no row.
  Click(CPoint(120, 180));
  EXPECT_EQ(probe.items.back(), -1);
  EXPECT_TRUE(probe.atNotice.back().second.empty());
}

TEST_F(ListViewTest, MultipleSelectionIteratesFromTheFirstSelectedRow) {
  Make(0);
  Click(RowPoint(3));
  zorbel::ui::Key(VK_CONTROL, true);
  Click(RowPoint(1));
  zorbel::ui::Key(VK_CONTROL, false);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), 3);
  EXPECT_EQ(list.GetNextItem(3, LVNI_SELECTED), -1);
  EXPECT_EQ(list.GetSelectedCount(), 2u);
}

TEST_F(ListViewTest, RightDoubleClickIsReported) {
  zorbel::ui::Click(list.m_hWnd, RowPoint(1), VK_RBUTTON);
  zorbel::ui::Click(list.m_hWnd, RowPoint(1), VK_RBUTTON);
  zorbel::headless::RunUntilIdle();
  ASSERT_FALSE(probe.atNotice.empty());
  EXPECT_EQ(probe.atNotice.back().first, NM_RDBLCLK);
  EXPECT_EQ(probe.items.back(), 1);
}

TEST_F(ListViewTest, TextsColoursAndHeader) {
  EXPECT_EQ(list.GetItemText(3, 0), "4");
  EXPECT_EQ(list.GetItemText(3, 1), "preset");
  EXPECT_EQ(list.GetItemText(9, 1), "");
  EXPECT_FALSE(list.SetItemText(9, 1, "x"));
  list.SetBkColor(RGB(255, 255, 255));
  list.SetTextBkColor(RGB(109, 136, 147));
  EXPECT_EQ(list.GetTextBkColor(), RGB(109, 136, 147));
  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetItemCount(), 2);
  header->EnableWindow(FALSE);
  EXPECT_FALSE(header->IsWindowEnabled());
  EXPECT_EQ(list.GetColumnWidth(1), 179);
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(ListViewTest, LongTextsComeBackWhole) {
  const CString longText(std::string(1000, 'x') + "end");
  ASSERT_TRUE(list.SetItemText(2, 1, longText));
  EXPECT_EQ(list.GetItemText(2, 1), longText);
}

// The headings come back as they were inserted, a long one whole, and in their new places once a
// column went; a column that is not there has none.
TEST_F(ListViewTest, HeadingsComeBackAsInserted) {
  EXPECT_EQ(list.GetColumnHeading(0), "No.");
  EXPECT_EQ(list.GetColumnHeading(1), "Name");
  EXPECT_EQ(list.GetColumnHeading(2), "");
  EXPECT_EQ(list.GetColumnHeading(-1), "");
  const CString longHeading(std::string(600, 'h') + "end");
  list.InsertColumn(1, longHeading, LVCFMT_LEFT, 40);
  EXPECT_EQ(list.GetColumnHeading(1), longHeading);
  EXPECT_EQ(list.GetColumnHeading(2), "Name");
  ASSERT_TRUE(list.DeleteColumn(0));
  EXPECT_EQ(list.GetColumnHeading(0), longHeading);
}

// A list of 30 rows, where 9 fit: the keys walk the selection through it as a user does once
// the list has the focus, keep the selected row in view and tell the parent of each new row.
TEST_F(ListViewTest, KeysMoveTheSelectionThroughThirtyRowsAndKeepItInView) {
  Make(LVS_SINGLESEL | LVS_SHOWSELALWAYS, 30);
  Click(RowPoint(0));
  ASSERT_EQ(Selected(), 0);
  const int page = list.GetCountPerPage();
  ASSERT_GT(page, 3);
  ASSERT_LT(page, 30);
  struct Step {
    UINT key;
    int row;
  };
  const Step steps[] = {{VK_DOWN, 1},          {VK_NEXT, 1 + page}, {VK_NEXT, 1 + 2 * page},
                        {VK_END, 29},          {VK_DOWN, 29},       {VK_UP, 28},
                        {VK_PRIOR, 28 - page}, {VK_HOME, 0},        {VK_UP, 0},
                        {VK_NEXT, page},       {VK_PRIOR, 0}};
  for (const Step& step : steps) {
    const size_t told = probe.nowSelected.size();
    const int before = Selected();
    Key(step.key);
    SCOPED_TRACE(step.key);
    EXPECT_EQ(Selected(), step.row);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_TRUE(Shown(step.row)) << "top " << list.GetTopIndex();
    // The parent hears of the new row; a key that moves nothing tells nothing.
    EXPECT_EQ(probe.nowSelected.size(), told + (step.row != before ? 1 : 0));
    if (step.row != before && !probe.nowSelected.empty()) {
      EXPECT_EQ(probe.nowSelected.back(), step.row);
    }
  }
  // Every step down to the end, one row at a time.
  for (int i = 1; i < 30; ++i) {
    Key(VK_DOWN);
    ASSERT_EQ(Selected(), i);
    ASSERT_TRUE(Shown(i)) << i;
  }
}

// The scroll bar shows once the rows do not fit; its arrows move one row, its track a page, its
// thumb follows a drag; none of it picks a row.
TEST_F(ListViewTest, AScrollBarShowsWhenTheRowsDoNotFitAndScrolls) {
  Make(LVS_SINGLESEL, 30);
  const int page = list.GetCountPerPage();
  Make(LVS_SINGLESEL, page);
  const COLORREF rowsEdge = Pixel(BarPoint(100));
  Make(LVS_SINGLESEL, page + 1);
  EXPECT_NE(Pixel(BarPoint(100)), rowsEdge) << "no scroll bar with one row too many";
  Make(LVS_SINGLESEL, 30);
  CRect client;
  list.GetClientRect(&client);
  const int headerH = [&] {
    CRect h;
    list.GetHeaderCtrl()->GetWindowRect(&h);
    return h.Height();
  }();
  probe.atNotice.clear();
  // The arrows: 16 pixels at each end of the bar, below the header.
  Click(BarPoint(headerH + 8));
  EXPECT_EQ(list.GetTopIndex(), 0);
  Click(BarPoint(client.bottom - 8));
  EXPECT_EQ(list.GetTopIndex(), 1);
  Click(BarPoint(client.bottom - 24));  // the track below the thumb
  EXPECT_EQ(list.GetTopIndex(), 1 + page);
  Click(BarPoint(headerH + 24));  // the track above it
  EXPECT_EQ(list.GetTopIndex(), 1);
  EXPECT_TRUE(probe.atNotice.empty());
  EXPECT_EQ(Selected(), -1);
  // The thumb dragged to the bottom shows the last rows, back up the first.
  const int maxTop = 30 - page;
  int thumbY = -1;
  for (int y = headerH + 17; y < client.bottom - 17 && thumbY < 0; ++y)
    if (Pixel(BarPoint(y)) == GetSysColor(COLOR_BTNFACE)) thumbY = y + 2;
  ASSERT_GE(thumbY, 0);
  auto press = [&](CPoint p, bool down) {
    POINT s = p;
    ::ClientToScreen(list.m_hWnd, &s);
    if (down) zorbel::ui::MouseButton(s, VK_LBUTTON, true);
    zorbel::ui::MouseMove(s);
    if (!down) zorbel::ui::MouseButton(s, VK_LBUTTON, false);
    zorbel::headless::RunUntilIdle();
  };
  press(BarPoint(thumbY), true);
  press(BarPoint(client.bottom + 40), true);
  EXPECT_EQ(list.GetTopIndex(), maxTop);
  press(BarPoint(client.bottom + 40), false);
  EXPECT_TRUE(Shown(29));
  press(BarPoint(client.bottom - 20), true);  // the thumb, now at the bottom
  press(BarPoint(-40), true);
  press(BarPoint(-40), false);
  EXPECT_EQ(list.GetTopIndex(), 0);
  EXPECT_TRUE(probe.atNotice.empty());
  // A row clicked beside the bar is picked as before.
  Click(RowPoint(3));
  EXPECT_EQ(Selected(), 3);
}

// ---- IP address ----------------------------------------------------------------------------

class IpTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_TRUE(ip.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 130, 30), &parent, 4730));
  }
  CIPAddressCtrl ip;
};

TEST_F(IpTest, DottedTextFillsTheFieldsAndCountsThem) {
  struct Case {
    const char* text;
    int filled;
    DWORD address;
    const char* back;
  };
  const Case cases[] = {
      {"192.168.1.20", 4, MAKEIPADDRESS(192, 168, 1, 20), "192.168.1.20"},
      {"10.0.0", 3, MAKEIPADDRESS(10, 0, 0, 0), "10.0.0."},
      {"", 0, 0, ""},
      {"300.1.x.4", 3, MAKEIPADDRESS(255, 1, 0, 4), "255.1..4"},
  };
  for (const Case& c : cases) {
    ip.SetWindowText(c.text);
    DWORD a = 1;
    EXPECT_EQ(ip.GetAddress(a), c.filled) << c.text;
    EXPECT_EQ(a, c.address) << c.text;
    EXPECT_EQ(ip.IsBlank(), c.filled == 0) << c.text;
    CString t;
    ip.GetWindowText(t);
    EXPECT_EQ(t, c.back) << c.text;
  }
}

TEST_F(IpTest, TypingFillsFieldByField) {
  ip.SetFocus();
  Type("127.0.0");
  BYTE f[4];
  EXPECT_EQ(ip.GetAddress(f[0], f[1], f[2], f[3]), 3);
  Type(".1");
  DWORD a = 0;
  EXPECT_EQ(ip.GetAddress(a), 4);
  EXPECT_EQ(a, MAKEIPADDRESS(127, 0, 0, 1));
  ip.ClearAddress();
  EXPECT_TRUE(ip.IsBlank());
  Type("1921681");  // three digits move on by themselves
  CString t;
  ip.GetWindowText(t);
  EXPECT_EQ(t, "192.168.1.");
}

TEST_F(IpTest, APastedAddressFillsTheFieldsFromTheCaretsAsTypedOnes) {
  struct Case {
    const char* what;
    const char* clipboard;
    int field;  // the field clicked before the paste
    UINT modifier, vk;
    const char* address;
  };
  // The control holds 10.0.0.7 before each paste.
  const Case cases[] = {
      {"a whole address", "192.168.1.20", 0, VK_CONTROL, 'V', "192.168.1.20"},
      {"Shift+Insert", "192.168.1.20", 0, VK_SHIFT, VK_INSERT, "192.168.1.20"},
      {"what typing refuses left out", "addr: 127.0.0.x2\n", 0, VK_CONTROL, 'V', "127.0.0.2"},
      {"from the second field on", "168.1.20", 1, VK_CONTROL, 'V', "10.168.1.20"},
      {"a field above 255 as typed", "300.1.2.3", 0, VK_CONTROL, 'V', "255.1.2.3"},
      {"no digit changes nothing", "none", 0, VK_CONTROL, 'V', "10.0.0.7"},
  };
  for (const Case& c : cases) {
    ip.SetWindowText("10.0.0.7");
    CRect rc;
    ip.GetClientRect(&rc);
    Click(ip, CPoint(rc.Width() * c.field / 4 + 2, rc.Height() / 2));
    zorbel::ui::SetClipboardText(c.clipboard);
    zorbel::ui::Key(c.modifier, true);
    Key(c.vk);
    zorbel::ui::Key(c.modifier, false);
    Run();
    CString t;
    ip.GetWindowText(t);
    EXPECT_EQ(t, c.address) << c.what;
  }
}

}  // namespace
