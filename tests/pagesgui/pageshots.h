// Pictures of pages as the main window shows them: each page in a 960 x 220 page area, filled from
// the model, saved as page-<name>.png in the test output, with its frame checked.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "platform/ui/dialog.h"
#include "tests/gui/backdrop.h"
#include "tests/gui/xvfb.h"

namespace pageshots {

struct Shot {
  const char* name;
  UINT id;
  std::function<CDialog*(CWnd*)> make;
  std::function<void(CDialog*)> refresh;
  int panelX = 12;                                 // a point of the inner panel at the bottom row
  std::function<void(HWND area)> check = nullptr;  // more checks of the picture
};

// A display for the pictures; a test is skipped where Xvfb is missing.
class PagesOnXvfb : public guitest::OnXvfb {
 protected:
  void TearDown() override {
    SetPagesDocument(nullptr);
    guitest::OnXvfb::TearDown();
  }
};

inline void ShootPages(const guitest::XvfbServer& server, const std::vector<Shot>& shots) {
  for (const Shot& shot : shots) {
    // The main window's page area: the page background, as the main window paints it under a page
    // that leaves its edges to its host.
    guitest::Backdrop area(zorbel::pages::kPageBackground);
    ASSERT_TRUE(
        area.CreateEx(0, nullptr, shot.name, WS_POPUP | WS_VISIBLE, 0, 0, 960, 220, nullptr, nullptr));
    std::unique_ptr<CDialog> page(shot.make(&area));
    ASSERT_TRUE(page->Create(shot.id, &area)) << shot.name;
    page->MoveWindow(0, 0, 960, 220);
    shot.refresh(page.get());
    page->ShowWindow(SW_SHOW);
    area.Invalidate();
    guitest::Pump(500, [] { return false; });

    const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/page-" + shot.name + ".png";
    EXPECT_TRUE(guitest::SaveScreen(server.Display(), area.m_hWnd, out)) << shot.name;
    // The page's frame: background at the edge, the inner panel inside it.
    EXPECT_EQ(guitest::SurfacePixel(area.m_hWnd, 3, 218), zorbel::pages::kPageBackground) << shot.name;
    EXPECT_EQ(guitest::SurfacePixel(area.m_hWnd, shot.panelX, 218), zorbel::pages::kPagePanel) << shot.name;
    if (shot.check) shot.check(area.m_hWnd);
    page->DestroyWindow();
    area.DestroyWindow();
  }
}

}  // namespace pageshots
