#include "platform/msg/wnd.h"
#include "platform/ui/uiinternal.h"

namespace zorbel::ui {

void DefaultPaint(CWnd* wnd) {
  RECT r;
  bool erase;
  TakeUpdate(wnd->m_hWnd, &r, &erase);
}

bool EraseWithClassBrush(HWND, HDC) { return false; }
bool EraseDialogBackground(HWND, HDC) { return false; }
HFONT DialogFont() { return nullptr; }

}  // namespace zorbel::ui
