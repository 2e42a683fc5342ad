#include "resources/appresources.h"

#include "platform/core/stringtable.h"
#include "platform/ui/window.h"

namespace zorbel::resources {

void RegisterAppResources() {
  RegisterString(IDS_ABOUTBOX, "关于 Zorbel(&A)...");
  RegisterString(IDP_SOCKETS_INIT_FAILED, "Windows 通信端口初始化失败。");
  ui::RegisterCursorHotSpot(IDC_HAND_CURSOR, POINT{5, 0});  // the tip of the index finger
}

}  // namespace zorbel::resources
