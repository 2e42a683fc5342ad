// The codes that open the hidden access levels from the main window's code field. They are build
// settings (ZORBEL_ACCESS_CODE_1..3) kept in this one place; nothing prints or logs them.
#pragma once

#include "platform/core/cstring.h"

// The hidden access level a code-field entry opens: 1, 2 or 3 for the first, second or third code
// (whole text, case-sensitive), 0 for anything else.
int AccessLevelOfCode(const CString& entry);
