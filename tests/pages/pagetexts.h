// The pages show whatever the current text table holds; the application fills it at start. A page
// test gives each entry a text of its own instead, so it sees which entry a page used without
// linking the application layer.
#pragma once

#include "model/datadefine.h"

namespace pagetest {

inline void FillDistinctTexts() {
  for (int g = 0; g < kUITextGroups; ++g)
    for (int i = 0; i < kUITextItems; ++i) g_UIText[g][i].Format("text %d.%d", g, i);
}

}  // namespace pagetest
