/*
 * Registers the tool strip template: eleven owner-drawn, tab-stop buttons of equal size, 38 x 14,
 * in one row at y 3. A table of id and x position places them.
 */
#include "resources/otherdlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterOtherDialog() {
  DialogTemplate t;
  t.id = IDD_OTHER;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 774;
  t.cy = 25;
  struct Button {
    UINT id;
    int x;
  };
  // Only x varies, and the gaps group the buttons. For example, 173 + 38 = 211 leaves 60 before
  // the manual button at 271.
  constexpr Button kButtons[] = {{IDC_SPECTRUM, 8},   {IDC_CAPTURE, 47},   {IDC_SYNC, 96},
                                 {IDC_LEFT, 135},     {IDC_RIGHT, 173},    {IDC_MANUAL, 271},
                                 {IDC_AUTO, 310},     {IDC_SINGING, 351},  {IDC_DANCING, 390},
                                 {IDC_EQ_RESET, 465}, {IDC_EQ_BYPASS, 505}};
  for (const Button& b : kButtons) {
    // The capture button shows only while a spectrum runs.
    const DWORD visible = b.id == IDC_CAPTURE ? 0 : WS_VISIBLE;
    t.items.push_back(
        {"Button", b.id, "", b.x, 3, 38, 14, static_cast<DWORD>(BS_OWNERDRAW | WS_TABSTOP | visible)});
  }
  // Registers the strip under IDD_OTHER.
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
