#include "resources/volumedlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterVolumeDialog() {
  DialogTemplate t;
  t.id = IDD_VOLUME;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 137;
  t.cy = 302;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
