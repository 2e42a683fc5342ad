#include "resources/systemsettingdlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterSystemSettingDialog() {
  DialogTemplate t;
  t.id = IDD_SYSTEM_SETTING;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 137;
  t.cy = 284;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
