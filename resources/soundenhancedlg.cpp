#include "resources/soundenhancedlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterSoundEnhanceDialog() {
  DialogTemplate t;
  t.id = IDD_SOUND_ENHANCE;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 712;
  t.cy = 187;
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
