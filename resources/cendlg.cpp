/*
 * Registers the centre page's template: a child dialog of 549 by 117 dialog units with no items.
 */
#include "resources/cendlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterCenDialog() {
  DialogTemplate t;
  t.id = IDD_CEN;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 549;
  t.cy = 117;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
