// Paths as the program builds them use Windows separators ("Mode\\x.zbdat", "folder//*.zbdat").
// Every file service of the layer passes its paths through NativePath first.
#pragma once

#include <string>

namespace zorbel {

// Turns each "\" into "/" and folds runs of separators into one.
std::string NativePath(const char* path);

}  // namespace zorbel
