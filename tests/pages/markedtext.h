// Whether a value field shows its text in the red that marks a value it cannot hold, read from
// what its top-level window has drawn.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/gfx/surface.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndtree.h"

namespace pagetest {

inline bool ShowsMarked(CWnd& field) {
  zorbel::headless::RunUntilIdle();
  CWnd& owner = *field.GetTopLevelParent();
  CRect r, top;
  field.GetWindowRect(&r);
  owner.GetWindowRect(&top);
  r.OffsetRect(-top.left, -top.top);
  auto surface = zorbel::ui::WindowSurface(owner.m_hWnd);
  std::lock_guard<std::recursive_mutex> hold(surface->Mutex());
  surface->Flush();
  constexpr std::uint32_t kStrong = 0xC0, kFaint = 0x60;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t p = surface->Pixel(x, y);
      if (((p >> 16) & 0xFF) >= kStrong && ((p >> 8) & 0xFF) <= kFaint && (p & 0xFF) <= kFaint) return true;
    }
  }
  return false;
}

}  // namespace pagetest
