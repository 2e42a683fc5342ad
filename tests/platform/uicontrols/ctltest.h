// Shared by the control tests: a top-level dialog-like parent that records the notifications
// its controls send, on the headless back end with a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

namespace ctltest {

// Has the control draw itself into a scratch bitmap, as it does when it paints.
inline void Print(CWnd& w) {
  // A memory DC compatible with the screen, since no window DC is passed.
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  // A 32-bit bitmap larger than the controls these tests print, so the drawing is not cut off.
  bmp.CreateBitmap(300, 300, 1, 32, nullptr);
  // The old bitmap is put back below, so bmp is no longer selected in the DC when both are
  // destroyed at the end of the function.
  CBitmap* old = mem.SelectObject(&bmp);
  // The memory DC's handle travels in WPARAM.
  w.SendMessage(0x0318 /* WM_PRINTCLIENT */, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0x4);
  mem.SelectObject(old);
}

// One notification as the parent saw it, kept in arrival order in Parent::notices.
struct Notice {
  UINT message;  // WM_COMMAND or WM_NOTIFY
  UINT id;
  UINT code;
};

class Parent : public CWnd {
 public:
  std::vector<Notice> notices;
  // Grows with every message, including ones no test asks about, so tests clear it just before the
  // action they check.
  std::vector<UINT> seen;  // every message number the parent handled

  // A WS_POPUP window with no parent, so it is top-level; by default at (100, 100) and 400 x 300.
  BOOL Make(const CRect& r = CRect(100, 100, 500, 400)) {
    return CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(), nullptr,
                    nullptr);
  }
  // Matches id and code over both WM_COMMAND and WM_NOTIFY notices.
  int Count(UINT id, UINT code) const {
    int n = 0;
    for (const Notice& x : notices)
      if (x.id == id && x.code == code) ++n;
    return n;
  }
  // Keeps arrival order, so a test can check the order of codes, such as EN_UPDATE before
  // EN_CHANGE.
  std::vector<UINT> Codes(UINT id) const {
    std::vector<UINT> out;
    for (const Notice& x : notices)
      if (x.id == id) out.push_back(x.code);
    return out;
  }

 protected:
  // The message is recorded before CWnd::WindowProc runs, so it is logged even if its handling
  // destroys the control that sent it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(message);
    // WM_COMMAND carries the control id in the low word of wParam and the code in the high word.
    if (message == WM_COMMAND) notices.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam)});
    // A WM_NOTIFY with a null lParam is only counted in seen, never read as an NMHDR.
    if (message == WM_NOTIFY && lParam) {
      const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
      notices.push_back({WM_NOTIFY, static_cast<UINT>(h->idFrom), h->code});
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class Fixture : public ::testing::Test {
 protected:
  // Every test gets a fresh parent made before its body runs.
  void SetUp() override { ASSERT_TRUE(parent.Make()); }
  // Capture, focus and the held mouse buttons and modifier keys are all let go, so a test that
  // stopped with Shift or a button down cannot leak into the next; Run handles those events before
  // the parent is destroyed.
  void TearDown() override {
    ReleaseCapture();
    ::SetFocus(nullptr);
    for (UINT vk : {VK_LBUTTON, VK_RBUTTON, VK_SHIFT, VK_CONTROL}) zorbel::ui::Key(vk, false);
    Run();
    parent.DestroyWindow();
  }
  int Run() { return zorbel::headless::RunUntilIdle(); }
  // Each input helper runs the queue to idle afterwards, so the test sees the results at once.
  void Click(CWnd& w, CPoint p, UINT button = VK_LBUTTON) {
    zorbel::ui::Click(w.m_hWnd, p, button);
    Run();
  }
  void Press(CWnd& w, CPoint p, bool down) {
    // Press and Wheel take a point in w's client coordinates and turn it into screen coordinates
    // for the raw mouse input.
    POINT s = p;
    ::ClientToScreen(w.m_hWnd, &s);
    zorbel::ui::MouseButton(s, VK_LBUTTON, down);
    Run();
  }
  void Wheel(CWnd& w, CPoint p, int delta) {
    POINT s = p;
    ::ClientToScreen(w.m_hWnd, &s);
    zorbel::ui::MouseWheel(s, delta);
    Run();
  }
  // A full press and release, so no key is left down.
  void Key(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    Run();
  }
  void Type(const char* text) {
    // Going through unsigned char keeps bytes from 0x80 up from turning into negative values when
    // widened to UINT.
    for (const char* p = text; *p; ++p) zorbel::ui::Char(static_cast<unsigned char>(*p));
    Run();
  }

  // Declared before parent, so it is made first and destroyed after parent.
  zorbel::headless::TestEnvironment env;
  Parent parent;
};

}  // namespace ctltest
