#include "pages/pagehost.h"

#include "model/questionanswers.h"

namespace {
CPageHost* g_pPageHost = nullptr;
}

void SetPageHost(CPageHost* host) { g_pPageHost = host; }
CPageHost* GetPageHost() { return g_pPageHost; }

namespace zorbel::pages {

BOOL IsLinked() { return g_pPageHost != nullptr && g_pPageHost->IsLinked(); }

void AskOkCancel(const CString& title, const CString& question) {
  g_ConfirmLock = g_ConfirmRecall = g_ConfirmDelete = g_ConfirmEQReset = 0;
  if (g_pPageHost) g_pPageHost->AskOkCancel(title, question);
}

}  // namespace zorbel::pages
