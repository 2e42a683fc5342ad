/*
 * Tests an owner-drawn bitmap button placed on a fixture parent that records WM_COMMAND. The tests
 * check which of its six faces it shows in each check, hover and press state, that it resizes to
 * its face size, that it draws nothing on a hidden page, that caption changes repaint by
 * themselves, and which cursor it shows.
 */
#include "controls/xpbutton.h"

#include <functional>
#include <vector>

#include "controls/skin.h"
#include "platform/gfx/dc.h"
#include "platform/ui/windefs.h"
#include "tests/controls/ctlfixture.h"

namespace {

using ctlfixture::Heard;
constexpr UINT kId = 910;

class XPButtonTest : public ctlfixture::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    parent.watch = {WM_COMMAND};
    // The page bar's page button: template 37 x 16 dialog units, faces 167 / 166 (65 x 30).
    ASSERT_TRUE(
        button.Create("Music", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 50, 30), &parent, kId));
    // The faces are passed in this order: unchecked normal, hover and pressed, then checked
    // normal, hover and pressed; the first test shows which number each state picks.
    button.SetBitmaps(1, 2, 3, 4, 5, 6);
  }
  CXPButton button;
};

TEST_F(XPButtonTest, ShowsTheFaceOfItsCheckHoverAndPressState) {
  // Never given a check: the checked set.
  EXPECT_EQ(button.CurrentFace(), 4u);
  Move(button, CPoint(5, 5));
  EXPECT_TRUE(button.IsHover());
  EXPECT_EQ(button.CurrentFace(), 5u);
  Button(button, CPoint(5, 5), true);
  EXPECT_EQ(button.CurrentFace(), 6u);
  button.SetCheck(0);
  EXPECT_EQ(button.CurrentFace(), 3u);
  Button(button, CPoint(5, 5), false);
  // Releasing over the button sends one BN_CLICKED but leaves the check at 0, so the face becomes
  // unchecked hover.
  EXPECT_EQ(button.CurrentFace(), 2u);
  EXPECT_EQ(parent.Take(), (std::vector<Heard>{{WM_COMMAND, MAKEWPARAM(kId, BN_CLICKED),
                                                reinterpret_cast<LPARAM>(button.m_hWnd)}}));
  zorbel::ui::MouseLeftDisplay();
  Run();
  EXPECT_FALSE(button.IsHover());
  EXPECT_EQ(button.CurrentFace(), 1u);
}

TEST_F(XPButtonTest, TakesItsFacesSizeAtTheFirstPaint) {
  // Faces 167 and 166 are 65 × 30, so the window grows from the 40 × 20 it was created with.
  button.SetBitmaps(167, 167, 167, 166, 166, 166);
  button.SetCheck(1);
  Run();
  CRect rc;
  button.GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(65, 30));
}

TEST_F(XPButtonTest, AButtonOnAHiddenPageDrawsNothing) {
  CWnd page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_CHILD, 100, 100, 200, 100, parent.m_hWnd, nullptr));
  CXPButton hidden;
  ASSERT_TRUE(hidden.Create("x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 50, 30), &page, 911));
  hidden.SetBitmaps(167, 167, 167, 166, 166, 166);
  CClientDC dc(&parent);
  // Parent pixel (115, 115) is the page origin 100, plus the button's offset of 10, plus 5;
  // SetCheck on a button inside an unshown page must leave this fill in place.
  dc.FillSolidRect(100, 100, 200, 100, RGB(1, 2, 3));
  hidden.SetCheck(1);
  hidden.SetCheck(0);
  EXPECT_EQ(dc.GetPixel(115, 115), RGB(1, 2, 3));
  page.DestroyWindow();
}

// What the parent shows inside `rc` (parent client coordinates).
std::vector<COLORREF> Picture(CWnd& parent, const CRect& rc) {
  // Reads the parent's client DC, so it sees whatever the button last put on the screen.
  CClientDC dc(&parent);
  std::vector<COLORREF> out;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) out.push_back(dc.GetPixel(x, y));
  return out;
}

TEST_F(XPButtonTest, ACaptionColourOrFontChangeShowsWithoutAnotherPaintRequest) {
  // The recording page marks the chosen band by its number's colour alone.
  button.SetWindowText("8888");
  button.SetBitmaps(242, 242, 242, 243, 243, 243);
  button.SetTextColor(RGB(109, 136, 147));
  button.SetCheck(0);
  Run();
  CRect rc;
  button.GetWindowRect(&rc);
  parent.ScreenToClient(&rc);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"colour", [&] { button.SetTextColor(RGB(6, 255, 255)); }},
      {"small font", [&] { button.SetSmallFont(TRUE); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const std::vector<COLORREF> before = Picture(parent, rc);
    // There is no Invalidate here: the change itself must repaint, and the forced paint that
    // follows must give the same pixels.
    c.change();
    Run();
    const std::vector<COLORREF> shown = Picture(parent, rc);
    EXPECT_NE(shown, before);
    button.Invalidate();
    Run();
    EXPECT_EQ(shown, Picture(parent, rc)) << "what a fresh paint shows";
  }
}

TEST_F(XPButtonTest, ShowsTheHandCursor) {
  // Moving the pointer over the button is enough to set the cursor.
  Move(button, CPoint(5, 5));
  // The program's own hand (cursor 139), not the arrow.
  EXPECT_NE(::GetCursor(), nullptr);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, MAKEINTRESOURCE(zorbel::controls::kHandCursorId)));
}

}  // namespace
