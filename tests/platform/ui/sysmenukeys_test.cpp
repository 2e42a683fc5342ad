// The system menu opened with Alt+Space takes the keys a desktop menu takes: it opens with its
// first item highlighted, the arrows move the highlight (over the separator, round the ends), an
// item's underlined letter picks it, Return picks the highlighted item and Escape closes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/wndtree.h"
#include "tests/platform/ui/uitest.h"

namespace {

constexpr UINT_PTR kAbout = 16;
constexpr UINT_PTR kNothing = 0;

struct KeyCase {
  const char* what;
  std::vector<UINT> keys;  // pressed and released in turn, after Alt+Space
  UINT_PTR command;        // what the menu posts, kNothing for none
};

class SystemMenuKeys : public uitest::Fixture {
 protected:
  void Press(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    Run();
  }
  void AltSpace() {
    zorbel::ui::Key(VK_MENU, true);
    Press(VK_SPACE);
    zorbel::ui::Key(VK_MENU, false);
    Run();
  }
};

TEST_F(SystemMenuKeys, TheKeysMoveTheHighlightAndPick) {
  const std::vector<KeyCase> cases = {
      {"Return", {VK_RETURN}, SC_MINIMIZE},
      {"Down, Return", {VK_DOWN, VK_RETURN}, SC_CLOSE},
      {"Down twice over the separator, Return", {VK_DOWN, VK_DOWN, VK_RETURN}, kAbout},
      {"Down round the end, Return", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, SC_MINIMIZE},
      {"Up round the start, Return", {VK_UP, VK_RETURN}, kAbout},
      {"C", {'C'}, SC_CLOSE},
      {"N", {'N'}, SC_MINIMIZE},
      {"A", {'A'}, kAbout},
      {"a letter no item underlines, Return", {'X', VK_RETURN}, SC_MINIMIZE},
      {"Escape", {VK_ESCAPE}, kNothing},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    uitest::Log().clear();
    uitest::Probe main;
    ASSERT_TRUE(main.MakeTop(CRect(0, 0, 1200, 607), nullptr, WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    CMenu* menu = main.GetSystemMenu(FALSE);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kAbout, "关于 Zorbel(&A)...");
    main.handler = [](UINT message, WPARAM, LPARAM, LRESULT*) { return message == WM_SYSCOMMAND; };
    zorbel::ui::Click(main.m_hWnd, CPoint(600, 300));  // the user's window takes the keyboard
    Run();

    AltSpace();
    const HWND popup = ::GetFocus();
    ASSERT_TRUE(popup != nullptr && popup != main.m_hWnd) << "Alt+Space opened no menu";
    for (UINT key : c.keys) Press(key);
    EXPECT_FALSE(::IsWindow(popup)) << "the menu stayed open";
    const uitest::Entry* command = main.Last(WM_SYSCOMMAND);
    EXPECT_EQ(command ? command->wParam & 0xFFF0 : kNothing, c.command);
    EXPECT_LE(main.Count(WM_SYSCOMMAND), 1);
    main.GetSystemMenu(TRUE);
    main.DestroyWindow();
  }
}

}  // namespace
