#include "platform/core/ctime.h"

#include <locale.h>

#include "platform/core/clock.h"

namespace {

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

CString FormatTm(const char* format, const std::tm& tm) {
  if (!format || !*format) return CString();
  // strftime gives 0 both for "too small" and for an empty result; grow a few times, then give up.
  for (size_t size = 128; size <= 16384; size *= 4) {
    std::string buf(size, '\0');
    const size_t n = strftime_l(buf.data(), buf.size(), format, &tm, CLocale());
    if (n > 0) {
      buf.resize(n);
      return CString(std::move(buf));
    }
  }
  return CString();
}

}  // namespace

CTime CTime::GetCurrentTime() {
  zorbel::IClock& clock = zorbel::Clock();
  if (&clock == &zorbel::RealClock()) return CTime(std::time(nullptr));
  // A virtual clock counts from its own start; anchor it at the moment it was first seen here.
  static const std::time_t anchor = std::time(nullptr);
  return CTime(anchor + static_cast<std::time_t>(clock.NowMicros() / 1000000));
}

CString CTime::Format(const char* format) const {
  std::tm tm{};
  localtime_r(&m_time, &tm);
  return FormatTm(format, tm);
}
