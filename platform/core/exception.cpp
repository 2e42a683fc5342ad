#include "platform/core/exception.h"

#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

BOOL CopyMessage(const char* text, char* buffer, UINT maxChars, UINT* helpContext) {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  std::strncpy(buffer, text, maxChars - 1);
  buffer[maxChars - 1] = '\0';
  return TRUE;
}

}  // namespace

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (buffer && maxChars) buffer[0] = '\0';
  return FALSE;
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
    default:
      return genericException;
  }
}

BOOL CFileException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const {
  static const char* const kTexts[] = {"No error",
                                       "Unknown file error",
                                       "File not found",
                                       "Bad path",
                                       "Too many open files",
                                       "Access denied",
                                       "Invalid file",
                                       "Cannot remove the current folder",
                                       "Folder full",
                                       "Seek error",
                                       "Hardware input/output error",
                                       "Sharing violation",
                                       "Lock violation",
                                       "Disk full",
                                       "End of file"};
  const int n = static_cast<int>(sizeof kTexts / sizeof kTexts[0]);
  CString text = kTexts[m_cause >= 0 && m_cause < n ? m_cause : genericException];
  if (!m_strFileName.IsEmpty()) text += CString(": ") + m_strFileName;
  return CopyMessage(text, buffer, maxChars, helpContext);
}

BOOL CArchiveException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const {
  static const char* const kTexts[] = {"No error",
                                       "Unknown archive error",
                                       "Archive is read-only",
                                       "End of file",
                                       "Archive is write-only",
                                       "Bad index",
                                       "Bad class",
                                       "Bad schema"};
  const int n = static_cast<int>(sizeof kTexts / sizeof kTexts[0]);
  CString text = kTexts[m_cause >= 0 && m_cause < n ? m_cause : genericException];
  if (!m_strFileName.IsEmpty()) text += CString(": ") + m_strFileName;
  return CopyMessage(text, buffer, maxChars, helpContext);
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
  throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const char* fileName) {
  throw new CArchiveException(cause, fileName);
}
