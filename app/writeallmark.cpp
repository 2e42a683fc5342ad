#include "app/writeallmark.h"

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
#include "platform/io/file.h"
#include "platform/io/filesystem.h"

namespace {

constexpr const char* kMarkName = "write-all.mark";
// The most a mark holds ("25\n"); a longer file is not one the program wrote.
constexpr UINT kMarkBytes = 3;

// The mark's one line: the module as a decimal number, then a line end.
int ModuleOf(std::string_view text) {
  if (text.size() < 2 || text.size() > kMarkBytes || text.back() != '\n') return -1;
  int module = 0;
  for (char c : text.substr(0, text.size() - 1)) {
    if (c < '0' || c > '9') return -1;
    module = module * 10 + (c - '0');
  }
  return module < kBlockModuleCount ? module : -1;
}

}  // namespace

CWriteAllMark::CWriteAllMark()
    : CWriteAllMark(UserStateFolder("zorbel", std::getenv("XDG_STATE_HOME"), std::getenv("HOME")) + "/" +
                    kMarkName) {}

CWriteAllMark::CWriteAllMark(std::string path) : m_path(std::move(path)) {}

void CWriteAllMark::Begin() {
  m_bWriteFailed = false;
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
      WriteFileWhole(folder.c_str(), m_path.c_str(), ".write-all.", [module](CFile& file) -> CString {
        char text[8];
        const int length = std::snprintf(text, sizeof text, "%d\n", module);
        file.Write(text, static_cast<UINT>(length));
        return CString();
      });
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
  const int module = ModuleOf(std::string_view(text, read));
  if (module < 0) ZorbelLog("start: the write-all mark %s names no module: ignored\n", m_path.c_str());
  if (!DeleteFile(m_path.c_str()))
    ZorbelLog("start: the write-all mark %s could not be removed: %s\n", m_path.c_str(),
              zorbel::LastErrorReason().GetString());
  return module;
}
