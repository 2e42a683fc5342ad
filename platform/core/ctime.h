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
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : m_span(((static_cast<std::time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  std::time_t GetTimeSpan() const { return m_span; }
  std::time_t GetTotalSeconds() const { return m_span; }
  std::time_t GetTotalMinutes() const { return m_span / 60; }
  std::time_t GetTotalHours() const { return m_span / 3600; }
  std::time_t GetDays() const { return m_span / 86400; }
  int GetHours() const { return static_cast<int>(m_span / 3600 % 24); }
  int GetMinutes() const { return static_cast<int>(m_span / 60 % 60); }
  int GetSeconds() const { return static_cast<int>(m_span % 60); }

  CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
  CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
  auto operator<=>(const CTimeSpan&) const = default;

 private:
  std::time_t m_span = 0;
};

class CTime {
 public:
  CTime() = default;
  CTime(std::time_t t) : m_time(t) {}
  // Local time; seconds past the field ranges carry over as the C library's mktime does.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

  static CTime GetCurrentTime();

  std::time_t GetTime() const { return m_time; }
  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  int GetDayOfWeek() const { return Local().tm_wday + 1; }  // 1 = Sunday

  // strftime in the "C" locale on the local time.
  CString Format(const char* format) const;
  CString FormatGmt(const char* format) const;

  CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
  CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
  CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
  auto operator<=>(const CTime&) const = default;

 private:
  std::tm Local() const;

  std::time_t m_time = 0;
};
