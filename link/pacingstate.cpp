#include "link/pacingstate.h"

#include <algorithm>
#include <cmath>

#include "model/stategroup.h"
#include "platform/ui/msgqueue.h"

#define PACING_STATE(X)                          \
  X(int, g_UsbIdleTicks, 0)                      \
  X(int, g_SerialIdleTicks, 0)                   \
  X(int, g_TcpIdleTicks, 0)                      \
  X(int, g_UsbIdlePoll, kStatusReadIdleTicks)    \
  X(int, g_SerialIdlePoll, kStatusReadIdleTicks) \
  X(int, g_TcpIdlePoll, kStatusReadIdleTicks)

PACING_STATE(ZORBEL_STATE_DEFINE)

void ResetPacingState() { PACING_STATE(ZORBEL_STATE_RESET) }

namespace {
constexpr unsigned long long kTickMicros = zorbel::kTimerTickMicros;
}

bool CAnswerPacing::Answered(unsigned long long sinceFirst, unsigned long long sinceLast, int writes) {
  if (writes > 1) {
    // As late after the last write as this box answers: the last write's answer, the earlier ones
    // lost (the box answers in order).
    const double late = static_cast<double>(sinceLast);
    if (m_bMeasured && std::fabs(late - m_smoothedMs) <= std::max(4 * m_variationMs, m_smoothedMs / 4))
      return false;
    m_nAtLeastMs = std::max(m_nAtLeastMs, sinceFirst);
    return true;
  }
  const double sample = static_cast<double>(sinceFirst);
  if (!m_bMeasured) {
    m_smoothedMs = sample;
    m_variationMs = sample / 2;
    m_bMeasured = true;
  } else {
    m_variationMs = 0.75 * m_variationMs + 0.25 * std::fabs(m_smoothedMs - sample);
    m_smoothedMs = 0.875 * m_smoothedMs + 0.125 * sample;
  }
  m_nAtLeastMs = 0;
  return false;
}

unsigned long long CAnswerPacing::AnswerWaitMs() const {
  const unsigned long long fixed = kFixedWaitTicks * kTickMicros / 1000;
  const auto measured =
      m_bMeasured ? static_cast<unsigned long long>(std::ceil(m_smoothedMs + 4 * m_variationMs)) : 0;
  // An answer to a resent packet may have been the first write's, as late as it came: the next
  // packet waits that long and a quarter more before it goes out again.
  return std::max({fixed, measured, m_nAtLeastMs + m_nAtLeastMs / 4});
}

int CAnswerPacing::AnswerWaitTicks() const {
  const unsigned long long ticks = (AnswerWaitMs() * 1000 + kTickMicros - 1) / kTickMicros;
  return static_cast<int>(std::max<unsigned long long>(kFixedWaitTicks, ticks));
}
