// Locating the program's resource files (bitmaps, cursors, ...) on disk.
//
// A resource path is relative to the resources folder, e.g. "bitmaps/195.png". The folder is looked
// up in this order: a folder set with SetResourceFolder (tests), "resources" beside the running
// executable, "../resources" beside it, "../share/zorbel/resources" (an installed copy), then the
// source tree's folder compiled into the build.
#pragma once

#include <string>

namespace zorbel {

// Full path of an existing resource file, or an empty string when no folder holds it.
std::string FindResourceFile(const std::string& relativePath);

// Puts a folder in front of the search order; an empty string removes it again.
void SetResourceFolder(const std::string& folder);

// True when the program in `programFolder` is an installed copy: the first of its own resource
// folders that exists is <prefix>/share/zorbel/resources, not one beside it (a build tree, a
// portable copy).
bool IsInstalledProgramFolder(const std::string& programFolder);

// Folder of the running executable (no trailing slash).
std::string ExecutableFolder();

}  // namespace zorbel
