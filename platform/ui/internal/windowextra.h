// A window's extra object: what its class keeps per window beside the window record (a standard
// control's behaviour and state), as the record's own slot rather than a table keyed by handle.
// Not for callers outside platform/.
#pragma once

#include <memory>

#include "platform/ui/msgdefs.h"

namespace zorbel {

class WindowExtra {
 public:
  virtual ~WindowExtra() = default;
};

// The window's extra object; null when it has none or the handle is stale.
std::shared_ptr<WindowExtra> GetWindowExtra(HWND hwnd);
// Gives the window its extra object, replacing any it had. The window lets go of it when it is
// destroyed (after WM_NCDESTROY); a caller that holds it keeps it alive until it is done. False
// for a stale handle.
bool SetWindowExtra(HWND hwnd, std::shared_ptr<WindowExtra> extra);

}  // namespace zorbel
