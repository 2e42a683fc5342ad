// Pacing state: per link, the ticks the link has been idle and the tick count after which an idle
// link asks the box for its status. The main window's pacing owns it and finds each link's pair in
// the link's entry of the transport table (link/linkport.h); the tests read it. Reset by ResetPacingState,
// which the main window calls as it starts and on every disconnect.
#pragma once

// The idle ticks after which a link asks the box for its status, unless a test sets another.
constexpr int kStatusReadIdleTicks = 55;

extern int g_UsbIdleTicks;
extern int g_SerialIdleTicks;
extern int g_TcpIdleTicks;
extern int g_UsbIdlePoll;
extern int g_SerialIdlePoll;
extern int g_TcpIdlePoll;

// Puts every variable above back to its start value.
void ResetPacingState();

// The pacing's own count and measure on the link in use, kept by the command channel (CCommand):
// how often the head went out again, and how late this box answers. The wait for an answer follows
// the answer times the link has shown, as a reliable transport's retransmission timer follows its
// round trips: a smoothed time plus four times its mean variation, never less than the fixed resend
// time. A packet written more than once gives no time (which write its answer is for is unknown);
// its answer only says the box may need at least that long, until the next clean time.
class CAnswerPacing {
 public:
  // Ticks of silence a written packet waits before it goes out again, on a box not measured yet.
  static constexpr int kFixedWaitTicks = 61;

  // A new link: nothing measured, nothing resent.
  void Reset() { *this = CAnswerPacing(); }

  int Resends() const { return m_nResends; }
  void CountResend() { ++m_nResends; }
  void ClearResends() { m_nResends = 0; }

  // The answer to a packet came `sinceFirst` ms after its first write and `sinceLast` after its
  // last; `writes` is how often it went out. TRUE when it may have answered an earlier write than
  // the last: it came sooner after the last than this box answers, so the box is slower than
  // measured, and the later writes' answers may still come.
  bool Answered(unsigned long long sinceFirst, unsigned long long sinceLast, int writes);
  // How long an answer may take on this link, in ms.
  unsigned long long AnswerWaitMs() const;
  // The same wait in ticks of the pacing, never fewer than kFixedWaitTicks.
  int AnswerWaitTicks() const;

 private:
  int m_nResends = 0;
  bool m_bMeasured = false;
  double m_smoothedMs = 0;
  double m_variationMs = 0;
  // The longest answer to a resent packet since the last clean time.
  unsigned long long m_nAtLeastMs = 0;
};
