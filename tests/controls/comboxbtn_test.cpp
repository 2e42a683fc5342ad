#include "controls/comboxbtn.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "controls/skin.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wndtree.h"
#include "tests/controls/ctlfixture.h"

namespace {

using ctlfixture::Heard;

constexpr UINT kButtonId = 940;
constexpr UINT kNotifyId = 1842;
const char* const kSlopes[] = {"Bypass",           "6dB 1st Order",   "12dB Bessel",      "12dB Butterworth",
                               "12dB Link-Riley",  "18dB Bessel",     "18dB Butterworth", "24dB Bessel",
                               "24dB Butterworth", "24dB Link-Riley", "36dB Bessel",      "36dB Butterworth",
                               "36dB Link-Riley"};

Heard Pick(int index) { return {WM_DROPLIST_SELCHANGE, kNotifyId, index}; }

class ComboTest : public ctlfixture::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    parent.watch = {WM_DROPLIST_SELCHANGE};
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(300, 20, 380, 40), &parent, 950));
  }
  // As a page sets up a slope selector; the template's push button is taken over.
  void Make(CPoint at, int items = 13, bool wide = true) {
    CButton plain;
    ASSERT_TRUE(plain.Create("x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(at, CSize(60, 20)), &parent,
                             kButtonId));
    ASSERT_TRUE(combo.SubclassWindow(plain.Detach()));
    combo.SetBitmaps(195, 196);
    ASSERT_TRUE(combo.CreateDropList(&parent, kNotifyId));
    combo.SetTextColors(0xB4A683, 0xB4A683);
    combo.ResetContent();
    combo.SetWindowText("Bypass");
    for (int i = 0; i < items; ++i) combo.AddString(kSlopes[i]);
    if (wide) combo.SetDropWidth(120);
    combo.SetListFocusOnHover(TRUE);
    Run();
  }
  CDropWnd& Drop() { return *combo.GetDropWnd(); }
  CDropListBox& List() { return *combo.GetDropWnd()->m_pList; }
  CRect ScreenRect(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
  }
  CString Caption() {
    CString s;
    combo.GetWindowText(s);
    return s;
  }
  // The centre of an item of the open list, on the screen.
  CPoint ItemPoint(int index) {
    CRect r;
    List().GetItemRect(index, &r);
    CPoint p = r.CenterPoint();
    ::ClientToScreen(List().m_hWnd, &p);
    return p;
  }
  void ScreenMove(CPoint p) {
    zorbel::ui::MouseMove(p);
    Run();
  }
  void ScreenClick(CPoint p) {
    zorbel::ui::MouseButton(p, VK_LBUTTON, true);
    zorbel::ui::MouseButton(p, VK_LBUTTON, false);
    Run();
  }
  // A tap on the button, with no move after it.
  void Open() {
    Button(combo, CPoint(10, 8), true);
    Button(combo, CPoint(10, 8), false);
  }

  CComboxBtn combo;
  CEdit field;
};

TEST_F(ComboTest, TakesItsFaceSizeAndOwnsAHiddenTopLevelPopUp) {
  Make(CPoint(20, 20));
  EXPECT_EQ(ScreenRect(combo).Size(), CSize(70, 19));
  EXPECT_EQ(combo.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_FALSE(Drop().IsWindowVisible());
  EXPECT_EQ(Drop().GetStyle() & (WS_CHILD | WS_POPUP), static_cast<DWORD>(WS_POPUP));
  EXPECT_EQ(List().GetItemHeight(0), 14);
}

// A paint shows the face of the button's state, also when the state comes back after another:
// the hover face while the pointer is over it, the disabled face while it is disabled. An enabled
// button draws its arrow over the face's right end; a disabled one shows the plain face.
TEST_F(ComboTest, ShowsTheFaceOfItsStateEachTime) {
  Make(CPoint(20, 20));
  combo.SetWindowText("");  // the face alone
  Run();
  constexpr int kArrowRoom = 20;  // at the right end
  const auto shown = [&](int from, int to) {
    CRect top;
    parent.GetWindowRect(&top);
    const CPoint at = Screen(combo, CPoint(0, 0)) - top.TopLeft();
    auto s = zorbel::ui::WindowSurface(parent.m_hWnd);
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 19; ++y)
      for (int x = from; x < to; ++x) out.push_back(s->Pixel(at.x + x, at.y + y) & 0xFFFFFFu);
    return out;
  };
  const auto face = [&] { return shown(0, 70 - kArrowRoom); };
  const auto arrowShown = [&] {
    const std::vector<std::uint32_t> end = shown(70 - kArrowRoom, 70);
    const std::uint32_t arrow = static_cast<std::uint32_t>(GetRValue(zorbel::controls::kArrowColour)) << 16 |
                                GetGValue(zorbel::controls::kArrowColour) << 8 |
                                GetBValue(zorbel::controls::kArrowColour);
    return std::count(end.begin(), end.end(), arrow) > 0;
  };
  // Each face as the button draws it: stretched to the button's size.
  const auto picture = [&](UINT id) {
    CBitmap bmp, stretched;
    bmp.LoadBitmap(id);
    CDC screen, dc;
    screen.CreateCompatibleDC(nullptr);
    dc.CreateCompatibleDC(&screen);
    stretched.CreateCompatibleBitmap(&screen, 70, 19);
    CBitmap* old = dc.SelectObject(&stretched);
    zorbel::controls::DrawStretched(&dc, bmp, CRect(0, 0, 70, 19));
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 70 - kArrowRoom; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        out.push_back(static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c));
      }
    dc.SelectObject(old);
    return out;
  };
  const auto normal = picture(195), hover = picture(196),
             disabled = picture(zorbel::controls::kDisabledFaceId);
  ASSERT_NE(normal, disabled);  // the skin's hover face is its normal face
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(face(), normal);
    EXPECT_TRUE(arrowShown());
    Move(combo, CPoint(10, 8));
    EXPECT_EQ(face(), hover);
    EXPECT_TRUE(arrowShown());
    Move(field, CPoint(5, 5));
    EXPECT_EQ(face(), normal);
    combo.EnableWindow(FALSE);
    Run();
    EXPECT_EQ(face(), disabled);
    EXPECT_FALSE(arrowShown());
    combo.EnableWindow(TRUE);
    Run();
  }
}

