#include "platform/core/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace zorbel {
namespace {

std::mutex g_mutex;
std::string g_override;

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Resource names come from the program's own ids, but never let one climb out of the folder.
bool IsSafeRelative(const std::string& rel) {
  if (rel.empty() || rel[0] == '/') return false;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    if (rel.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folders that belong to the program itself, in search order; the last is an installed copy's.
std::vector<std::string> ProgramResourceFolders(const std::string& programFolder) {
  return {programFolder + "/resources", programFolder + "/../resources",
          programFolder + "/../share/zorbel/resources"};
}

}  // namespace

bool IsInstalledProgramFolder(const std::string& programFolder) {
  const std::vector<std::string> folders = ProgramResourceFolders(programFolder);
  for (const std::string& f : folders)
    if (IsFolder(f)) return f == folders.back();
  return false;
}

std::string ExecutableFolder() {
  // Read once: the program's file stays where it is while it runs, and every bitmap, icon and
  // text the program loads asks for it.
  static const std::string folder = [] {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return std::string(".");
    std::string path(buf.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  }();
  return folder;
}

void SetResourceFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = folder;
}

std::string FindResourceFile(const std::string& relativePath) {
  if (!IsSafeRelative(relativePath)) return std::string();
  std::vector<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_override.empty()) folders.push_back(g_override);
  }
  for (std::string& f : ProgramResourceFolders(ExecutableFolder())) folders.push_back(std::move(f));
#ifdef ZORBEL_RESOURCE_DIR
  folders.push_back(ZORBEL_RESOURCE_DIR);
#endif
  for (const std::string& f : folders) {
    std::string path = f + "/" + relativePath;
    if (IsFile(path)) return path;
  }
  return std::string();
}

}  // namespace zorbel
