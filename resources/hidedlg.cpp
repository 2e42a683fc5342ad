#include "resources/hidedlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterHideDialog() {
  DialogTemplate t;
  t.id = IDD_HIDE;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 688;
  t.cy = 168;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
