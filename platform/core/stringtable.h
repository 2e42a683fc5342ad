// The string table: texts the program keeps as resources, by integer id (UTF-8). The resources
// layer fills it at start; CString::LoadString and LoadString read it.
#pragma once

#include "platform/core/types.h"

// Copies entry `uID` into `lpBuffer` (cut to nBufferMax - 1 bytes, never inside a character) and
// returns its length in bytes; 0 when there is no such entry or no room.
int LoadString(HINSTANCE hInstance, UINT uID, LPTSTR lpBuffer, int nBufferMax);

namespace zorbel {

// Adds or replaces an entry.
void RegisterString(UINT id, LPCTSTR text);

}  // namespace zorbel
