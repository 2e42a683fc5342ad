// Report list view and IP address control.
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/listctrl.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using ctltest::Fixture;

// Records, at each notice, which rows were selected then.
class SelectionProbe : public ctltest::Parent {
 public:
  CListCtrl* list = nullptr;
  std::vector<std::pair<UINT, std::vector<int>>> atNotice;
  std::vector<int> items;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && list) {
      const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      std::vector<int> sel;
      for (POSITION p = list->GetFirstSelectedItemPosition(); p;) sel.push_back(list->GetNextSelectedItem(p));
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
  void Make(DWORD extra) {
    if (list.m_hWnd) list.DestroyWindow();
    ASSERT_TRUE(
        list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | extra, CRect(10, 10, 250, 200), &probe, 5016));
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "No.", LVCFMT_CENTER, 50);
    list.InsertColumn(1, "Name", LVCFMT_CENTER, 179);
    for (int i = 0; i < 5; ++i) {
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
  POSITION p = list.GetFirstSelectedItemPosition();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(list.GetNextSelectedItem(p), 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(list.GetNextSelectedItem(p), 3);
  EXPECT_EQ(p, nullptr);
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
  EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
}

TEST_F(ListViewTest, LongTextsAndItemDataComeBackWhole) {
  const CString longText(std::string(1000, 'x') + "end");
  ASSERT_TRUE(list.SetItemText(2, 1, longText));
  EXPECT_EQ(list.GetItemText(2, 1), longText);
  EXPECT_TRUE(list.SetItemData(4, 77));
  EXPECT_EQ(list.GetItemData(4), 77u);
  EXPECT_FALSE(list.SetItemData(5, 1));
  EXPECT_EQ(list.GetItemData(5), 0u);
  // Rows and the item data stay together when a row before them goes.
  ASSERT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemData(3), 77u);
  EXPECT_EQ(list.GetItemText(1, 1), longText);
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

}  // namespace
