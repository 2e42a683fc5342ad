// Window classes: what a class name stands for when a window is created by name (from a dialog
// template): its class style, cursor, background and the object that gives its behaviour.
#pragma once

#include "platform/core/cstring.h"
#include "platform/ui/msgdefs.h"

class CWnd;

struct WindowClassInfo {
  UINT style = 0;               // CS_*
  HCURSOR cursor = nullptr;     // null: the cursor stays as it is over the window
  HBRUSH background = nullptr;  // default erase brush; null: no erase
  // Makes the object behind a window of the class (created by the layer and deleted with its
  // window unless a member object subclasses it). Null: a plain CWnd.
  CWnd* (*create)() = nullptr;
};

// Registers a class with a name of the caller's choice. Returns a pointer to the stored name.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

namespace zorbel::ui {

// Names compare without case. Registering a name again replaces its entry.
void RegisterWindowClass(LPCTSTR name, const WindowClassInfo& info);
// Unknown and null names give a class with the arrow cursor and no behaviour of its own.
WindowClassInfo FindWindowClass(LPCTSTR name);
bool IsClass(const CString& className, LPCTSTR name);

// A new object for a window of the class, owned by the layer.
CWnd* NewClassObject(LPCTSTR name);
// Deletes `wnd` when the layer made it and it is no longer bound to a window.
void ReleaseLayerObject(CWnd* wnd);

}  // namespace zorbel::ui
