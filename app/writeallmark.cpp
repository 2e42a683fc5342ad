#include "app/writeallmark.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/protocol.h"
#include "platform/core/exception.h"
#include "platform/core/lasterror.h"
#include "platform/core/log.h"
#include "platform/core/process.h"
#include "platform/io/file.h"
#include "platform/io/filesystem.h"

namespace {

constexpr const char* kMarkName = "write-all.mark";
// The most a mark holds ("25 2147483647 9223372036854775807\n"); a longer file is not one the
// program wrote.
constexpr UINT kMarkBytes = 34;

// A decimal number of digits only, no larger than `most`; -1 for anything else. Nineteen digits
// stay within 64 bits.
long long NumberOf(std::string_view text, unsigned long long most) {
  if (text.empty() || text.size() > 19) return -1;
  unsigned long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return number <= most ? static_cast<long long>(number) : -1;
}

struct Mark {
  int module = -1;              // -1: not a mark the program wrote
  zorbel::ProcessStamp writer;  // id 0: a mark of an older program, which named no writer
};

// The mark's one line: the module as a decimal number, then the process that wrote it (its id
// and its start), each after a space, then a line end.
Mark MarkOf(std::string_view text) {
  Mark mark;
  if (text.empty() || text.back() != '\n') return mark;
  text.remove_suffix(1);
  std::string_view fields[3];
  int count = 0;
  for (;;) {
    if (count == 3) return mark;  // a fourth field
    const std::size_t space = text.find(' ');
    fields[count++] = text.substr(0, space);
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  if (count == 2) return mark;
  const long long module = NumberOf(fields[0], kBlockModuleCount - 1);
  const long long id = count == 3 ? NumberOf(fields[1], 0x7FFFFFFF) : 0;
  const long long start = count == 3 ? NumberOf(fields[2], ~0ULL >> 1) : 0;
  if (module < 0 || id < 0 || start < 0 || (count == 3 && id == 0)) return mark;
  mark.module = static_cast<int>(module);
  mark.writer = {static_cast<long>(id), static_cast<std::uint64_t>(start)};
  return mark;
}

}  // namespace

CWriteAllMark::CWriteAllMark()
    : CWriteAllMark(UserStateFolder("zorbel", std::getenv("XDG_STATE_HOME"), std::getenv("HOME")) + "/" +
                    kMarkName) {}

CWriteAllMark::CWriteAllMark(std::string path) : m_path(std::move(path)) {}

void CWriteAllMark::Begin() {
  m_bWriteFailed = false;
  m_bWritten = false;
  m_writer = zorbel::ThisProcess();
  m_module = 0;
  Write(m_module);
}

void CWriteAllMark::Reached(int module) {
  if (!Following() || module == m_module) return;
  m_module = module;
  Write(module);
}

void CWriteAllMark::Clear() {
  if (!Following()) return;
  m_module = -1;
  if (!m_bWritten) {
    ZorbelLog("write-all: the box confirmed it all; no mark of it was written, so none is removed\n");
    return;
  }
  if (!DeleteFile(m_path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
    ZorbelLog("write-all: its mark %s could not be removed: %s\n", m_path.c_str(),
              zorbel::LastErrorReason().GetString());
}

void CWriteAllMark::Leave() { m_module = -1; }

void CWriteAllMark::Write(int module) {
  const std::string folder = std::filesystem::path(m_path).parent_path().string();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const CString reason =
      WriteFileWhole(folder.c_str(), m_path.c_str(), ".write-all.", [this, module](CFile& file) -> CString {
        char text[kMarkBytes + 1];
        const int length = m_writer.id == 0
                               ? std::snprintf(text, sizeof text, "%d\n", module)
                               : std::snprintf(text, sizeof text, "%d %ld %llu\n", module, m_writer.id,
                                               static_cast<unsigned long long>(m_writer.start));
        file.Write(text, static_cast<UINT>(length));
        return CString();
      });
  m_bWritten = m_bWritten || reason.IsEmpty();
  // The write goes on all the same: the mark only tells the next start.
  if (reason.IsEmpty() || m_bWriteFailed) return;
  ZorbelLog("write-all: its mark %s could not be written: %s\n", m_path.c_str(), reason.GetString());
  m_bWriteFailed = true;
}

int CWriteAllMark::Take() {
  CFile file;
  CFileException error;
  if (!file.Open(m_path.c_str(), CFile::modeRead, &error)) {
    if (error.m_cause != CFileException::fileNotFound)
      ZorbelLog("start: the write-all mark %s could not be read (%s): ignored\n", m_path.c_str(),
                FileErrorReason(error).GetString());
    return -1;
  }
  char text[kMarkBytes + 1];
  UINT read = 0;
  try {
    read = file.Read(text, sizeof text);
  } catch (CFileException* e) {
    e->Delete();
  }
  file.Abort();
  const Mark mark = MarkOf(std::string_view(text, read));
  // Another copy of the program sharing this state folder is writing to its box now: its mark is
  // its own. One of this process's is from a main window of it that has gone.
  if (mark.module >= 0 && mark.writer.id != 0 && mark.writer != zorbel::ThisProcess() &&
      zorbel::IsRunning(mark.writer))
    return -1;
  const int module = mark.module;
  if (module < 0) ZorbelLog("start: the write-all mark %s names no module: ignored\n", m_path.c_str());
  if (!DeleteFile(m_path.c_str()))
    ZorbelLog("start: the write-all mark %s could not be removed: %s\n", m_path.c_str(),
              zorbel::LastErrorReason().GetString());
  return module;
}
