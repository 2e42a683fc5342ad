/*
 * Keeps the registered host in a file-local pointer. The wrappers test it, so pages can call them
 * before registration, and a SendToMain with no host traces the message number.
 */
#include "pages/pagehost.h"

#include "platform/core/trace.h"

namespace {
CPageHost* g_pPageHost = nullptr;
}

void SetPageHost(CPageHost* host) { g_pPageHost = host; }
CPageHost* GetPageHost() { return g_pPageHost; }

namespace zorbel::pages {

BOOL IsLinked() { return g_pPageHost != nullptr && g_pPageHost->IsLinked(); }

LRESULT SendToMain(UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_pPageHost == nullptr) {
    TRACE("no main window for message 0x%X\n", message);
    return 0;
  }
  return g_pPageHost->SendToMain(message, wParam, lParam);
}

CPageToolStrip* ToolStrip() { return g_pPageHost ? g_pPageHost->GetToolStrip() : nullptr; }

}  // namespace zorbel::pages
