/*
 * Registers the hidden mic A page as a child dialog of 500 by 117 dialog units with no items.
 */
#include "resources/hidemicadlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterHideMicADialog() {
  DialogTemplate t;
  t.id = IDD_HIDE_MIC_A;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 500;
  t.cy = 117;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
