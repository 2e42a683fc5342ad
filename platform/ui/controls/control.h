// A standard control's behaviour and state: one object per window, held by the window itself (its
// record's extra slot, see platform/ui/internal/windowextra.h), made on the window's first
// message and destroyed with the window. The C++ object bound to the window (CButton, CEdit, ...)
// only forwards its DefWindowProc here, so when a dialog template makes a control with a
// temporary object and a member object later subclasses it, the state (check, text, selection)
// stays with the window.
//
// A control derives from Control, keeps its state in members and answers each message in a
// member function of its own; Dispatch only picks the function. Painting is common: the control
// erases nothing and draws its whole client area in OnPaint, for WM_PAINT and WM_PRINTCLIENT.
//
//   class ButtonControl final : public zorbel::controls::Control {
//     LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
//     void OnPaint(CDC& dc, const CRect& client) override;
//     void OnLButtonDown();
//     ...
//   };
//   LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
//     return zorbel::controls::Control::Run<ButtonControl>(this, message, wParam, lParam);
//   }
//
// While a message runs the window holds on to its control, so a handler whose notification
// destroys the window still returns into a live object (the wrapper may be gone by then: touch
// neither wnd() nor the window after such a call).
#pragma once

#include <memory>

#include "platform/core/geometry.h"
#include "platform/ui/internal/windowextra.h"
#include "platform/ui/msgdefs.h"
#include "platform/ui/wnd.h"

class CDC;

namespace zorbel::controls {

class Control : public zorbel::WindowExtra {
 public:
  // Runs one message of `wnd`'s window through its control of type T, made when the window has
  // none (or one of another type).
  template <class T>
  static LRESULT Run(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Of<T>(wnd)->Handle(wnd, message, wParam, lParam);
  }
  // The window's control when it is of type T, else null.
  template <class T>
  static std::shared_ptr<T> Find(HWND hwnd) {
    return std::dynamic_pointer_cast<T>(Held(hwnd));
  }
  // The control of type T of `wnd`'s window, made when it has none: for the wrapper's members
  // that have no message of their own. No wnd() outside a message.
  template <class T>
  static std::shared_ptr<T> Of(const CWnd* wnd) {
    std::shared_ptr<T> held = Find<T>(wnd->m_hWnd);
    if (!held) Keep(wnd->m_hWnd, held = std::make_shared<T>());
    return held;
  }

 protected:
  // One member function per message, picked here; what the control leaves alone goes to Default.
  virtual LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Draws the whole client area (the background too, as the parent's colour answer asks).
  virtual void OnPaint(CDC& dc, const CRect& client) = 0;
  // Before the first message the control handles (wnd() is set): takes what the window already has.
  virtual void OnAttach() {}
  // The object bound to the window for the message being handled.
  CWnd* wnd() const { return m_wnd; }
  // The handling every window has (text, painting, geometry defaults).
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static std::shared_ptr<Control> Held(HWND hwnd);
  // Stores `control` in the window (a stale window keeps nothing).
  static void Keep(HWND hwnd, std::shared_ptr<Control> control);
  LRESULT Handle(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(UINT message, WPARAM wParam);

  CWnd* m_wnd = nullptr;
  bool m_attached = false;
};

}  // namespace zorbel::controls
