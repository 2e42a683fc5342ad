/*
 * Registers the hidden pages container template: a child dialog with four owner-drawn buttons
 * stacked 15 dialog units apart at its left edge, in music, mic A, mic B and system order.
 */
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
  const UINT ids[4] = {IDC_HIDE_MUSIC, IDC_HIDE_MIC_A, IDC_HIDE_MIC_B, IDC_HIDE_SYSTEM};
  for (int i = 0; i < 4; ++i)
    t.items.push_back({"Button", ids[i], "", 5, 15 + 15 * i, 50, 15, BS_OWNERDRAW | WS_VISIBLE});
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
