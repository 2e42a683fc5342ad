// CFile: an unbuffered binary file. Open reports failure by its result (and an optional
// CFileException); Read, Write and the constructor that opens throw CFileException*.
#pragma once

#include <functional>
#include <string>

#include "platform/core/cstring.h"
#include "platform/core/exception.h"
#include "platform/core/object.h"

typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };

  CFile();
  // Opens at once; throws CFileException* on failure.
  CFile(const char* fileName, UINT openFlags);
  ~CFile() override;

  // FALSE on failure; `error`, when given, then holds the cause and the system's error number.
  // Only a regular file opens, and never after a wait: a folder is refused as accessDenied
  // (EISDIR), anything else (a pipe, a device) as invalidFile with no system error.
  virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  // Creates a file of a fresh name in `folder` (prefix, random characters, ".tmp") and opens it
  // for writing. An existing name is never taken, and a link standing at the name is never
  // followed, so nothing outside the folder can be written through it. GetFilePath() names it.
  BOOL OpenNewTemporary(const char* folder, const char* prefix, CFileException* error = nullptr);
  // Reads up to `count` bytes; fewer only at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void Flush();
  // Closes; throws when the system reports a failure.
  virtual void Close();
  // Closes and ignores every failure.
  virtual void Abort();

  BOOL IsOpen() const { return m_fd >= 0; }
  CString GetFilePath() const { return m_strFileName; }

 private:
  [[noreturn]] void ThrowErrno(int err) const;
  // Opens the native path with open(2) flags; on failure the last error and `error` say why.
  BOOL OpenNative(const std::string& path, int flags, const char* fileName, CFileException* error);

  int m_fd = -1;
  CString m_strFileName;
};

// What a file error was, in the system's words: "not a regular file" for a name the open refused
// by its kind, else the text of the system's error number ("unknown error" without one).
CString FileErrorReason(const CFileException& error);

// Writes a file whole, as the program writes every file: `write` fills a new temporary file in
// `folder` (its name begun with `prefix`), which then replaces `path` in one step. `write` throws
// CFileException* or returns a reason of its own for a failure (empty: written). On any failure
// the old file stays as it was and no temporary file is left; returns the reason, empty on success.
CString WriteFileWhole(const char* folder, const char* path, const char* prefix,
                       const std::function<CString(CFile&)>& write);
