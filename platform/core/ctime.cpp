#include "platform/core/ctime.h"

#include "platform/core/clock.h"

CTime CTime::GetCurrentTime() {
  zorbel::IClock& clock = zorbel::Clock();
  if (&clock == &zorbel::RealClock()) return CTime(std::time(nullptr));
  // A virtual clock counts from its own start; anchor it at the moment it was first seen here.
  static const std::time_t anchor = std::time(nullptr);
  return CTime(anchor + static_cast<std::time_t>(clock.NowMicros() / 1000000));
}
