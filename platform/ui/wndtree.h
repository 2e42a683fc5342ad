// How the message layer's CWnd reaches the window tree: creation, destruction, showing and the
// default handling of the messages the tree owns. Not for callers outside platform/.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/ui/msgdefs.h"

class CWnd;

namespace zorbel {
class Surface;
}

namespace zorbel::ui {

// After WM_CREATE succeeded: z-order, and the first showing of a window created visible.
void OnWindowCreated(HWND hwnd);
// Before WM_DESTROY: the parent's area is repainted, focus, capture and tracking let go.
void OnWindowDestroying(HWND hwnd);
// After the handle is gone.
void OnWindowDestroyed(HWND hwnd);
// ShowWindow; returns whether the window was visible before.
BOOL ShowWindowImpl(HWND hwnd, int nCmdShow, UINT status = 0);
// Default handling the window tree owns; false when the message is not one of them.
bool DefaultProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Top-level windows of this process, top of the z-order first.
std::vector<HWND> TopLevelWindows();
// The surface a top-level window shows (made on first use); null for a child or a stale handle.
std::shared_ptr<Surface> WindowSurface(HWND topLevel);
// Surface area drawn since the last call, and clears it; empty when nothing changed.
RECT TakeDirtyRect(HWND topLevel);
// Marks a surface area of a top-level window as changed and tells the back end.
void MarkDirty(HWND topLevel, const RECT& surfaceRect);

// Where a window's client area lies on its top-level surface, and the part of it that is not
// clipped away by its ancestors (both in surface pixels). FALSE for a stale handle.
BOOL ClientPlacement(HWND hwnd, bool wholeWindow, POINT* origin, RECT* visible, HWND* topLevel);

}  // namespace zorbel::ui
