#include "resources/volumedlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"
#include "resources/settingsids.h"

namespace zorbel::resources {

void RegisterVolumeDialog() {
  DialogTemplate t;
  t.id = IDD_VOLUME;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 137;
  t.cy = 302;
  // Two page buttons side by side above the 240 x 533 page area at (0, 35).
  t.items.push_back(
      PixelItem("Button", IDC_VOLUME_MAIN_CONTROL, "", 8, 4, 110, 28, BS_OWNERDRAW | WS_VISIBLE));
  t.items.push_back(
      PixelItem("Button", IDC_VOLUME_SYSTEM_SETTING, "", 122, 4, 110, 28, BS_OWNERDRAW | WS_VISIBLE));
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
