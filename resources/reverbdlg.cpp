/*
 * Registers the reverb page as a child template sized 540 by 117, with the set-font style and no
 * controls.
 */
#include "resources/reverbdlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterReverbDialog() {
  DialogTemplate t;
  t.id = IDD_REVERB;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 540;
  t.cy = 117;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
