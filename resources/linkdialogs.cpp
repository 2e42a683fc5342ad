/*
 * Builds and registers three pop-up templates, all in Arial. One is a search window with a status
 * line over a progress bar. The other two are boxes that show the same wait text. Item positions
 * are given as braced items as they stand, not through PixelItem.
 */
#include "resources/linkdialogs.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

namespace {
// The info and update boxes both use this text, so changing it changes both.
constexpr const char* kWaitText = "数据更新中，请稍后...";
}

void RegisterLinkDialogs() {
  DialogTemplate search;
  search.id = IDD_CONNECT;
  search.style = WS_POPUP | DS_SETFONT;
  search.cx = 187;
  search.cy = 45;
  search.fontName = "arial";
  // The status starts as dots. The bar under it is 163 wide, against 107 for the status line.
  search.items = {
      {"Static", IDC_CONNECT_STATUS, "......", 11, 10, 107, 8, SS_LEFT | WS_VISIBLE},
      {"msctls_progress32", IDC_CONNECT_PROGRESS, "", 11, 26, 163, 12, WS_BORDER | WS_VISIBLE},
  };
  RegisterDialogTemplate(search);

  DialogTemplate info;
  info.id = IDD_CONNECT_INFO;
  info.style = WS_POPUP | DS_SETFONT;
  info.cx = 187;
  info.cy = 50;
  info.fontName = "arial";
  info.items = {{"Static", IDC_CONNECT_INFO_TEXT, kWaitText, 27, 19, 131, 8, SS_CENTER | WS_VISIBLE}};
  RegisterDialogTemplate(info);

  DialogTemplate update;
  update.id = IDD_UPDATE_DATA;
  update.style = WS_POPUP | DS_SETFONT;
  update.cx = 139;
  update.cy = 55;
  update.fontName = "arial";
  update.items = {{"Static", IDC_UPDATE_DATA_TEXT, kWaitText, 13, 23, 115, 9, SS_CENTER | WS_VISIBLE}};
  RegisterDialogTemplate(update);
}

}  // namespace zorbel::resources
