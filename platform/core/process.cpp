#include "platform/core/process.h"

#include <unistd.h>

#include <sstream>
#include <string>

#include "platform/core/regularfile.h"

namespace zorbel {
namespace {

// The start of the process `id` as its /proc stat line gives it (the 22nd field, counted past the
// name, which may hold spaces and brackets); false for none, or one that has ended and waits to
// be reaped.
bool StartOf(long id, std::uint64_t* start) {
  const std::string stat = ReadSystemFile("/proc/" + std::to_string(id) + "/stat");
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return false;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string state, skipped;
  if (!(fields >> state) || state == "Z" || state == "X") return false;
  for (int field = 4; field < 22; ++field)
    if (!(fields >> skipped)) return false;
  return static_cast<bool>(fields >> *start);
}

}  // namespace

ProcessStamp ThisProcess() {
  ProcessStamp self;
  if (StartOf(::getpid(), &self.start)) self.id = ::getpid();
  return self;
}

bool IsRunning(const ProcessStamp& process) {
  std::uint64_t start = 0;
  return process.id > 0 && StartOf(process.id, &start) && start == process.start;
}

}  // namespace zorbel
