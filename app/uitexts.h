// The two-language text tables: every caption and message the program shows.
#pragma once

#include "platform/core/types.h"

// The product title (group 0 item 14), the same in both languages.
inline constexpr const char* kProductTitle = "Zorbel Editor";

// Fills g_UITextChinese and g_UITextEnglish, then copies the chosen one (English when non-zero)
// into g_UIText, which is the only table the rest of the program reads.
void FillTextTables(BOOL english);
