/*
 * Fills the string table with the two application strings under their resource ids.
 */
#include "resources/appresources.h"

#include "platform/core/stringtable.h"

namespace zorbel::resources {

void RegisterAppResources() {
  RegisterString(IDS_ABOUTBOX, "关于 Zorbel(&A)...");
  RegisterString(IDP_SOCKETS_INIT_FAILED, "Windows 通信端口初始化失败。");
}

}  // namespace zorbel::resources
