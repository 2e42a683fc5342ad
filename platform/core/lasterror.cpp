/*
 * Keeps a per-thread error code and, when it came from errno, the errno itself, so LastErrorReason
 * can give the system's text. SetLastError clears the kept errno, so a later plain code never
 * shows an older system message.
 */
#include "platform/core/lasterror.h"

#include <cerrno>
#include <system_error>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
thread_local int t_lastErrno = 0;  // behind t_lastError when a system call set it
}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) {
  t_lastError = code;
  t_lastErrno = 0;
}

namespace zorbel {

DWORD ErrorFromErrno(int err) {
  // Several errno values share one code (ENOTDIR and ELOOP both give ERROR_PATH_NOT_FOUND); any
  // value not listed gives ERROR_GEN_FAILURE.
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_INVALID_NAME;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EWOULDBLOCK:
      return ERROR_SHARING_VIOLATION;
    case ETIMEDOUT:
      return ERROR_TIMEOUT;
    default:
      return ERROR_GEN_FAILURE;
  }
}

void SetLastErrorFromErrno() { SetLastErrorFromErrno(errno); }

void SetLastErrorFromErrno(int err) {
  SetLastError(ErrorFromErrno(err));
  // Must come after SetLastError, which clears it.
  t_lastErrno = err;
}

CString LastErrorReason() {
  if (t_lastErrno != 0) return CString(std::generic_category().message(t_lastErrno).c_str());
  CString text;
  // With no kept errno, code 6 reads "error 6".
  text.Format("error %lu", static_cast<unsigned long>(t_lastError));
  return text;
}

}  // namespace zorbel
