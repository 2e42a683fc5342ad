/*
 * Registers the subwoofer page as a child template sized 549 by 117, with the set-font style and
 * no controls.
 */
#include "resources/subdlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterSubDialog() {
  DialogTemplate t;
  t.id = IDD_SUB;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 549;
  t.cy = 117;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
