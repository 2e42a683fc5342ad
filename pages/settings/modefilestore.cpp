/*
 * Checks mode file names, lists the files of one kind in the mode folder, and reads, writes and
 * deletes them through the store's CAudioData stream member. Every file step passes its name
 * through PathOf first, and a name that gets no path is refused before any file is touched. List
 * fills the name table that GetFileName and GetTitle read, so an index always refers to the last
 * listing. Save writes through WriteFileWhole and checks the byte count, while Read checks the
 * size before streaming anything.
 */
#include "pages/settings/modefilestore.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/audiodata.h"
#include "model/modefolder.h"
#include "platform/core/gbk.h"
#include "platform/core/lasterror.h"
#include "platform/io/archive.h"
#include "platform/io/file.h"
#include "platform/io/filesystem.h"

namespace zorbel::pages {

namespace {

constexpr const char* kRefusedChars = "\\/:*?\"<>|";

// Trailing spaces of the base are trimmed and case is ignored, so "nul .txt" gives base "NUL" and
// is a device, while "COM0" fails the '1'..'9' test and is not.
BOOL IsDeviceName(const CString& name) {
  // The part before the first dot counts: "nul.txt" is the device as well.
  CString base = name;
  const int dot = base.Find('.');
  if (dot >= 0) base = base.Left(dot);
  base.TrimRight(" ");
  base.MakeUpper();
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* device : kDevices)
    if (base == device) return TRUE;
  if (base.GetLength() == 4 && (base.Left(3) == "COM" || base.Left(3) == "LPT"))
    return base[3] >= '1' && base[3] <= '9';
  return FALSE;
}

// The name shown: up to the last dot.
CString TitleOf(const CString& fileName) {
  // With no dot the whole name is the title, and "a.b.zbdat" gives "a.b".
  const int dot = fileName.ReverseFind('.');
  return dot >= 0 ? fileName.Left(dot) : fileName;
}

// The text a file name's bytes stand for (UTF-8, or GBK as names copied from a Chinese Windows
// machine are); FALSE when they are neither.
BOOL NameText(const CString& name, CString& text) {
  return DecodeName(name.GetString(), name.GetLength(), NameReading::kUtf8, text);
}

// The rules for a name as text.
ModeFileName CheckNameText(const CString& name) {
  // GbkLength is negative when some character has no GBK form, and it counts GBK bytes: 10 Chinese
  // characters are 20 bytes and pass, 11 are 22 and give kTooLong. The checks run in this order,
  // so a name that is both too long and holds a tab reports kTooLong.
  const int bytes = GbkLength(name.GetString());
  if (bytes < 0) return ModeFileName::kNoGbkForm;
  if (bytes > CModeFileStore::kMaxNameBytes) return ModeFileName::kTooLong;
  for (int i = 0; i < name.GetLength(); ++i) {
    // Bytes are compared unsigned, so only ASCII control bytes and DEL match here and the bytes
    // 0x80 and up of multibyte characters never do.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return ModeFileName::kControlChar;
    for (const char* r = kRefusedChars; *r; ++r)
      if (c == static_cast<unsigned char>(*r)) return ModeFileName::kBadChar;
  }
  if (name == "." || name == "..") return ModeFileName::kDotName;
  const char first = name[0], last = name[name.GetLength() - 1];
  if (first == '.' || first == ' ' || last == '.' || last == ' ') return ModeFileName::kEdge;
  if (IsDeviceName(name)) return ModeFileName::kDeviceName;
  return ModeFileName::kOk;
}

}  // namespace

// Empty is caught before decoding. A name whose bytes decode is judged by the characters they
// stand for, so a GBK-encoded name made elsewhere passes or fails just as the same text typed
// would.
ModeFileName CheckModeFileName(const CString& name) {
  if (name.IsEmpty()) return ModeFileName::kEmpty;
  CString text;
  return NameText(name, text) ? CheckNameText(text) : ModeFileName::kNotText;
}

// Walks the name one UTF-8 character at a time, a lead byte plus the following 10xxxxxx
// continuation bytes, and tries each character alone with GbkLength, returning the first one that
// has no form.
CString FirstCharWithoutGbkForm(const CString& name) {
  const std::string text(name.GetString(), static_cast<size_t>(name.GetLength()));
  size_t at = 0;
  while (at < text.size()) {
    // One UTF-8 character: its lead byte and the continuation bytes after it.
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    const std::string one = text.substr(at, end - at);
    if (GbkLength(one.c_str()) < 0) return CString(one.c_str());
    at = end;
  }
  return CString();
}

