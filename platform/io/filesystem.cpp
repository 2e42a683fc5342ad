/*
 * Implements Windows-style file calls over POSIX. Each call maps its path with NativePath, calls
 * the system and turns errno into the last error; an empty mapped path fails as a missing one. A
 * search is a FindObject holding an open directory and a case-blind fnmatch mask. FindFirstFile
 * registers it as a handle only after a first match, FindNextFile pulls further entries, and
 * FindClose releases the handle.
 */
#include "platform/io/filesystem.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/lasterror.h"
#include "platform/io/path.h"

namespace {

// Windows file times count 100 ns steps from 1601-01-01.
FILETIME ToFileTime(const timespec& ts) {
  constexpr unsigned long long kEpochDifference = 116444736000000000ULL;
  // The offset is added after scaling: tv_sec 1 with tv_nsec 500 gives 10000005 steps plus the
  // offset.
  const unsigned long long v = static_cast<unsigned long long>(ts.tv_sec) * 10000000ULL +
                               static_cast<unsigned long long>(ts.tv_nsec) / 100 + kEpochDifference;
  // The low 32 bits go to dwLowDateTime and the rest to dwHighDateTime.
  return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

class FindObject final : public zorbel::KernelObject {
 public:
  ~FindObject() override {
    // Runs when the last reference goes, whether the handle was released or never registered.
    if (dir) ::closedir(dir);
  }

  // Fills `data` with the next matching entry; false at the end.
  bool Next(WIN32_FIND_DATA* data) {
    while (dir) {
      errno = 0;
      const dirent* e = ::readdir(dir);
      if (!e) return false;
      const size_t len = std::strlen(e->d_name);
      // Such names are skipped without a trace, and the search goes on to the next entry.
      if (len >= MAX_PATH) continue;  // cannot be named in the result without cutting it
      if (::fnmatch(mask.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
      // Zeroing first leaves size and times at 0 when stat fails below.
      std::memset(data, 0, sizeof *data);
      std::memcpy(data->cFileName, e->d_name, len + 1);
      const std::string full = folder + "/" + e->d_name;
      struct stat st;
      // stat follows links, so a link reports its target's kind, size and times.
      if (::stat(full.c_str(), &st) == 0) {
        data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
        // Read-only means this process may not write the entry, whatever the mode bits allow
        // others.
        if (::access(full.c_str(), W_OK) != 0) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
          data->dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
        // NORMAL only ever stands alone: a writable plain file gets it, a read-only one does not.
        if (data->dwFileAttributes == 0) data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        const auto size = static_cast<unsigned long long>(st.st_size);
        data->nFileSizeLow = static_cast<DWORD>(size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->ftCreationTime = ToFileTime(st.st_ctim);
        data->ftLastAccessTime = ToFileTime(st.st_atim);
        data->ftLastWriteTime = ToFileTime(st.st_mtim);
      } else {
        data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;  // vanished or a broken link
      }
      return true;
    }
    return false;
  }

  DIR* dir = nullptr;
  std::string folder;
  std::string mask;
};

// Splits a search pattern into its folder and its name mask.
void SplitPattern(const char* pattern, std::string& folder, std::string& mask) {
  const std::string path = zorbel::NativePath(pattern);
  // For "Mode\*.zbdat" the folder is "Mode" and the mask "*.zbdat"; "/x" gives the folder "/", and
  // a bare "x" searches ".".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    mask = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    mask = path.substr(slash + 1);
  }
  // "*.*" means every entry, also names without a dot.
  if (mask == "*.*" || mask.empty()) mask = "*";
  // Brackets are plain characters in our patterns, not sets.
  std::string escaped;
  for (char c : mask) {
    // fnmatch would read "[ab]" as a set; escaped, it matches the name "[ab]" itself.
    if (c == '[' || c == ']') escaped += '\\';
    escaped += c;
  }
  mask = escaped;
}

}  // namespace

BOOL CreateDirectory(const char* path, LPSECURITY_ATTRIBUTES) {
  const std::string p = zorbel::NativePath(path);
  if (p.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (::mkdir(p.c_str(), 0777) == 0) return TRUE;
  // A missing parent folder is reported as ERROR_PATH_NOT_FOUND; other failures keep their errno
  // mapping.
  if (errno == ENOENT) {
    SetLastError(ERROR_PATH_NOT_FOUND);
  } else {
    zorbel::SetLastErrorFromErrno();
  }
  return FALSE;
}

BOOL DeleteFile(const char* path) {
  const std::string p = zorbel::NativePath(path);
  if (!p.empty() && ::unlink(p.c_str()) == 0) return TRUE;
  if (p.empty()) errno = ENOENT;
  zorbel::SetLastErrorFromErrno();
  return FALSE;
}

BOOL MoveFileEx(const char* existing, const char* newName, DWORD flags) {
  const std::string from = zorbel::NativePath(existing);
  const std::string to = zorbel::NativePath(newName);
  struct stat st;
  if (from.empty() || to.empty()) {
    errno = ENOENT;
  } else if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && ::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
  } else if (::rename(from.c_str(), to.c_str()) == 0) {
    return TRUE;
  }
  zorbel::SetLastErrorFromErrno();
  return FALSE;
}

DWORD GetFileAttributes(const char* path) {
  const std::string p = zorbel::NativePath(path);
  struct stat st;
  if (p.empty() || ::stat(p.c_str(), &st) != 0) {
    if (p.empty()) errno = ENOENT;
    zorbel::SetLastErrorFromErrno();
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attrs = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (::access(p.c_str(), W_OK) != 0) attrs |= FILE_ATTRIBUTE_READONLY;
  return attrs ? attrs : FILE_ATTRIBUTE_NORMAL;
}

HANDLE FindFirstFile(const char* pattern, LPWIN32_FIND_DATA data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // If the folder fails to open or nothing matches, the object is dropped unregistered and its
  // destructor closes the directory.
  auto search = std::make_shared<FindObject>();
  SplitPattern(pattern, search->folder, search->mask);
  search->dir = ::opendir(search->folder.c_str());
  if (!search->dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : zorbel::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  if (!search->Next(data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return zorbel::RegisterHandle(std::move(search));
}

BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data) {
  // A handle to another kind of object looks up as null and fails as ERROR_INVALID_HANDLE.
  auto object = zorbel::LookupHandleAs<FindObject>(search);
  if (!object || !data) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (object->Next(data)) return TRUE;
  SetLastError(ERROR_NO_MORE_FILES);
  return FALSE;
}

BOOL FindClose(HANDLE search) {
  if (!zorbel::LookupHandleAs<FindObject>(search)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return zorbel::ReleaseHandle(search) ? TRUE : FALSE;
}

DWORD GetModuleFileName(HMODULE, char* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  char path[4096];
  // readlink writes no terminator; one byte of path is kept free, and the copies below add one.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    zorbel::SetLastErrorFromErrno();
    buffer[0] = '\0';
    return 0;
  }
  const auto len = static_cast<DWORD>(n);
  // With size 10 and a 20-byte path, 9 bytes and a terminator are copied and 10 is returned.
  if (len >= size) {
    std::memcpy(buffer, path, size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path, len);
  buffer[len] = '\0';
  return len;
}
