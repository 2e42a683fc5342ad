/*
 * Registers the exceptions' runtime classes and maps errno values to file-exception causes. The
 * throw helpers create each exception with new, so a catcher receives a pointer and releases it
 * with Delete.
 */
#include "platform/core/exception.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

int CFileException::OsErrorToException(LONG err) {
  switch (err) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case EWOULDBLOCK:
      return sharingViolation;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    // Any errno not listed, EINTR for one, becomes genericException.
    default:
      return genericException;
  }
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
  // Thrown as a pointer, so only catch clauses taking CException* or a derived pointer receive it.
  throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const char* fileName) {
  throw new CArchiveException(cause, fileName);
}