TEST_F(ComboTest, OpensUnderItselfAsHighAsItsItemsUpToTheLimit) {
  const struct {
    int items;
    bool wide;
    CSize size;
  } cases[] = {// A list that scrolls shows whole rows: nine of 14 pixels within the limit of 130.
               {13, true, CSize(120, 127)},
               {6, false, CSize(70, 85)},
               {0, true, CSize(120, 127)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    if (combo.GetSafeHwnd()) combo.DestroyWindow();
    Make(CPoint(20, 20), c.items, c.wide);
    Button(combo, CPoint(10, 8), true);
    Button(combo, CPoint(10, 8), false);
    const CRect button = ScreenRect(combo);
    const CRect drop = ScreenRect(Drop());
    EXPECT_TRUE(Drop().IsWindowVisible());
    EXPECT_EQ(drop.TopLeft(), CPoint(button.left, button.bottom - 1));
    EXPECT_EQ(drop.Size(), c.size);
    Drop().ShowWindow(SW_HIDE);
  }
}

TEST_F(ComboTest, NearTheScreensEdgesTheListStaysOnTheWorkArea) {
  CRect work;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // Near the bottom: upwards, its bottom on the button's top edge.
  parent.MoveWindow(100, work.bottom - 60, 400, 60);
  Make(CPoint(20, 20));
  Button(combo, CPoint(10, 8), true);
  const CRect button = ScreenRect(combo);
  CRect drop = ScreenRect(Drop());
  EXPECT_EQ(drop.bottom, button.top);
  EXPECT_EQ(drop.Height(), 126);
  Button(combo, CPoint(10, 8), false);
  Drop().ShowWindow(SW_HIDE);
  // Near the right edge: moved left to fit.
  parent.MoveWindow(work.right - 100, 300, 100, 60);
  Button(combo, CPoint(10, 8), true);
  drop = ScreenRect(Drop());
  EXPECT_EQ(drop.right, work.right);
  EXPECT_EQ(drop.top, ScreenRect(combo).bottom - 1);
  Button(combo, CPoint(10, 8), false);
}

TEST_F(ComboTest, PicksByMouseWithOneNoticeAndTheItemAsCaption) {
  Make(CPoint(20, 20));
  Open();
  ASSERT_TRUE(Drop().IsWindowVisible());
  ScreenMove(ItemPoint(3));
  EXPECT_EQ(List().GetCurSel(), 3);  // hot tracking, no notice
  EXPECT_TRUE(parent.Take().empty());
  ScreenClick(ItemPoint(3));
  EXPECT_EQ(parent.Take(), (std::vector<Heard>{Pick(3)}));
  EXPECT_STREQ(Caption(), "12dB Butterworth");
  EXPECT_FALSE(Drop().IsWindowVisible());
  EXPECT_EQ(List().GetLastSel(), 3);
  EXPECT_EQ(combo.GetCurSel(), 3);
}

TEST_F(ComboTest, PicksByKeysWhileTheMouseIsOverTheList) {
  Make(CPoint(20, 20));
  combo.SetCurSel(4);
  Open();
  ScreenMove(ItemPoint(4));
  Key(VK_DOWN);
  EXPECT_EQ(parent.Take(), (std::vector<Heard>{Pick(5)}));
  EXPECT_STREQ(Caption(), "18dB Bessel");
  EXPECT_FALSE(Drop().IsWindowVisible());
}

TEST_F(ComboTest, AKeyWithTheMouseElsewhereOrAClickElsewhereClosesWithoutAPick) {
  Make(CPoint(20, 20));
  combo.SetCurSel(2);
  List().SetLastSel(2);
  Open();
  Move(combo, CPoint(200, 200));  // the mouse is not over the list
  Key(VK_DOWN);
  EXPECT_FALSE(Drop().IsWindowVisible());
  EXPECT_EQ(List().GetCurSel(), 2);
  EXPECT_TRUE(parent.Take().empty());

  Open();
  ScreenMove(ItemPoint(7));
  CPoint outside = Screen(parent, CPoint(500, 300));
  ScreenClick(outside);
  EXPECT_FALSE(Drop().IsWindowVisible());
  EXPECT_TRUE(parent.Take().empty());
  EXPECT_EQ(combo.GetCurSel(), 7);
  EXPECT_STREQ(Caption(), "12dB Bessel");
}

// A list opened by a tap closes without a pick on whatever the user does next, and once its
// owner can take no pick; a click where its items stood then picks nothing.
TEST_F(ComboTest, AListOpenedByATapClosesWithoutAPickOnAnythingElse) {
  Make(CPoint(20, 20));
  struct Case {
    const char* what;
    std::function<void()> act, undo;
  } cases[] = {
      {"Escape", [&] { Key(VK_ESCAPE); }, [] {}},
      {"a click outside", [&] { ScreenClick(Screen(parent, CPoint(500, 300))); }, [] {}},
      {"a click in a field", [&] { Button(field, CPoint(5, 5), true), Button(field, CPoint(5, 5), false); },
       [] {}},
      {"its page hidden", [&] { combo.ShowWindow(SW_HIDE); }, [&] { combo.ShowWindow(SW_SHOW); }},
      {"its window disabled", [&] { parent.EnableWindow(FALSE); }, [&] { parent.EnableWindow(TRUE); }},
      {"its window minimised", [&] { parent.ShowWindow(SW_MINIMIZE); },
       [&] { parent.ShowWindow(SW_RESTORE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    ASSERT_TRUE(Drop().IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&List()));
    const CPoint item = ItemPoint(7);
    c.act();
    Wait(120);
    EXPECT_FALSE(Drop().IsWindowVisible());
    c.undo();
    Wait(120);
    EXPECT_FALSE(Drop().IsWindowVisible()) << "not back with its owner";
    ScreenClick(item);
    EXPECT_TRUE(parent.Take().empty());
    EXPECT_STREQ(Caption(), "Bypass");
  }
}

TEST_F(ComboTest, TheWheelStepsOneItemPerNotchAndAlwaysReports) {
  const struct {
    int from;
    std::vector<int> deltas;
    int want;
    int notices;
  } cases[] = {
      {5, {-120}, 6, 1}, {5, {120}, 4, 1}, {5, {60}, 5, 0},     {5, {60, 60}, 4, 1},
      {5, {-240}, 6, 1}, {0, {120}, 0, 1}, {12, {-120}, 12, 1},
  };
  Make(CPoint(20, 20));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.deltas[0]);
    combo.SetCurSel(c.from);
    for (int d : c.deltas) Wheel(combo, d);
    EXPECT_EQ(combo.GetCurSel(), c.want);
    EXPECT_STREQ(Caption(), kSlopes[c.want]);
    const std::vector<Heard> heard = parent.Take();
    EXPECT_EQ(static_cast<int>(heard.size()), c.notices);
    if (c.notices) {
      EXPECT_EQ(heard.back(), Pick(c.want));
    }
  }
}

TEST_F(ComboTest, IndexesTheListLacksAreIgnored) {
  Make(CPoint(20, 20));
  combo.SetCurSel(3);
  combo.SetCurSel(13);
  combo.SetCurSel(-1);
  EXPECT_EQ(combo.GetCurSel(), 3);
  EXPECT_STREQ(Caption(), "12dB Butterworth");
  Run();
  EXPECT_TRUE(parent.Take().empty());
  // The wheel on an empty list has nothing to step to.
  combo.ResetContent();
  Wheel(combo, 120);
  Wheel(combo, -120);
  EXPECT_TRUE(parent.Take().empty());
  EXPECT_STREQ(Caption(), "12dB Butterworth");
}

// The pop-up is created hidden: hovering a freshly set-up button leaves a field being edited alone.
TEST_F(ComboTest, HoverHandsTheFocusOnlyToAnOpenList) {
  Make(CPoint(20, 20));
  field.SetFocus();
  Move(combo, CPoint(5, 5));
  Move(combo, CPoint(6, 6));
  EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&field));
  EXPECT_TRUE(combo.IsHover());
  // Open, hovered: the list takes the focus; a click on the button closes it.
  Open();
  EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&List()));
  Button(combo, CPoint(10, 8), true);
  Button(combo, CPoint(10, 8), false);
  EXPECT_FALSE(Drop().IsWindowVisible());
  // The next click opens it again.
  Button(combo, CPoint(10, 8), true);
  Button(combo, CPoint(10, 8), false);
  EXPECT_TRUE(Drop().IsWindowVisible());
}

