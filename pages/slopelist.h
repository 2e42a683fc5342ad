// The crossover slope lists of the pages: the 13 slope types in index order.
#pragma once

#include "platform/core/types.h"

class CComboxBtn;
class CWnd;

namespace zorbel::pages {

// Skins `list`, gives it its drop list on `page` with `notifyId`, caption "Bypass" and the slope
// names.
void SetupSlopeList(CComboxBtn& list, CWnd* page, UINT notifyId);
// Selects slope type `type`; a type the list lacks (the box or a file sent it) shows the
// placeholder.
void ShowSlopeType(CComboxBtn& list, int type);

}  // namespace zorbel::pages
