/*
 * Registers the OK/Cancel question pop-up: a title line and a question line above two owner-drawn
 * buttons that are tab stops.
 */
#include "resources/okcanceldlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterOkCancelDialog() {
  DialogTemplate t;
  t.id = IDD_OKCANCEL;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 126;
  t.cy = 58;
  // The buttons are 40 wide and start at 20 and 70, which leaves a gap of 10 between them.
  t.items = {
      {"Static", IDC_OKCANCEL_TITLE, "提示", 4, 3, 116, 8, SS_LEFT | WS_VISIBLE},
      {"Static", IDC_OKCANCEL_QUESTION, "是否启用?", 12, 20, 110, 8, SS_LEFT | WS_VISIBLE},
      {"Button", IDC_OKCANCEL_OK, "OK", 20, 36, 40, 14, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP},
      {"Button", IDC_OKCANCEL_CANCEL, "Cancel", 70, 36, 40, 14, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP},
  };
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
