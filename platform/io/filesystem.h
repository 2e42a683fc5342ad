// Folders, file search, deletion and the program's own path. Paths may use the program's
// Windows-style separators; they are mapped with NativePath.
#pragma once

#include <string>

#include "platform/core/cstring.h"
#include "platform/core/kernelobject.h"
#include "platform/core/types.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];
  char cAlternateFileName[14];
};
typedef WIN32_FIND_DATA WIN32_FIND_DATAA;
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATA;

BOOL CreateDirectory(const char* path, LPSECURITY_ATTRIBUTES security);
BOOL DeleteFile(const char* path);
// Renames a file; with MOVEFILE_REPLACE_EXISTING an existing target is replaced in one step, so a
// reader sees either the old file or the new one, never a part of either.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
BOOL MoveFileEx(const char* existing, const char* newName, DWORD flags);
DWORD GetFileAttributes(const char* path);

// Searches a folder with a wildcard pattern ("Mode//*.zbdat"): '*' and '?' as usual, letters
// matched without regard to case, entries in the order the file system lists them. A missing folder
// gives INVALID_HANDLE_VALUE with ERROR_PATH_NOT_FOUND, no match ERROR_FILE_NOT_FOUND; the end of
// the search is FALSE with ERROR_NO_MORE_FILES.
HANDLE FindFirstFile(const char* pattern, LPWIN32_FIND_DATA data);
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE search);

// The path of the running executable, with this system's "/" separators. Returns the length
// copied; a buffer that is too small gets the cut path, `size` is returned and the last error is
// ERROR_INSUFFICIENT_BUFFER. The module handle is ignored: there is only the program.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