TEST_F(ComboTest, ShowsTheHandCursor) {
  Make(CPoint(20, 20));
  Move(combo, CPoint(5, 5));
  // The program's own hand (cursor 139), not the arrow.
  EXPECT_NE(::GetCursor(), nullptr);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, MAKEINTRESOURCE(zorbel::controls::kHandCursorId)));
}

TEST(DropListBox, RemembersTheLastPickAndTakesItsFontOnce) {
  zorbel::headless::TestEnvironment env;
  ctlfixture::Parent owner;
  ASSERT_TRUE(owner.Make());
  CDropWnd drop;
  ASSERT_TRUE(drop.Create(&owner, 1));
  CDropListBox& list = *drop.m_pList;
  list.AddString("a");
  list.SetLastSel(1);
  list.ResetContent();
  EXPECT_EQ(list.GetLastSel(), 0);
  list.AddString("a");
  EXPECT_EQ(list.GetCurSel(), -1);
  list.AddString("b");
  EXPECT_EQ(list.GetCurSel(), 0);

  CFont big, small;
  big.CreateFont(20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  small.CreateFont(11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  EXPECT_EQ(list.GetItemHeight(0), 16);
  list.SetFont(&big);
  list.SetFont(&small);
  EXPECT_EQ(list.GetItemHeight(0), 20);
  drop.DestroyWindow();
  owner.DestroyWindow();
}

// ---- What the list passed over leaves behind ---------------------------------------------------

// The list opened over a caption a page set, an item passed over, and the list closed without a
// pick: by a click elsewhere, or by a key while the mouse is elsewhere (which puts the list back
// on the last pick, not on the page's caption). A notch steps one item from the caption shown.
TEST_F(ComboTest, ANotchStepsFromTheCaptionShownWhateverTheListPassedOver) {
  Make(CPoint(20, 20));
  const struct {
    const char* what;
    std::function<void()> close;
    int delta;
    int want;
  } cases[] = {
      {"a click elsewhere, a notch towards the user", [&] { ScreenClick(Screen(parent, CPoint(500, 300))); },
       -120, 4},
      {"a click elsewhere, a notch away", [&] { ScreenClick(Screen(parent, CPoint(500, 300))); }, 120, 2},
      {"a key with the mouse elsewhere", [&] { Move(combo, CPoint(200, 200)), Key(VK_DOWN); }, -120, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    combo.SetCurSel(3);
    Open();
    ScreenMove(ItemPoint(7));
    c.close();
    ASSERT_FALSE(Drop().IsWindowVisible());
    ASSERT_TRUE(parent.Take().empty());
    ASSERT_STREQ(Caption(), kSlopes[3]);
    Wheel(combo, c.delta);
    EXPECT_STREQ(Caption(), kSlopes[c.want]);
    EXPECT_EQ(parent.Take(), (std::vector<Heard>{Pick(c.want)}));
  }
}

// A list the window system gives a height of part rows: the pointer on the part-shown last row
// highlights that row and brings it into view, and the list does not run on to its end.
TEST_F(ComboTest, ThePointerOnAPartShownRowHighlightsThatRow) {
  Make(CPoint(20, 20));
  Open();
  const CRect drop = ScreenRect(Drop());
  const int row = List().GetItemHeight(0);
  Drop().MoveWindow(drop.left, drop.top, drop.Width(), 8 * row + row / 2);
  Run();
  CRect ninth;
  List().GetItemRect(8, &ninth);
  CPoint p(ninth.CenterPoint().x, ninth.top + 2);
  ::ClientToScreen(List().m_hWnd, &p);
  ScreenMove(p);
  EXPECT_EQ(List().GetCurSel(), 8);
  EXPECT_EQ(List().GetTopIndex(), 1);
}

}  // namespace
