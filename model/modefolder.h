// The folder "Mode" that holds preset and hidden mode files.
#pragma once

#include "platform/core/cstring.h"

// The folder "Mode" beside the program file when that folder is writable (a build tree, a
// portable copy), else, and always for an installed program (one that finds its resources under
// <prefix>/share/zorbel), the per-user data folder ($XDG_DATA_HOME/zorbel/Mode, by default
// ~/.local/share/zorbel/Mode). The folder exists when this returns (unless it could not be made).
// Decided once per run; the path has no trailing separator.
CString GetModeFolder();

namespace zorbel {
// The choice itself, for a given program folder and environment (null when unset).
CString ChooseModeFolder(const CString& programFolder, const char* xdgDataHome, const char* home);
// The per-user folder of that choice ($XDG_DATA_HOME/zorbel/Mode, or below ~/.local/share), made
// by nothing here.
CString UserModeFolder(const char* xdgDataHome, const char* home);
}  // namespace zorbel
