#include "resources/maincontroldlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterMainControlDialog() {
  DialogTemplate t;
  t.id = IDD_MAIN_CONTROL;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 137;
  t.cy = 284;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
