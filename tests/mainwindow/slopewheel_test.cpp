// A slope selector's wheel against the box: after its list was opened, passed over and closed
// without a pick, a notch steps one item from the caption the selector shows, and that item is
// what the box gets.
#include <gtest/gtest.h>

#include <vector>

#include "controls/comboxbtn.h"
#include "model/viewstate.h"
#include "platform/ui/input.h"
#include "resources/inputpages.h"
#include "tests/mainwindow/linkedwindow.h"

namespace apptest {
namespace {

using boxsim::RequestKind;
using zorbel::resources::kMusicIds;

constexpr int kHighPassType = 4;  // module 0's word of the music high-pass slope
const char* const kSlopes[] = {"Bypass",           "6dB 1st Order",   "12dB Bessel",      "12dB Butterworth",
                               "12dB Link-Riley",  "18dB Bessel",     "18dB Butterworth", "24dB Bessel",
                               "24dB Butterworth", "24dB Link-Riley", "36dB Bessel",      "36dB Butterworth",
                               "36dB Link-Riley"};
constexpr int k24dBBessel = 7;

class SlopeWheel : public LinkedWindowTest {
 protected:
  CWnd& MusicPage() { return dlg->Page(kPageMusic); }
  CComboxBtn& Selector() {
    return *dynamic_cast<CComboxBtn*>(MusicPage().GetDlgItem(static_cast<int>(kMusicIds.crossover.hpCombo)));
  }
  CString Caption() {
    CString s;
    Selector().GetWindowText(s);
    return s;
  }
  CPoint SelectorCentre() {
    CRect r;
    Selector().GetWindowRect(&r);
    return r.CenterPoint();
  }
  // A point of the music page's own panel that no control covers, on the screen.
  CPoint BlankPanel() {
    CRect page;
    MusicPage().GetClientRect(&page);
    for (int y = page.bottom - 5; y > page.top; y -= 7)
      for (int x = page.right - 5; x > page.left; x -= 7) {
        CPoint p(x, y);
        MusicPage().ClientToScreen(&p);
        if (CWnd::WindowFromPoint(p) == &MusicPage()) return p;
      }
    ADD_FAILURE() << "no blank spot on the music page";
    return CPoint();
  }
  void ClickAt(CPoint screen) {
    zorbel::ui::MouseMove(screen);
    zorbel::headless::RunUntilIdle();
    zorbel::ui::MouseButton(screen, VK_LBUTTON, true);
    zorbel::headless::RunUntilIdle();
    zorbel::ui::MouseButton(screen, VK_LBUTTON, false);
    zorbel::headless::RunUntilIdle();
  }
  // The values of module 0's high-pass slope the box takes over the next ticks.
  std::vector<int> SlopesSent() {
    const size_t from = Count(RequestKind::kParamWrite);
    Ticks(60);
    std::vector<int> out;
    const auto writes = box.LogOf(RequestKind::kParamWrite);
    for (size_t i = from; i < writes.size(); ++i)
      if (writes[i].bytes[4] == 0 && writes[i].bytes[5] == kHighPassType) out.push_back(writes[i].bytes[6]);
    return out;
  }
};

// The list opened with a click, "24dB Bessel" passed over, the list closed by a click on the
// page's blank panel, then one notch over the selector, towards the user and away.
TEST_F(SlopeWheel, ANotchAfterAListWasPassedOverStepsFromTheCaptionShown) {
  box.SetWord(0, kHighPassType, 3);
  LinkAndReadBack(Via::kUsb);
  ASSERT_EQ(g_CurPage, kPageMusic);
  ASSERT_STREQ(Caption(), kSlopes[3]);
  const struct {
    int delta;
    int want;
  } notches[] = {{-120, 4}, {120, 3}};
  for (const auto& n : notches) {
    SCOPED_TRACE(n.delta);
    ClickAt(SelectorCentre());
    CDropListBox& list = *Selector().GetDropWnd()->m_pList;
    ASSERT_TRUE(list.IsWindowVisible());
    CRect item;
    list.GetItemRect(k24dBBessel, &item);
    CPoint over = item.CenterPoint();
    list.ClientToScreen(&over);
    zorbel::ui::MouseMove(over);
    zorbel::headless::RunUntilIdle();
    ClickAt(BlankPanel());
    ASSERT_FALSE(list.IsWindowVisible());
    EXPECT_EQ(SlopesSent(), std::vector<int>{}) << "closing picks nothing";

    zorbel::ui::MouseMove(SelectorCentre());
    zorbel::headless::RunUntilIdle();
    zorbel::ui::MouseWheel(SelectorCentre(), n.delta);
    zorbel::headless::RunUntilIdle();
    EXPECT_STREQ(Caption(), kSlopes[n.want]);
    EXPECT_EQ(SlopesSent(), std::vector<int>{n.want});
  }
}

}  // namespace
}  // namespace apptest
