/*
 * Checks CSerialWnd, which delivers port events as posted window messages, against a
 * pseudo-terminal and a headless window environment. NoticeWindow records each notice with the
 * thread that handled it and, for receive notices, whatever a Read got at that moment. PumpUntil
 * runs the test thread's messages so notices get delivered, while WaitUntil waits without
 * delivering so a notice can be seen still queued.
 */
#include "platform/serial/serialwnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"
#include "tests/platform/serial/pty.h"

namespace {

using namespace std::chrono_literals;

// Handles the port's notices as the program's windows do: on a receive event it reads at once.
class NoticeWindow : public CWnd {
 public:
  // wParam carries the event bits in its low word and the error in its high word; lParam is the
  // value handed to Open, 77 in the fixture.
  struct Notice {
    WORD events;
    WORD error;
    LPARAM lParam;
    std::thread::id thread;
    std::string data;
  };
  CSerial* port = nullptr;
  std::vector<Notice> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Every message other than the port's registered one goes to the base window procedure.
    if (message != CSerialWnd::mg_nDefaultComMsg) return CWnd::WindowProc(message, wParam, lParam);
    Notice n{LOWORD(wParam), HIWORD(wParam), lParam, std::this_thread::get_id(), ""};
    if ((n.events & CSerial::EEventRecv) && port) {
      char buf[400];
      DWORD got = 0;
      // Reads in the handler, as a receiving window would; on a closed port this gets nothing,
      // which the closing test relies on.
      port->Read(buf, sizeof buf, &got, nullptr, 200);
      n.data.assign(buf, got);
    }
    notices.push_back(n);
    return 0;
  }
};

// Waits, without handling messages, until `done` holds or two seconds of real time have passed.
template <class Done>
bool WaitUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + 2000ms;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::yield();
  }
  return true;
}

// Runs the calling thread's messages until `done` holds or `limit` of real time has passed.
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = 2000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  // Sleeps 1 ms between idle runs only while not done; done is checked once more on return so a
  // notice that landed on the final round still counts.
  while (!done() && std::chrono::steady_clock::now() < end) {
    zorbel::headless::RunUntilIdle();
    if (!done()) std::this_thread::sleep_for(1ms);
  }
  return done();
}

class SerialWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window must exist before Open, which takes its handle; the 77 given to Open comes back
    // as each notice's lParam.
    ASSERT_TRUE(wnd_.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(pty_.Open());
    wnd_.port = &port_;
    ASSERT_EQ(port_.Open(("\\\\.\\" + pty_.SlaveName()).c_str(), wnd_.GetSafeHwnd(), 0, 77), ERROR_SUCCESS);
    ASSERT_EQ(port_.Setup(CSerial::EBaud115200), ERROR_SUCCESS);
    ASSERT_EQ(port_.SetupHandshaking(CSerial::EHandshakeOff), ERROR_SUCCESS);
    ASSERT_EQ(port_.SetMask(0x1FF), ERROR_SUCCESS);
  }
  void TearDown() override {
    port_.Close();
    wnd_.DestroyWindow();
  }

  // Declared first so it is destroyed last, after the window and port that were made within it.
  zorbel::headless::TestEnvironment env_;
  NoticeWindow wnd_;
  zorbel::test::PtyPair pty_;
  CSerialWnd port_;
};

TEST_F(SerialWndTest, FarEndBytesArriveAsANoticeOnTheWindowsThreadWithTheDataReadable) {
  // Registered messages are numbered from 0xC000 up, and registering the same string again yields
  // the same number.
  EXPECT_GE(CSerialWnd::mg_nDefaultComMsg, 0xC000u);
  EXPECT_EQ(CSerialWnd::mg_nDefaultComMsg, ::RegisterWindowMessage("CSerialWnd_DefaultComMsg"));
  pty_.WriteFar("\xEE\xBB", 2);
  ASSERT_TRUE(PumpUntil([&] { return !wnd_.notices.empty(); }));
  const auto& n = wnd_.notices[0];
  EXPECT_EQ(n.events, CSerial::EEventRecv);
  EXPECT_EQ(n.error, 0);
  EXPECT_EQ(n.lParam, 77);
  // The notice is handled on the test thread that created the window and pumped, not on the thread
  // that saw the bytes.
  EXPECT_EQ(n.thread, std::this_thread::get_id());
  EXPECT_EQ(n.data, "\xEE\xBB");
}

TEST_F(SerialWndTest, ClosingStopsTheNoticesAndLeavesPendingOnesHarmless) {
  pty_.WriteFar("a", 1);
  MSG posted;
  // PM_NOREMOVE only looks, and WaitUntil never pumps, so the notice is still queued when Close
  // runs.
  ASSERT_TRUE(WaitUntil([&] { return ::PeekMessage(&posted, wnd_.GetSafeHwnd(), 0, 0, PM_NOREMOVE); }))
      << "the notice is posted but not yet handled";
  EXPECT_EQ(port_.Close(), ERROR_SUCCESS);
  pty_.WriteFar("b", 1);
  zorbel::headless::RunUntilIdle();  // what was posted runs
  // At most the one notice posted before Close is handled; the byte written after Close produces
  // none.
  ASSERT_LE(wnd_.notices.size(), 1u);
  if (!wnd_.notices.empty()) {
    EXPECT_EQ(wnd_.notices[0].data, "") << "the closed port reads nothing";
  }
}

TEST_F(SerialWndTest, FarEndHangingUpGivesOneErrorNoticeThatIsNotATimeOut) {
  pty_.CloseFar();
  ASSERT_TRUE(PumpUntil([&] { return !wnd_.notices.empty(); }));
  // Pumps another 100 ms with a never-true condition to let any repeat notice arrive before
  // counting.
  PumpUntil([] { return false; }, 100ms);
  ASSERT_EQ(wnd_.notices.size(), 1u);
  EXPECT_EQ(wnd_.notices[0].events, CSerial::EEventError);
  EXPECT_NE(wnd_.notices[0].error, ERROR_TIMEOUT);
}

TEST(SerialWndOpen, NeedsAWindowAndRefusesASecondOpen) {
  zorbel::headless::TestEnvironment env;
  zorbel::test::PtyPair pty;
  ASSERT_TRUE(pty.Open());
  CSerialWnd port;
  // A null window handle is refused with ERROR_INVALID_PARAMETER and nothing is opened.
  EXPECT_EQ(port.Open(pty.SlaveName().c_str(), nullptr), ERROR_INVALID_PARAMETER);
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_EQ(port.Open(pty.SlaveName().c_str(), wnd.GetSafeHwnd()), ERROR_SUCCESS);
  EXPECT_EQ(port.Open(pty.SlaveName().c_str(), wnd.GetSafeHwnd()), ERROR_ALREADY_INITIALIZED);
  port.Close();
  wnd.DestroyWindow();
}

}  // namespace