// The decoded text is used when there is one. Otherwise each valid UTF-8 character is copied and
// each other byte becomes four characters, so a lone byte 0xFF shows as "\xFF", which fits the
// 8-byte buffer with its terminator.
CString ShownName(const CString& fileName) {
  CString text;
  if (NameText(fileName, text)) return text;
  const std::string raw(fileName.GetString(), static_cast<size_t>(fileName.GetLength()));
  std::string shown;
  for (size_t at = 0; at < raw.size();) {
    const size_t n = Utf8CharAt(raw.data(), raw.size(), at);
    if (n > 0) {
      shown += raw.substr(at, n);
      at += n;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(raw[at++]));
      shown += escaped;
    }
  }
  return CString(shown.c_str());
}

CModeFileStore::CModeFileStore(const char* extension, Stream stream, int fileBytes)
    : m_strExtension(extension), m_stream(stream), m_nFileBytes(fileBytes) {}

CString CModeFileStore::GetFolder() const { return m_strFolder.IsEmpty() ? GetModeFolder() : m_strFolder; }

// The count and the flag are reset first, so a failed search leaves an empty listing rather than
// the previous one.
int CModeFileStore::List() {
  m_nCount = 0;
  m_bTruncated = FALSE;
  std::vector<CString> names;
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile((GetFolder() + "/*" + m_strExtension).GetString(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  BOOL more = TRUE;
  while (more) {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
    more = FindNextFile(search, &found);
  }
  FindClose(search);
  // By the names shown, letter case aside: the folder's own order is no order on most file systems.
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
    const int byTitle = TitleOf(a).CompareNoCase(TitleOf(b));
    if (byTitle != 0) return byTitle < 0;
    const int byName = a.CompareNoCase(b);
    return byName != 0 ? byName < 0 : a.Compare(b) < 0;
  });
  // The cut is taken after sorting, so the first kMaxFiles names in this order are kept and the
  // rest are dropped.
  m_bTruncated = names.size() > static_cast<size_t>(kMaxFiles);
  m_nCount = static_cast<int>(std::min(names.size(), static_cast<size_t>(kMaxFiles)));
  std::copy_n(names.begin(), m_nCount, m_strNames);
  return m_nCount;
}

CString CModeFileStore::GetFileName(int index) const {
  return index >= 0 && index < m_nCount ? m_strNames[index] : CString();
}

CString CModeFileStore::GetTitle(int index) const { return ShownName(TitleOf(GetFileName(index))); }

BOOL CModeFileStore::FindExisting(const CString& title, CString& actual) const {
  // Every file of the kind is looked at: a name that is not UTF-8 is typed as it is shown, never as
  // its bytes. A file of exactly that name comes first; of several others the first by name is
  // taken, whatever order the folder gives them in.
  const CString wanted = title + m_strExtension;
  CString sameCase, otherCase;
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile((GetFolder() + "/*" + m_strExtension).GetString(), &found);
  if (search == INVALID_HANDLE_VALUE) return FALSE;
  BOOL more = TRUE;
  // An exact byte match ends the search at once. Otherwise a file whose shown name equals wanted
  // goes to sameCase and one equal without case goes to otherCase, each keeping the smallest name
  // by Compare. For "Rock" with only "rock.zbdat" and "ROCK.zbdat" present, otherCase ends as
  // "ROCK.zbdat".
  for (; more; more = FindNextFile(search, &found)) {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const CString name = found.cFileName;
    if (name == wanted) {
      sameCase = name;
      break;
    }
    // The title is decoded but the extension keeps the file's own bytes, so a file whose extension
    // differs in case from m_strExtension never matches as sameCase.
    const CString shown = ShownName(TitleOf(name)) + name.Right(m_strExtension.GetLength());
    if (shown == wanted && (sameCase.IsEmpty() || name.Compare(sameCase) < 0)) sameCase = name;
    if (shown.CompareNoCase(wanted) == 0 && (otherCase.IsEmpty() || name.Compare(otherCase) < 0))
      otherCase = name;
  }
  FindClose(search);
  actual = !sameCase.IsEmpty() ? sameCase : otherCase;
  return !actual.IsEmpty();
}

CString CModeFileStore::PathOf(const CString& fileName) const {
  // The name must be longer than the extension and end in it, letter case aside, so ".zbdat" alone
  // or "x.txt" gets no path.
  if (fileName.GetLength() <= m_strExtension.GetLength() ||
      fileName.Right(m_strExtension.GetLength()).CompareNoCase(m_strExtension) != 0)
    return CString();
  // Listed names were made by other programs too: only what could leave the folder is refused.
  if (fileName.Find('/') >= 0 || fileName.Find('\\') >= 0) return CString();
  const CString folder = GetFolder();
  const CString path = folder + "/" + fileName;
  // The file's own folder must be the mode folder itself.
  return path.Left(path.ReverseFind('/')) == folder ? path : CString();
}

