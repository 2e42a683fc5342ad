// Shared by the window-tree tests: a window that records what it handles, in one log for all.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

namespace uitest {

// Each entry is one message as a Probe received it: the window that handled it and its parameters,
// unchanged.
struct Entry {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A function-local static, so every Probe in the test binary appends to this one vector in the
// order their WindowProc ran; it outlives each test, which is why Fixture::SetUp clears it.
inline std::vector<Entry>& Log() {
  static std::vector<Entry> log;
  return log;
}

// The log entry is pushed before the handler runs, so a handler that counts its own messages
// already sees the current one.
class Probe : public CWnd {
 public:
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> handler;

  // `parent` must not be null, since its handle is read. WS_CHILD is always added, and `id`
  // travels in the HMENU argument as a child's control id.
  BOOL MakeChild(CWnd* parent, const CRect& r, UINT id = 0, LPCTSTR cls = nullptr, DWORD style = WS_VISIBLE) {
    return CreateEx(0, cls, "", style | WS_CHILD, r.left, r.top, r.Width(), r.Height(), parent->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
  }
  BOOL MakeTop(const CRect& r, CWnd* owner = nullptr, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex = 0) {
    return CreateEx(ex, nullptr, "", style, r.left, r.top, r.Width(), r.Height(),
                    owner ? owner->m_hWnd : nullptr, nullptr);
  }
  // Matches by the current m_hWnd, so entries logged under an earlier handle of this object are
  // not counted.
  int Count(UINT message) const {
    int n = 0;
    for (const Entry& e : Log())
      if (e.hwnd == m_hWnd && e.message == message) ++n;
    return n;
  }
  // The result points into Log(), so it is valid only until the log grows or is cleared. Searching
  // from the back gives the newest match.
  const Entry* Last(UINT message) const {
    for (auto it = Log().rbegin(); it != Log().rend(); ++it)
      if (it->hwnd == m_hWnd && it->message == message) return &*it;
    return nullptr;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    Log().push_back(Entry{m_hWnd, message, wParam, lParam});
    LRESULT r = 0;
    if (handler && handler(message, wParam, lParam, &r)) return r;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Index of the first entry of (hwnd, message) in the log; -1 when absent.
inline int IndexOf(HWND hwnd, UINT message) {
  for (size_t i = 0; i < Log().size(); ++i)
    if (Log()[i].hwnd == hwnd && Log()[i].message == message) return static_cast<int>(i);
  return -1;
}

// TearDown releases the capture, clears the focus and lifts the mouse buttons and modifier keys,
// so pressed state does not carry into the next test.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  void TearDown() override {
    ReleaseCapture();
    SetFocus(nullptr);
    for (UINT vk : {VK_LBUTTON, VK_RBUTTON, VK_SHIFT, VK_CONTROL, VK_MENU}) zorbel::ui::Key(vk, false);
  }
  // The tests read a result of 0 as nothing left to handle.
  int Run() { return zorbel::headless::RunUntilIdle(); }
  zorbel::headless::TestEnvironment env;
};

}  // namespace uitest
