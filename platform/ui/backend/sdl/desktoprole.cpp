/*
 * Derives what the window manager is told about a top-level window from its styles and ownership
 * alone.
 */
#include "platform/ui/backend/sdl/desktoprole.h"

#include "platform/ui/windefs.h"

namespace zorbel::sdl {

DesktopRole RoleOf(DWORD style, DWORD exStyle, bool owned, bool ownerEnabled) {
  DesktopRole role;
  // Both WS_CAPTION bits must be set; a window with only one counts as captionless.
  const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
  role.transient = owned;
  // An owned window that is top-most and captionless stays transient but is not a dialog.
  role.dialog = owned && !((exStyle & WS_EX_TOPMOST) && !captioned);
  role.modal = role.dialog && !ownerEnabled;
  role.framed = captioned;
  // Without a caption the Motif function and decoration bits stay 0.
  if (!captioned) return role;
  role.functions = kMotifMove;
  role.decorations = kMotifBorder | kMotifTitle;
  if (style & WS_SYSMENU) {
    role.functions |= kMotifClose;
    role.decorations |= kMotifMenu;
  }
  if (style & WS_MINIMIZEBOX) {
    role.functions |= kMotifMinimize;
    role.decorations |= kMotifMinimizeButton;
  }
  if (style & WS_MAXIMIZEBOX) {
    role.functions |= kMotifMaximize;
    role.decorations |= kMotifMaximizeButton;
  }
  if (style & WS_THICKFRAME) role.functions |= kMotifResize;
  return role;
}

}  // namespace zorbel::sdl
