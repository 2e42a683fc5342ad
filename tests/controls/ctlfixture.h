// A parent window on the headless back end that records what the skinned controls tell it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

namespace ctlfixture {

// One recorded message; the defaulted == lets tests compare whole recorded vectors.
struct Heard {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Heard&) const = default;
};

class Parent : public CWnd {
 public:
  std::vector<Heard> heard;
  // Only messages listed here are recorded; with an empty list nothing is.
  std::vector<UINT> watch;  // messages to record

  // A top-level popup with no owner, 600 x 400, at screen position 100, 100 by default.
  BOOL Make(const CRect& r = CRect(100, 100, 700, 500)) {
    return CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(), nullptr,
                    nullptr);
  }
  // Hands over the record and leaves `heard` empty, so a later check sees only newer messages.
  std::vector<Heard> Take() {
    std::vector<Heard> out;
    out.swap(heard);
    return out;
  }

 protected:
  // Records before forwarding, so `heard` keeps arrival order even for messages the base class
  // handles.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    for (UINT m : watch)
      if (m == message) heard.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(parent.Make()); }
  void TearDown() override {
    // Capture, focus and a held left button are cleared first so none of them carries over to the
    // next test; each Run delivers what these steps queue.
    ReleaseCapture();
    ::SetFocus(nullptr);
    zorbel::ui::Key(VK_LBUTTON, false);
    Run();
    parent.DestroyWindow();
    Run();
  }
  int Run() { return zorbel::headless::RunUntilIdle(); }
  // The milliseconds are widened before multiplying to microseconds, so large waits do not
  // overflow int.
  void Wait(int ms) { env.RunFor(static_cast<std::uint64_t>(ms) * 1000); }
  // The input functions take screen coordinates, so client points are converted against the target
  // window.
  static CPoint Screen(CWnd& w, CPoint client) {
    ::ClientToScreen(w.m_hWnd, &client);
    return client;
  }
  void Move(CWnd& w, CPoint client) {
    zorbel::ui::MouseMove(Screen(w, client));
    Run();
  }
  void Button(CWnd& w, CPoint client, bool down) {
    zorbel::ui::MouseButton(Screen(w, client), VK_LBUTTON, down);
    Run();
  }
  void Wheel(CWnd& w, int delta) {
    // The wheel is sent at client point (2, 2) of the target window.
    zorbel::ui::MouseWheel(Screen(w, CPoint(2, 2)), delta);
    Run();
  }
  void Key(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    Run();
  }
  void Type(const char* text) {
    // The cast keeps bytes above 127 from becoming negative character codes.
    for (const char* p = text; *p; ++p) zorbel::ui::Char(static_cast<unsigned char>(*p));
    Run();
  }

  // Declared before `parent`, so the environment is built first and destroyed last.
  zorbel::headless::TestEnvironment env;
  Parent parent;
};

}  // namespace ctlfixture
