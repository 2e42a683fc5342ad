/*
 * Builds and registers the hidden system settings page as a child template. The left side has a
 * mode selector, a name edit, and recall and save buttons. The right side has a report-style file
 * list, a file name edit, and upload and save buttons. Every item starts with empty text.
 */
#include "resources/hidesystemsettingdlg.h"

#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"
#include "resources/settingslayout.h"

namespace zorbel::resources {

using namespace settings;

// Pixels inside the container's 945 x 220 child area: the modes left, the files right.
void RegisterHideSystemSettingDialog() {
  DialogTemplate t;
  t.id = IDD_HIDE_SYSTEM_SETTING;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 630;
  t.cy = 147;
  t.items.push_back(PixelItem("Static", IDC_HS_TITLE, "", 20, 6, 600, 18, kTitle));
  t.items.push_back(PixelItem("Static", IDC_HS_MODE_LABEL, "", 30, 40, 48, 16, kText));
  // For a drop-down list, the 220 height is the room of the opened list, not of the closed box, so
  // it reaches past the 220-pixel area.
  t.items.push_back(PixelItem("ComboBox", IDC_HS_MODE_SELECT, "", 82, 36, 200, 220,
                              CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE));
  t.items.push_back(PixelItem("Static", IDC_HS_NAME_LABEL, "", 30, 72, 48, 16, kText));
  t.items.push_back(PixelItem("Edit", IDC_HS_MODE_NAME, "", 82, 68, 200, 22, kEdit));
  // The two buttons sit under the name edit at 40..150 and 166..276. Both stay left of the
  // selector's right edge at 82 + 200 = 282.
  t.items.push_back(PixelItem("Button", IDC_HS_RECALL, "", 40, 104, 110, 20, kFace));
  t.items.push_back(PixelItem("Button", IDC_HS_SAVE_MODE, "", 166, 104, 110, 20, kFace));
  // Several rows may be selected; the first one counts.
  t.items.push_back(PixelItem("SysListView32", IDC_HS_FILE_LIST, "", 320, 30, 235, 184,
                              LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_VISIBLE));
  // The right column starts at x 574, which leaves a gap of 19 after the list's right edge at 320
  // + 235 = 555.
  t.items.push_back(PixelItem("Static", IDC_HS_FILE_LABEL, "", 574, 40, 80, 16, kText));
  t.items.push_back(PixelItem("Edit", IDC_HS_FILE_NAME, "", 574, 60, 200, 22, kEdit));
  t.items.push_back(PixelItem("Button", IDC_HS_UPLOAD, "", 574, 96, 140, 20, kFace));
  t.items.push_back(PixelItem("Button", IDC_HS_SAVE_FILE, "", 574, 126, 140, 20, kFace));
  // Registers the template under IDD_HIDE_SYSTEM_SETTING.
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
