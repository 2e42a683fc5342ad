#include "controls/sxgroupbox.h"

#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "tests/controls/ctlfixture.h"

namespace {

constexpr COLORREF kPageColour = RGB(35, 61, 78);
constexpr COLORREF kFrame = 0x93886D;

class GroupBoxTest : public ctlfixture::Fixture {
 protected:
  // As the user EQ limits page sets up its group box (a template group box taken over).
  void Make(const char* caption) {
    CButton plain;
    ASSERT_TRUE(
        plain.Create(caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 310, 110), &parent, 4447));
    ASSERT_TRUE(box.SubclassWindow(plain.Detach()));
    box.SetTextColor(kFrame);
    box.SetBorderColor(kFrame);
    box.SetText(caption);
    Repaint();
  }
  void Repaint() {
    CClientDC pdc(&parent);
    pdc.FillSolidRect(0, 0, 600, 400, kPageColour);
    box.Invalidate(TRUE);
    box.UpdateWindow();
    Run();
  }
  COLORREF At(int x, int y) {
    CClientDC dc(&box);
    return dc.GetPixel(x, y);
  }
  // The top line's row: the DC's own font decides it.
  int TopLine() {
    CClientDC dc(&box);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    return tm.tmHeight / 2 - 1;
  }
  CSXGroupBox box;
};

TEST_F(GroupBoxTest, DrawsAllFourSidesWithTheCaptionInTheTopLinesGap) {
  Make("用户均衡限制");
  EXPECT_EQ(box.GetFrameRect(), CRect(0, 0, 300, 100));
  const int y = TopLine();
  for (int row : {y, y + 10, 99}) EXPECT_EQ(At(0, row), kFrame) << row;
  for (int x : {1, 8, 250, 299}) EXPECT_EQ(At(x, y), kFrame) << x;
  // The caption's gap starts after the margin; the right and bottom sides close the frame on the
  // control's last column and row.
  EXPECT_NE(At(9, y), kFrame);
  for (int row : {y, 50, 99}) EXPECT_EQ(At(299, row), kFrame) << row;
  for (int x : {0, 150, 299}) EXPECT_EQ(At(x, 99), kFrame) << x;
  EXPECT_NE(At(298, 50), kFrame);
  EXPECT_NE(At(150, 98), kFrame);
}

TEST_F(GroupBoxTest, AnEmptyCaptionLeavesTheTopLineUnbroken) {
  Make("");
  const int y = TopLine();
  for (int x = 0; x < 300; x += 7) EXPECT_EQ(At(x, y), kFrame) << x;
}

TEST_F(GroupBoxTest, DisabledOrResetItUsesTheSystemColours) {
  Make("x");
  const int y = TopLine();
  box.SetBorderColor(0);
  Repaint();
  EXPECT_EQ(At(0, y + 5), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  box.SetBorderColor(kFrame);
  box.EnableWindow(FALSE);
  Repaint();
  EXPECT_EQ(At(0, y + 5), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// The parent reflects the request to the box, which answers no brush and repaints nothing.
TEST_F(GroupBoxTest, ItsColourRequestLeavesTheParentAlone) {
  Make("x");
  Run();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                               reinterpret_cast<LPARAM>(box.m_hWnd)),
            0);
  CRect update;
  EXPECT_FALSE(::GetUpdateRect(parent.m_hWnd, &update, FALSE));
}

}  // namespace
