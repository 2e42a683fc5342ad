/*
 * Registers the page bar. It holds one owner-drawn button per kPageX entry, with ids counting up
 * from IDC_PAGE_FIRST. Then come the link status label and the connect, Aux and language buttons,
 * all placed by offsets from kLinkStatusX.
 */
#include "resources/switchchdlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

void RegisterSwitchChDialog() {
  DialogTemplate t;
  t.id = IDD_SWITCHCH;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 663;
  t.cy = 25;
  constexpr DWORD kButton = BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP;
  UINT id = IDC_PAGE_FIRST;
  for (int x : kPageX) t.items.push_back({"Button", id++, "", x, 2, kPageButtonCx, 16, kButton});
  // The label and the three buttons after it keep their places from the label's left edge on.
  constexpr int label = kLinkStatusX;
  // The language button is the rightmost item: it ends at 418 + 100 + 25 = 543, inside the 663
  // width.
  static_assert(label + 100 + 25 <= 663, "the language button ends inside the bar");
  t.items.push_back({"Static", IDC_LINK_STATUS, "", label, 6, 36, 10, SS_CENTER | SS_NOTIFY | WS_VISIBLE});
  t.items.push_back({"Button", IDC_CONNECT, "", label + 38, 4, 30, 16, kButton});
  t.items.push_back({"Button", IDC_AUX_PAGE, "", label + 72, 4, 24, 16, kButton});
  t.items.push_back({"Button", IDC_LANGUAGE, "", label + 100, 4, 25, 16, kButton});
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
