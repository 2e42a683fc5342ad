// What the tests start beside themselves: the X server of a test keeps its state between clients,
// so that the client after its readiness probe is never turned away.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/gui/process.h"

// After the test framework: Xlib's macros would rename its words.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using guitest::FindProgram;
using guitest::XvfbServer;

// A server resets when its last client leaves (its root window's properties go) and refuses clients
// while it does. Each round a client marks the root window and leaves, and the next one comes a
// moment later: every one is taken and finds the mark.
TEST(TheServerOfATest, KeepsItsStateAndTakesTheNextClientWhenTheLastLeaves) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start or took no client";
  const std::string name = server.Display();
  int refused = 0, lost = 0;
  for (long round = 1; round <= 40; ++round) {
    Display* first = XOpenDisplay(name.c_str());
    ASSERT_NE(first, nullptr) << "round " << round;
    const Atom mark = XInternAtom(first, "ZORBEL_TEST_MARK", False);
    XChangeProperty(first, DefaultRootWindow(first), mark, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&round), 1);
    XSync(first, False);
    XCloseDisplay(first);
    // Time for the server to see the client go; not a bound on anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Display* next = nullptr;
    for (int attempt = 0; attempt < 100 && !(next = XOpenDisplay(name.c_str())); ++attempt) {
      ++refused;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(next, nullptr) << "round " << round << ": the display took no client";
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom again = XInternAtom(next, "ZORBEL_TEST_MARK", False);
    const bool read = XGetWindowProperty(next, DefaultRootWindow(next), again, 0, 1, False, XA_INTEGER, &type,
                                         &format, &items, &after, &data) == Success;
    if (!read || items != 1 || format != 32 || *reinterpret_cast<long*>(data) != round) ++lost;
    if (data) XFree(data);
    XCloseDisplay(next);
  }
  EXPECT_EQ(refused, 0) << "clients turned away";
  EXPECT_EQ(lost, 0) << "rounds whose mark was gone";
}

}  // namespace
