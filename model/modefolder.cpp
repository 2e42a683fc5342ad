#include "model/modefolder.h"

#include <cstdlib>

#include "platform/core/resources.h"
#include "platform/io/file.h"
#include "platform/io/filesystem.h"

namespace {

BOOL IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributes(path.GetString());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes every missing folder of the path.
BOOL MakeFolders(const CString& path) {
  if (path.IsEmpty() || IsFolder(path)) return !path.IsEmpty();
  const int slash = path.ReverseFind('/');
  if (slash > 0) MakeFolders(path.Left(slash));
  CreateDirectory(path.GetString(), nullptr);
  return IsFolder(path);
}

// A folder is writable when a file can be made in it: a new one, so that the probe neither
// empties a file nor writes through a link left at its name.
BOOL IsWritableFolder(const CString& path) {
  if (!IsFolder(path)) return FALSE;
  CFile file;
  if (!file.OpenNewTemporary(path.GetString(), ".zorbel-write-test.")) return FALSE;
  const CString probe = file.GetFilePath();
  file.Abort();
  DeleteFile(probe.GetString());
  return TRUE;
}

CString ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileName(nullptr, path, MAX_PATH);
  CString folder(path, static_cast<int>(length));
  const int slash = folder.ReverseFind('/');
  return slash > 0 ? folder.Left(slash) : CString(".");
}

}  // namespace

namespace zorbel {

CString ChooseModeFolder(const CString& programFolder, const char* xdgDataHome, const char* home) {
  // An installed program's folder (bin/ of a prefix) is no place for the user's files, even where
  // it is writable.
  if (!IsInstalledProgramFolder(programFolder.GetString()) && IsWritableFolder(programFolder)) {
    const CString beside = programFolder + "/Mode";
    if (MakeFolders(beside) && IsWritableFolder(beside)) return beside;
  }
  const CString folder = UserModeFolder(xdgDataHome, home);
  MakeFolders(folder);
  return folder;
}

CString UserModeFolder(const char* xdgDataHome, const char* home) {
  CString base;
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    base = xdgDataHome;
  } else {
    base = CString(home != nullptr && home[0] != '\0' ? home : ".") + "/.local/share";
  }
  return base + "/zorbel/Mode";
}

}  // namespace zorbel

CString GetModeFolder() {
  static const CString folder =
      zorbel::ChooseModeFolder(ProgramFolder(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  return folder;
}