CModeFileStore::Result CModeFileStore::Save(CAudioData& doc, const CString& fileName, CString* why) const {
  const CString path = PathOf(fileName);
  const CString title = fileName.Left(fileName.GetLength() - m_strExtension.GetLength());
  // The title is checked again here, so the store refuses a bad name whichever caller passes it.
  if (path.IsEmpty() || CheckModeFileName(title) != ModeFileName::kOk) {
    if (why) *why = "not a file of the mode folder";
    return Result::kBadName;
  }
  const CString folder = GetFolder();
  // The folder is made when it is missing, and the result is not checked.
  CreateDirectory(folder.GetString(), nullptr);
  const CString reason = WriteFileWhole(
      folder.GetString(), path.GetString(), ("." + fileName + ".").GetString(), [&](CFile& file) -> CString {
        try {
          CArchive ar(&file, CArchive::store, CArchive::kDefaultBufferSize);
          (doc.*m_stream)(ar);
          ar.Close();
        } catch (CFileException*) {
          throw;
        } catch (CException* e) {
          e->Delete();
          return "the document could not be written";
        }
        file.Flush();
        // The length after Flush must equal m_nFileBytes exactly. A stream that writes any other
        // count makes the save kWriteFailed with "N of M bytes written".
        const ULONGLONG written = file.GetLength();
        CString shortfall;
        if (written != static_cast<ULONGLONG>(m_nFileBytes))
          shortfall.Format("%llu of %d bytes written", written, m_nFileBytes);
        return shortfall;
      });
  if (!reason.IsEmpty()) {
    if (why) *why = reason;
    return Result::kWriteFailed;
  }
  return Result::kOk;
}

CModeFileStore::Result CModeFileStore::Load(CAudioData& doc, const CString& fileName, CString* why) const {
  CString reason;
  // Read always sets a reason, and it is copied out only when the caller gave somewhere to put it.
  const Result result = Read(doc, fileName, reason);
  if (why) *why = reason;
  return result;
}

CModeFileStore::Result CModeFileStore::Read(CAudioData& doc, const CString& fileName, CString& why) const {
  const CString path = PathOf(fileName);
  if (path.IsEmpty()) {
    why = "not a file of the mode folder";
    return Result::kBadName;
  }
  CFile file;
  CFileException error;
  if (!file.Open(path.GetString(), CFile::modeRead | CFile::typeBinary, &error)) {
    why = "cannot be read: " + FileErrorReason(error);
    return Result::kOpenFailed;
  }
  // Starts as kBadFile, so a size mismatch and a stream failure other than a file error both
  // report kBadFile.
  Result result = Result::kBadFile;
  try {
    // A file of another size is not one of ours: nothing of it is read.
    const ULONGLONG size = file.GetLength();
    // The size is checked before any archive is made, so a file of the wrong size leaves the
    // document untouched.
    if (size != static_cast<ULONGLONG>(m_nFileBytes)) {
      why.Format("not a %s file of this size: %llu bytes found, %d expected", Kind(), size, m_nFileBytes);
    } else {
      CArchive ar(&file, CArchive::load, CArchive::kDefaultBufferSize);
      // The document takes the whole stream or keeps what it had.
      (doc.*m_stream)(ar);
      ar.Close();
      result = Result::kOk;
    }
  } catch (CFileException* e) {
    why = "cannot be read: " + FileErrorReason(*e);
    result = Result::kOpenFailed;
    e->Delete();
  } catch (CException* e) {
    e->Delete();
    // When the stream stopped, the sections the document found out of range are named if there are
    // any; otherwise the reason is generic.
    if (!doc.GetOutOfRangeSections().IsEmpty())
      why = "holds values the box cannot take in: " + doc.GetOutOfRangeSections();
    else
      why = "cannot be read to its end";
  }
  // Runs on every path after a successful open, including after a caught exception.
  file.Abort();
  return result;
}

const char* CModeFileStore::Kind() const {
  // Any stream other than SerializeHide is named a preset.
  return m_stream == &CAudioData::SerializeHide ? "hidden mode" : "preset";
}

BOOL CModeFileStore::Delete(const CString& fileName, CString* why) const {
  const CString path = PathOf(fileName);
  if (path.IsEmpty()) {
    if (why) *why = "not a file of the mode folder";
    return FALSE;
  }
  if (DeleteFile(path.GetString())) return TRUE;
  // The reason comes from the system's last error after DeleteFile failed.
  if (why) *why = LastErrorReason();
  return FALSE;
}

}  // namespace zorbel::pages
