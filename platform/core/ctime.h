// CTime (whole seconds of calendar time) and CTimeSpan. The current time follows the clock in
// force (platform/core/clock.h): under a test's virtual clock it advances with that clock.
#pragma once

#include <ctime>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CTimeSpan {
 public:
  CTimeSpan() = default;
  CTimeSpan(std::time_t seconds) : m_span(seconds) {}

  std::time_t GetTotalSeconds() const { return m_span; }

 private:
  std::time_t m_span = 0;
};

class CTime {
 public:
  CTime() = default;
  CTime(std::time_t t) : m_time(t) {}

  static CTime GetCurrentTime();

  CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }

 private:
  std::time_t m_time = 0;
};
