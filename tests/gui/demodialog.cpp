/*
 * Builds the demo dialog's template and registers it under IDD_DEMO. Creating a dialog with that
 * id needs this call first, as the GUI test makes it. The template describes a captioned pop-up
 * holding two statics and two buttons.
 */
#include "tests/gui/demodialog.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"

namespace guitest {

void RegisterDemoDialog() {
  zorbel::DialogTemplate t;
  t.id = IDD_DEMO;
  t.style = WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_SETFONT;
  t.x = 40;
  t.y = 40;
  t.cx = 187;
  t.cy = 80;
  t.caption = "Zorbel demo";
  // These items name the "Static" and "Button" classes that RegisterDemoControls registers.
  t.items = {
      {"Static", IDC_DEMO_TITLE, "Zorbel 数据更新中，请稍后...", 10, 8, 167, 10, WS_VISIBLE | SS_LEFT},
      {"Static", IDC_DEMO_STATUS, "未连接 / Not connected", 10, 24, 167, 10, WS_VISIBLE | SS_CENTER},
      {"Button", IDC_DEMO_CONNECT, "连接 Connect", 20, 50, 60, 16, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {"Button", IDC_DEMO_HIDE, "隐藏 Hide", 107, 50, 60, 16, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
  };
  zorbel::RegisterDialogTemplate(t);
}

}  // namespace guitest
