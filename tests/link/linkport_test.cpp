// The table of transports: one entry per transport, each with its own pacing timer, counters and
// hand-over code, found by its value whatever the order of the entries.
#include "link/linkport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(LinkPortTable, EachTransportHasOneEntryWithItsOwnTimerCountersAndHandOverCode) {
  std::set<UINT_PTR> timers;
  std::set<int*> counters;
  for (const LinkPort& port : LinkPorts()) {
    EXPECT_EQ(&LinkPortOf(port.transport), &port);
    EXPECT_EQ(LinkPortOfTimer(port.pacingTimer), &port);
    // The serial link is handed over by its port's index instead.
    if (port.transport != kTransportSerial) {
      EXPECT_EQ(&LinkPortHandedOver(port.handOverCode), &port);
    }
    timers.insert(port.pacingTimer);
    counters.insert(port.idleTicks);
    counters.insert(port.idlePoll);
  }
  EXPECT_EQ(LinkPorts().size(), 3u);
  EXPECT_EQ(timers.size(), LinkPorts().size());
  EXPECT_EQ(counters.size(), 2 * LinkPorts().size());
  for (int transport : {kTransportUsb, kTransportSerial, kTransportTcp})
    EXPECT_EQ(LinkPortOf(transport).transport, transport);
}

TEST(LinkPortTable, AnUnknownTransportOrAPortIndexIsTakenForSerialAndAnUnknownTimerForNoLink) {
  for (int transport : {-1, 3, 1000})
    EXPECT_EQ(LinkPortOf(transport).transport, kTransportSerial) << transport;
  for (int code : {-1, 0, 3, 999, 1002})
    EXPECT_EQ(LinkPortHandedOver(code).transport, kTransportSerial) << code;
  EXPECT_EQ(LinkPortOfTimer(0), nullptr);
  EXPECT_EQ(LinkPortOfTimer(14), nullptr);
}

}  // namespace
