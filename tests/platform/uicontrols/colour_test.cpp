// Which colour request each control makes of its parent when it paints.
#include <functional>
#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/controls/static.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using ctltest::Fixture;

// Each case builds a fresh control through its factory, so the plain and disabled edit cases
// differ only in the EnableWindow call in the loop.
TEST_F(Fixture, EachControlAsksItsParentForItsKindOfColours) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CWnd>(CWnd*)> make;
    bool enabled;
    UINT request;
  };
  // Every control uses the same rectangle; the loop destroys each one before making the next, so
  // they never overlap.
  const CRect r(10, 10, 120, 30);
  auto edit = [r](CWnd* p) {
    auto e = std::make_unique<CEdit>();
    e->Create(WS_VISIBLE, r, p, 60);
    return std::unique_ptr<CWnd>(std::move(e));
  };
  auto readOnly = [r](CWnd* p) {
    auto e = std::make_unique<CEdit>();
    e->Create(WS_VISIBLE | ES_READONLY, r, p, 60);
    return std::unique_ptr<CWnd>(std::move(e));
  };
  auto label = [r](CWnd* p) {
    auto s = std::make_unique<CStatic>();
    s->Create("x", WS_VISIBLE, r, p, 61);
    return std::unique_ptr<CWnd>(std::move(s));
  };
  auto group = [r](CWnd* p) {
    auto b = std::make_unique<CButton>();
    b->Create("x", WS_VISIBLE | BS_GROUPBOX, r, p, 62);
    return std::unique_ptr<CWnd>(std::move(b));
  };
  auto list = [r](CWnd* p) {
    auto l = std::make_unique<CListBox>();
    l->Create(WS_VISIBLE, r, p, 63);
    return std::unique_ptr<CWnd>(std::move(l));
  };
  auto ip = [r](CWnd* p) {
    auto c = std::make_unique<CIPAddressCtrl>();
    c->Create(WS_VISIBLE, r, p, 64);
    return std::unique_ptr<CWnd>(std::move(c));
  };
  // Disabled and read-only edits ask for static colours rather than edit colours, and the IP
  // address control asks for edit colours.
  const Case cases[] = {
      {"edit", edit, true, WM_CTLCOLOREDIT},
      {"disabled edit", edit, false, WM_CTLCOLORSTATIC},
      {"read-only edit", readOnly, true, WM_CTLCOLORSTATIC},
      {"label", label, true, WM_CTLCOLORSTATIC},
      {"group box", group, true, WM_CTLCOLORSTATIC},
      {"list box", list, true, WM_CTLCOLORLISTBOX},
      {"ip address", ip, true, WM_CTLCOLOREDIT},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CWnd> w = c.make(&parent);
    // The factories ignore Create's result, so a window handle is the only sign that creation
    // worked.
    ASSERT_TRUE(w->m_hWnd) << c.name;
    w->EnableWindow(c.enabled);
    // Running first lets the painting caused by creation and enabling finish; clearing after it
    // leaves only what Print causes.
    Run();
    parent.seen.clear();
    ctltest::Print(*w);
    EXPECT_NE(std::find(parent.seen.begin(), parent.seen.end(), c.request), parent.seen.end()) << c.name;
    // Only the window is destroyed here; the unique_ptr deletes the object when the iteration
    // ends.
    w->DestroyWindow();
  }
}

}  // namespace
