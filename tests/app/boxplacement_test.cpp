// Where the program's own modal boxes open: centred over the main window, wherever it stands, as
// the message boxes do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/aboutdlg.h"
#include "app/okcanceldlg.h"
#include "app/zorbel.h"
#include "tests/app/barsfixture.h"

namespace {

class BoxPlacement : public apptest::Bars {
 protected:
  void SetUp() override {
    Bars::SetUp();
    CZorbelApp::LoadTexts(FALSE);
  }
};

TEST_F(BoxPlacement, QuestionsAndTheAboutBoxOpenCentredOverTheMainWindow) {
  main.MoveWindow(300, 200, 1200, 607);
  CRect owner;
  main.GetWindowRect(&owner);
  struct Case {
    const char* what;
    std::function<void()> open;
  } cases[] = {
      // The tool strip's EQ reset on the music page, as the user presses it.
      {"EQ reset question",
       [&] {
         bar.SelectPage(0);
         Run();
         Click(strip.m_btnEqReset);
       }},
      // What the main window's system menu runs.
      {"about box",
       [] {
         CAboutDlg about;
         about.DoModal();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRect shown;
    main.handler = [&](UINT m, WPARAM w, LPARAM, LRESULT*) {
      if (m != WM_TIMER || w != 77) return false;
      main.KillTimer(77);
      CWnd* focus = CWnd::GetFocus();  // in the box, which opens with the focus
      CWnd* box = focus ? focus->GetTopLevelParent() : nullptr;
      if (!box || box == &main) return true;
      box->GetWindowRect(&shown);
      box->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return true;
    };
    main.SetTimer(77, 20);
    c.open();
    main.KillTimer(77);
    ASSERT_FALSE(shown.IsRectEmpty()) << "no box came up";
    EXPECT_LE(std::abs(shown.CenterPoint().x - owner.CenterPoint().x), 1)
        << shown.left << "," << shown.top << " over " << owner.left << "," << owner.top;
    EXPECT_LE(std::abs(shown.CenterPoint().y - owner.CenterPoint().y), 1)
        << shown.left << "," << shown.top << " over " << owner.left << "," << owner.top;
  }
}

}  // namespace
