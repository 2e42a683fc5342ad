/*
 * Wraps a POSIX file descriptor as CFile, mapping open flags to open(2) and errno to
 * CFileException. Every open goes through OpenNative, which admits only regular files. Read and
 * Write loop until every byte has moved or the file ends. WriteFileWhole combines OpenNewTemporary
 * and MoveFileEx so that a file is replaced by one rename.
 */
#include "platform/io/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/core/lasterror.h"
#include "platform/core/regularfile.h"
#include "platform/io/filesystem.h"
#include "platform/io/path.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile() = default;

CFile::CFile(const char* fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CFile::~CFile() {
  // A destructor cannot report a failed close, so Abort drops it.
  if (m_fd >= 0) Abort();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
  if (m_fd >= 0) Abort();
  int flags = O_CLOEXEC;
  // Only the low two bits pick the access, and 0x3 falls to read-write. The share, inherit and
  // type flags change nothing, and O_CLOEXEC is always set.
  switch (openFlags & 0x3) {
    case modeRead:
      flags |= O_RDONLY;
      break;
    case modeWrite:
      flags |= O_WRONLY;
      break;
    default:
      flags |= O_RDWR;
      break;
  }
  if (openFlags & modeCreate) {
    flags |= O_CREAT;
    // modeCreate alone empties an existing file; with modeNoTruncate its contents stay.
    if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
  }
  return OpenNative(zorbel::NativePath(fileName), flags, fileName, error);
}

BOOL CFile::OpenNewTemporary(const char* folder, const char* prefix, CFileException* error) {
  if (m_fd >= 0) Abort();
  // O_EXCL fails on any existing name, a link (even a dangling one) included; O_NOFOLLOW says so
  // once more. A name someone else took only costs another draw.
  static std::atomic<unsigned> drawn{0};
  static const unsigned seed = std::random_device{}();
  const std::string base = zorbel::NativePath(folder) + "/" + prefix;
  CFileException local;
  CFileException* why = error ? error : &local;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char unique[16];
    // Each call takes a new counter value, multiplies it, mixes it with a per-process seed and
    // prints it as 8 hex digits between the prefix and ".tmp".
    std::snprintf(unique, sizeof unique, "%08x", seed ^ (drawn.fetch_add(1) * 2654435761u));
    const std::string path = base + unique + ".tmp";
    if (OpenNative(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, path.c_str(), why))
      return TRUE;
    // Only a name collision earns another draw; any other failure ends the search with `why`
    // describing it. After 100 collisions the result is FALSE with EEXIST.
    if (why->m_lOsError != EEXIST) return FALSE;
  }
  return FALSE;
}

BOOL CFile::OpenNative(const std::string& path, int flags, const char* fileName, CFileException* error) {
  if (error) {
    error->m_cause = CFileException::none;
    error->m_lOsError = 0;
    error->m_strFileName = fileName;
  }
  int err = ENOENT;
  const int fd = path.empty() ? -1 : OpenRegularFile(path.c_str(), flags, &err);
  if (fd < 0) {
    const bool other = err == kNotRegularFile;
    zorbel::SetLastErrorFromErrno(other ? EINVAL : err);
    if (error) {
      // A file that is not regular is refused as invalidFile, while the last error reads EINVAL.
      error->m_cause = other ? CFileException::invalidFile : CFileException::OsErrorToException(err);
      error->m_lOsError = err;
    }
    return FALSE;
  }
  m_fd = fd;
  m_strFileName = fileName;
  return TRUE;
}

void CFile::ThrowErrno(int err) const {
  AfxThrowFileException(CFileException::OsErrorToException(err), err, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) ThrowErrno(EBADF);
  if (count == 0) return 0;
  if (!buffer) ThrowErrno(EINVAL);
  auto* p = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    // A short read is continued, so fewer than count bytes mean the end of the file was reached.
    const ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0) ThrowErrno(EBADF);
  if (count == 0) return;
  if (!buffer) ThrowErrno(EINVAL);
  const auto* p = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::write(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    // A write that moves no bytes would loop forever, so it is reported as a full disk.
    if (n == 0) ThrowErrno(ENOSPC);
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) ThrowErrno(EBADF);
  const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  if (pos < 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  if (m_fd < 0) ThrowErrno(EBADF);
  struct stat st;
  if (::fstat(m_fd, &st) != 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Flush() {
  if (m_fd < 0) return;
  // Descriptors that cannot be synced give EINVAL or EROFS; those are not treated as failures
  // here.
  if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
  if (m_fd < 0) return;
  const int fd = m_fd;
  // Cleared first, so a close that throws still leaves the object closed and the destructor never
  // closes the number again. EINTR counts as closed.
  m_fd = -1;
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

CString FileErrorReason(const CFileException& error) {
  // invalidFile without a positive system number marks a file refused because of its kind.
  if (error.m_cause == CFileException::invalidFile && error.m_lOsError <= 0) return "not a regular file";
  return error.m_lOsError > 0
             ? CString(std::generic_category().message(static_cast<int>(error.m_lOsError)).c_str())
             : CString("unknown error");
}

CString WriteFileWhole(const char* folder, const char* path, const char* prefix,
                       const std::function<CString(CFile&)>& write) {
  // A fresh name of our own: whatever stands at an older temporary name (a link, say) is left
  // alone, and the rename replaces the name in the folder, never what a link there points to.
  CFile file;
  CFileException error;
  if (!file.OpenNewTemporary(folder, prefix, &error)) return FileErrorReason(error);
  const CString temp = file.GetFilePath();
  CString reason;
  try {
    reason = write(file);
    // Closing inside the try lets a failed close throw and become the reason, so a file the system
    // did not fully write is never renamed into place.
    if (reason.IsEmpty()) file.Close();
  } catch (CFileException* e) {
    reason = FileErrorReason(*e);
    e->Delete();
  }
  // Closes the file when write returned a reason or threw; after a successful Close it does
  // nothing.
  file.Abort();
  if (reason.IsEmpty() && !MoveFileEx(temp.GetString(), path, MOVEFILE_REPLACE_EXISTING))
    reason = zorbel::LastErrorReason();
  if (!reason.IsEmpty()) DeleteFile(temp.GetString());
  return reason;
}
