#include "pages/pagehost.h"

namespace {
CPageHost* g_pPageHost = nullptr;
}

void SetPageHost(CPageHost* host) { g_pPageHost = host; }
CPageHost* GetPageHost() { return g_pPageHost; }

namespace zorbel::pages {

BOOL IsLinked() { return g_pPageHost != nullptr && g_pPageHost->IsLinked(); }

}  // namespace zorbel::pages
