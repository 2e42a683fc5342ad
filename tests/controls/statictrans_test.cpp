#include "controls/statictrans.h"

#include <string>

#include "platform/gfx/dc.h"
#include "platform/ui/windefs.h"
#include "tests/controls/ctlfixture.h"
#include "tests/gui/backdrop.h"

namespace {

constexpr COLORREF kPageColour = RGB(35, 61, 78);
constexpr COLORREF kValueText = RGB(131, 166, 180);

class StaticTransTest : public ctlfixture::Fixture {
 protected:
  void SetUp() override {
    ctlfixture::Fixture::SetUp();
    ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100, parent.m_hWnd, nullptr));
    ASSERT_TRUE(label.Create("-100ms", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(20, 20, 90, 37), &page, 1224));
    label.SetTextColor(kValueText);
    Run();
  }
  // The label's pixels as shown now.
  std::string Shown() {
    CClientDC dc(&label);
    std::string pixels;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 70; ++x) pixels += std::to_string(dc.GetPixel(x, y)) + ",";
    return pixels;
  }

  guitest::Backdrop page{kPageColour};  // a page paints its own background, as every page does
  CStaticTrans label;
};

// A value label of a page takes a shorter text: nothing of the old text stays, not even at the
// label's edges, where the parent's repaint for a colour change does not reach.
TEST_F(StaticTransTest, ANewTextLeavesNoTraceOfTheOldOne) {
  label.SetWindowText("0ms");
  label.SetTextColor(kValueText);
  Run();
  const std::string shown = Shown();
  page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(shown, Shown());
}

}  // namespace
