/*
 * Registers the panel-lock popup with its own arial font. It has a title, a prompt, a code edit
 * and owner-drawn OK and cancel buttons, all on one row under the title.
 */
#include "resources/unlockdlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterUnlockDialog() {
  DialogTemplate t;
  t.id = IDD_UNLOCK;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 184;
  t.cy = 41;
  t.fontName = "arial";
  // The code edit is ES_PASSWORD, so what is typed shows masked. Only the edit and the two buttons
  // are tab stops.
  t.items = {
      {"Static", IDC_UNLOCK_TITLE, "", 7, 5, 100, 8, SS_LEFT | WS_VISIBLE},
      {"Static", IDC_UNLOCK_PROMPT, "", 7, 21, 53, 9, SS_LEFT | WS_VISIBLE},
      {"Edit", IDC_UNLOCK_CODE, "", 65, 20, 30, 10, ES_PASSWORD | ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP},
      {"Button", IDC_UNLOCK_OK, "", 101, 19, 30, 12, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP},
      {"Button", IDC_UNLOCK_CANCEL, "", 142, 19, 30, 12, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP},
  };
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
