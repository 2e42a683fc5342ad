/*
 * Registers the system settings page as pixel items in the volume panel's page area. It starts
 * with a titled block of three maximum-volume rows whose ids come from kSystemMaxVolumes. A titled
 * mode block follows, with a selector, a name edit and recall and save buttons. Last come a file
 * list, a file name edit and upload and save buttons.
 */
#include "resources/systemsettingdlg.h"

#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"
#include "resources/settingsids.h"
#include "resources/settingslayout.h"

namespace zorbel::resources {

using namespace settings;

// Pixels inside the volume panel's 240 x 533 page area.
void RegisterSystemSettingDialog() {
  DialogTemplate t;
  t.id = IDD_SYSTEM_SETTING;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 137;
  t.cy = 284;
  // The two titles span the full 240-pixel panel width from x 0, so the panel's own centring
  // applies to them.
  t.items.push_back(PixelItem("Static", IDC_SS_VOLUME_TITLE, "", 0, 4, kPanelWidth, 18, kTitle));
  for (int r = 0; r < 3; ++r) {
    const MaxVolumeIds& ids = kSystemMaxVolumes[r];
    // Rows are 40 pixels apart, with the label at y and the slider and its value text 18 below.
    // Row 2's slider is at 124 and ends at 140, above the mode title at 150.
    const int y = 26 + 40 * r;
    t.items.push_back(PixelItem("Static", ids.label, "", 8, y, 180, 16, kText));
    // The value text starts as "0" and sits just right of the 180-pixel slider, at x 196.
    t.items.push_back(PixelItem("Static", ids.text, "0", 196, y + 18, 40, 16, kText));
    t.items.push_back(PixelItem("Static", ids.slider, "", 8, y + 18, 180, 16, kSlider));
  }
  t.items.push_back(PixelItem("Static", IDC_SS_MODE_TITLE, "", 0, 150, kPanelWidth, 18, kTitle));
  t.items.push_back(PixelItem("Static", IDC_SS_MODE_LABEL, "", 8, 176, 40, 16, kText));
  t.items.push_back(PixelItem("ComboBox", IDC_SS_MODE_SELECT, "", 52, 172, 182, 220,
                              CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE));
  t.items.push_back(PixelItem("Static", IDC_SS_NAME_LABEL, "", 8, 202, 40, 16, kText));
  t.items.push_back(PixelItem("Edit", IDC_SS_MODE_NAME, "", 52, 198, 182, 22, kEdit));
  // The recall and save buttons are 100 pixels wide and sit 12 pixels apart, centred under the
  // 182-pixel fields.
  t.items.push_back(PixelItem("Button", IDC_SS_RECALL, "", 14, 226, 100, 20, kFace));
  t.items.push_back(PixelItem("Button", IDC_SS_SAVE_MODE, "", 126, 226, 100, 20, kFace));
  // The list is a single-selection report view 196 pixels high, ending at 450, above the file name
  // row at 456.
  t.items.push_back(PixelItem("SysListView32", IDC_SS_FILE_LIST, "", 5, 254, 230, 196,
                              LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_VISIBLE));
  t.items.push_back(PixelItem("Static", IDC_SS_FILE_LABEL, "", 6, 460, 66, 16, kText));
  t.items.push_back(PixelItem("Edit", IDC_SS_FILE_NAME, "", 72, 456, 162, 22, kEdit));
  t.items.push_back(PixelItem("Button", IDC_SS_UPLOAD, "", 14, 486, 100, 20, kFace));
  t.items.push_back(PixelItem("Button", IDC_SS_SAVE_FILE, "", 126, 486, 100, 20, kFace));
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
