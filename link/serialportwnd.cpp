#include "link/serialportwnd.h"

#include "platform/ui/msgbox.h"

namespace zorbel::link {

void ShowSerialTimeOut() {
  // Only the UI thread handles serial events, so a plain flag is enough.
  static bool showing = false;
  if (showing) return;
  showing = true;
  AfxMessageBox("Time out", MB_OK, 0);
  showing = false;
}

}  // namespace zorbel::link
