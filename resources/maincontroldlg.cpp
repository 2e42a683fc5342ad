/*
 * Builds and registers the main control page as one column. It holds three volume groups, each
 * with a current and a maximum slider beside their value texts. Below them are seven mode buttons,
 * a lock on/off pair, old and new code entry with check and change buttons, and an address with a
 * port and an apply button. Every text is empty except the digits and mode captions.
 */
#include "resources/maincontroldlg.h"

#include "platform/ui/controls/edit.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"
#include "resources/settingsids.h"
#include "resources/settingslayout.h"

namespace zorbel::resources {

using namespace settings;

// Pixels inside the volume panel's 240 x 533 page area.
void RegisterMainControlDialog() {
  DialogTemplate t;
  t.id = IDD_MAIN_CONTROL;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 137;
  t.cy = 284;
  // Each group takes 70 pixels: group 0 starts at y 4, 1 at 74 and 2 at 144. The last maximum text
  // ends at 144 + 44 + 16 = 204, before the mode title at 214.
  for (int g = 0; g < 3; ++g) {
    const VolumeGroupIds& ids = kMainControlGroups[g];
    const int y = 4 + 70 * g;
    t.items.push_back(PixelItem("Static", ids.title, "", 0, y, kPanelWidth, 18, kTitle));
    // The value texts at x 196 start 8 pixels after the sliders end at 8 + 180 = 188.
    t.items.push_back(PixelItem("Static", ids.currentSlider, "", 8, y + 22, 180, 16, kSlider));
    t.items.push_back(PixelItem("Static", ids.currentText, "0", 196, y + 22, 40, 16, kText));
    t.items.push_back(PixelItem("Static", ids.maxSlider, "", 8, y + 42, 180, 20, kSlider));
    t.items.push_back(PixelItem("Static", ids.maxText, "0", 196, y + 44, 40, 16, kText));
  }
  t.items.push_back(PixelItem("Static", IDC_MC_MODE_TITLE, "", 0, 214, kPanelWidth, 18, kTitle));
  static const char* const kModes[7] = {"1", "2", "3", "4", "5", "6", "..."};
  // Mode buttons take consecutive ids from IDC_MC_MODE_FIRST and step 33 pixels. The seventh
  // ("...") spans 6 + 198 = 204 to 234, inside the 240-wide area.
  for (int i = 0; i < 7; ++i)
    t.items.push_back(PixelItem("Button", IDC_MC_MODE_FIRST + static_cast<UINT>(i), kModes[i], 6 + 33 * i,
                                238, 30, 20, kFace));
  t.items.push_back(PixelItem("Static", IDC_MC_LOCK_TITLE, "", 0, 266, kPanelWidth, 18, kTitle));
  t.items.push_back(PixelItem("Button", IDC_MC_LOCK_ON, "", 40, 290, 60, 20, kFace));
  t.items.push_back(PixelItem("Button", IDC_MC_LOCK_OFF, "", 140, 290, 60, 20, kFace));
  t.items.push_back(PixelItem("Static", IDC_MC_CODE_TITLE, "", 0, 318, kPanelWidth, 18, kTitle));
  // The code labels use the title style at 64 pixels wide, and the edits start 6 pixels after
  // them.
  t.items.push_back(PixelItem("Static", IDC_MC_OLD_LABEL, "", 0, 342, 64, 20, kTitle));
  t.items.push_back(PixelItem("Edit", IDC_MC_OLD_CODE, "", 70, 342, 80, 20, kEdit));
  t.items.push_back(PixelItem("Button", IDC_MC_CHECK_OLD, "", 164, 342, 60, 20, kFace));
  t.items.push_back(PixelItem("Static", IDC_MC_NEW_LABEL, "", 0, 368, 64, 20, kTitle));
  t.items.push_back(PixelItem("Edit", IDC_MC_NEW_CODE, "", 70, 368, 80, 20, kEdit));
  t.items.push_back(PixelItem("Button", IDC_MC_CHANGE_CODE, "", 164, 368, 60, 20, kFace));
  t.items.push_back(PixelItem("Static", IDC_MC_ADDRESS_TITLE, "", 0, 398, kPanelWidth, 18, kTitle));
  t.items.push_back(
      PixelItem("SysIPAddress32", IDC_MC_ADDRESS, "", 6, 422, 150, 22, WS_BORDER | WS_TABSTOP | WS_VISIBLE));
  // The port is shown read-only, so only the address control takes typing on this line.
  t.items.push_back(PixelItem("Edit", IDC_MC_PORT, "", 162, 422, 72, 22, kEdit | ES_READONLY));
  t.items.push_back(PixelItem("Button", IDC_MC_APPLY_ADDRESS, "", 90, 452, 60, 20, kFace));
  // Registers the template under IDD_MAIN_CONTROL.
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
