#include "platform/ui/controls/control.h"

#include <utility>

#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/wnd.h"

namespace zorbel::controls {

std::shared_ptr<Control> Control::Held(HWND hwnd) {
  return std::dynamic_pointer_cast<Control>(GetWindowExtra(hwnd));
}

void Control::Keep(HWND hwnd, std::shared_ptr<Control> control) { SetWindowExtra(hwnd, std::move(control)); }

LRESULT Control::Handle(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages nest (a notification's handler may send the control more): each sees its own wrapper.
  CWnd* outer = std::exchange(m_wnd, wnd);
  if (!m_attached) {
    m_attached = true;
    OnAttach();
  }
  const LRESULT result = Route(message, wParam, lParam);
  m_wnd = outer;
  return result;
}

LRESULT Control::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painting fills what the brush asks for; a hollow brush leaves the parent showing
    case WM_PRINTCLIENT:
    case WM_PAINT:
      Paint(message, wParam);
      return 0;
    default:
      return Dispatch(message, wParam, lParam);
  }
}

void Control::Paint(UINT message, WPARAM wParam) {
  ControlPaint paint(m_wnd, message, wParam);
  if (!paint.dc()) return;
  CRect client;
  m_wnd->GetClientRect(&client);
  OnPaint(*paint.dc(), client);
}

LRESULT Control::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return BaseWindowProc(m_wnd, message, wParam, lParam);
}

}  // namespace zorbel::controls
