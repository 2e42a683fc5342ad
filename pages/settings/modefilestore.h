// Preset files (".zbdat", the whole parameter set) and hidden mode files (".zfhdat", the hidden
// EQs) in the "Mode" folder: one store per kind, told apart by extension, stream and size.
// Names come from the user, so every name is checked before it becomes a path, a file is written
// under a temporary name and replaces the old one only when complete, and a load takes a file of
// exactly the stream's size or nothing.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CAudioData;
class CArchive;

namespace zorbel::pages {

enum class ModeFileName {
  kOk,
  kEmpty,
  kTooLong,      // more than 20 GBK bytes (10 Chinese characters)
  kNoGbkForm,    // a character the box's GBK names cannot hold
  kBadChar,      // a folder separator, \ / : * ? " < > |
  kControlChar,  // a control character (a line break, a tab)
  kDotName,      // "." or ".."
  kEdge,         // a leading or trailing dot or space
  kDeviceName,   // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
  kNotText,      // bytes that are text in neither UTF-8 nor GBK (a name made elsewhere)
};

// A name (without extension) checked for use as a file name: the typed one, or a file's own bytes,
// which are checked as the text they stand for (as ShownName reads them). Device names are refused on this
// system too, so that the files stay usable where they are special.
ModeFileName CheckModeFileName(const CString& name);
// The first character of the name (as UTF-8) that has no GBK form; empty when there is none.
CString FirstCharWithoutGbkForm(const CString& name);
// A file name of the folder as the user is shown it: the text its bytes stand for in UTF-8 or in GBK
// (as names copied from a Chinese Windows machine are; zorbel::DecodeName picks between readings
// that are both valid); else with each byte that does not decode written as \xNN. The file is
// still opened by its own bytes.
CString ShownName(const CString& fileName);

class CModeFileStore {
 public:
  static constexpr int kMaxFiles = 1000;
  static constexpr int kMaxNameBytes = 20;
  using Stream = void (CAudioData::*)(CArchive&);

  enum class Result {
    kOk,
    kBadName,      // the name is not a safe file name in the folder
    kOpenFailed,   // missing, unreadable or no regular file; nothing changed
    kBadFile,      // wrong size or content; the document is as it was
    kWriteFailed,  // the old file, if any, is as it was
  };

  // extension with its dot; stream one of CAudioData's two file streams; fileBytes its size.
  CModeFileStore(const char* extension, Stream stream, int fileBytes);

  const CString& GetExtension() const { return m_strExtension; }
  // The folder the store works in; the program's mode folder unless set.
  void SetFolder(const CString& folder) { m_strFolder = folder; }
  CString GetFolder() const;

  // Reads the folder again: the matching names sorted by name, letter case aside, at most
  // kMaxFiles (the first ones the folder gives when there are more). Returns the count.
  int List();
  int GetCount() const { return m_nCount; }
  // More matching files than the table holds were found by the last listing.
  BOOL IsTruncated() const { return m_bTruncated; }
  // Name with extension, and the name shown (up to its last dot); empty outside the listing.
  CString GetFileName(int index) const;
  CString GetTitle(int index) const;

  // The file in the folder now whose name, as the list shows it (ShownName), is title + extension:
  // that name itself, else one that differs from it in letter case only. Its own name (its own
  // bytes) goes to `actual`.
  BOOL FindExisting(const CString& title, CString& actual) const;
  // Full path of a file name in the folder, or empty when the name could leave it.
  CString PathOf(const CString& fileName) const;

  // Writes the document under fileName (with extension). Values the box cannot take are written
  // brought into range; the document's GetOutOfRangeSections() then names their sections. When
  // nothing is written, `why` (when given) says why, in the system's words where it refused.
  Result Save(CAudioData& doc, const CString& fileName, CString* why = nullptr) const;
  // Reads fileName into the document: all of it or nothing. When nothing is read, `why` (when
  // given) says why: the system's reason (or that it is no regular file: a pipe, say, which is
  // never waited for), the size found and the size expected, or the sections holding values the
  // box cannot take.
  Result Load(CAudioData& doc, const CString& fileName, CString* why = nullptr) const;
  // FALSE when the file is still there or was never one of the folder's; `why` then says why.
  BOOL Delete(const CString& fileName, CString* why = nullptr) const;

 private:
  Result Read(CAudioData& doc, const CString& fileName, CString& why) const;
  // "preset" or "hidden mode", as the messages name the files.
  const char* Kind() const;

  CString m_strExtension;
  Stream m_stream;
  int m_nFileBytes;
  CString m_strFolder;
  CString m_strNames[kMaxFiles];
  int m_nCount = 0;
  BOOL m_bTruncated = FALSE;
};

}  // namespace zorbel::pages
