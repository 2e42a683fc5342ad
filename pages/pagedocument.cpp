/*
 * Keeps the pages' document pointer in a file-local variable, null until set.
 */
#include "pages/pagedocument.h"

namespace {
CAudioData* g_pPagesDocument = nullptr;
}

void SetPagesDocument(CAudioData* doc) { g_pPagesDocument = doc; }

CAudioData* GetPagesDocument() { return g_pPagesDocument; }
