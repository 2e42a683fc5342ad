// Processes as a file written for later can name them: by id and by when they started, so that an
// id the system has since given to another process is never taken for the one that wrote it.
#pragma once

#include <cstdint>

namespace zorbel {

struct ProcessStamp {
  long id = 0;              // 0: not known
  std::uint64_t start = 0;  // the system's clock ticks from its boot to the process's start

  bool operator==(const ProcessStamp&) const = default;
};

// This process; an id of 0 where the system does not tell its start.
ProcessStamp ThisProcess();
// Whether that very process runs now: one of its id that started when it did and has not ended.
bool IsRunning(const ProcessStamp& process);

}  // namespace zorbel
