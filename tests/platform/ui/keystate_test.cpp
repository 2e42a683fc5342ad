// GetKeyState answers for the message being handled; GetAsyncKeyState for now.
#include <gtest/gtest.h>

#include "tests/platform/ui/uitest.h"

namespace {

using uitest::Probe;

class KeyState : public uitest::Fixture {};

TEST_F(KeyState, AHandlerSeesTheKeysOfItsMessageNotOfNow) {
  Probe main;
  ASSERT_TRUE(main.MakeTop(CRect(300, 200, 700, 500)));
  main.SetFocus();
  struct Seen {
    WPARAM key;
    bool ctrl, shift, ctrlNow;
  };
  std::vector<Seen> seen;
  main.handler = [&](UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN)
      seen.push_back(
          {w, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, GetAsyncKeyState(VK_CONTROL) < 0});
    return false;
  };
  // Ctrl+C, then Ctrl is let go and Shift+D typed, all before the thread looks at its queue.
  zorbel::ui::Key(VK_CONTROL, true);
  zorbel::ui::Key('C', true);
  zorbel::ui::Key('C', false);
  zorbel::ui::Key(VK_CONTROL, false);
  zorbel::ui::Key(VK_SHIFT, true);
  zorbel::ui::Key('D', true);
  EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, false);  // nothing retrieved yet
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  Run();
  std::vector<Seen> keys;
  for (const Seen& s : seen)
    if (s.key == 'C' || s.key == 'D') keys.push_back(s);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys[0].ctrl);
  EXPECT_FALSE(keys[0].shift);
  EXPECT_FALSE(keys[0].ctrlNow);  // released before the key-down was dispatched
  EXPECT_FALSE(keys[1].ctrl);
  EXPECT_TRUE(keys[1].shift);
  // After the queue is empty the thread's state is that of the last message.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  zorbel::ui::Key('D', false);
  zorbel::ui::Key(VK_SHIFT, false);
  Run();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(KeyState, MouseMessagesCarryTheButtonsAndTheToggleBitCounts) {
  Probe main;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 200, 100)));
  main.SetFocus();
  bool leftDuringDown = false;
  main.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN) leftDuringDown = GetKeyState(VK_LBUTTON) < 0;
    return false;
  };
  zorbel::ui::Click(main.m_hWnd, CPoint(10, 10), VK_LBUTTON);
  Run();
  EXPECT_TRUE(leftDuringDown);
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  const SHORT before = GetKeyState(VK_CAPITAL) & 1;
  zorbel::ui::Key(VK_CAPITAL, true);
  zorbel::ui::Key(VK_CAPITAL, false);
  Run();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before ^ 1);
}

}  // namespace
