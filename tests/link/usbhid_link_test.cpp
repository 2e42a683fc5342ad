// The USB HID link against the simulated box on the in-process HID bus, with its real read thread:
// opening by the build's ids, the link request, a read-back, pausing, resuming and closing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "link/command.h"
#include "link/linkstate.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "platform/hid/inprocesshid.h"
#include "platform/thread/thread.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/winapp.h"
#include "platform/ui/wnd.h"
#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/hidbox.h"
#include "tests/link/linkglobals.h"

namespace {

using namespace std::chrono_literals;

// Handles this thread's messages until `done` holds or `limit` of real time has passed.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    zorbel::headless::RunUntilIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
}

// Stands in for the main window: records the decoder's messages, and may act on them.
class RecordingMainWnd : public CWnd {
 public:
  std::vector<UINT> received;
  std::function<void()> onDisconnect;

 protected:
  LRESULT Record(UINT message) {
    received.push_back(message);
    if (message == WM_DEVICE_DISCONNECT && onDisconnect) onDisconnect();
    return 0;
  }
  afx_msg LRESULT OnOnline(WPARAM, LPARAM) { return Record(WM_DEVICE_ONLINE); }
  afx_msg LRESULT OnDisconnect(WPARAM, LPARAM) { return Record(WM_DEVICE_DISCONNECT); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingMainWnd, CWnd)
ON_MESSAGE(WM_DEVICE_ONLINE, OnOnline)
ON_MESSAGE(WM_DEVICE_DISCONNECT, OnDisconnect)
END_MESSAGE_MAP()

class UsbHidLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    linktest::ResetLinkGlobals();
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", 0, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    cmd.SetUSBHid(&usb);
  }
  void TearDown() override {
    usb.CloseDevice();
    EXPECT_EQ(bus.UseAfterCloseCount(), 0);
    app.m_pMainWnd = nullptr;
    linktest::ResetLinkGlobals();
  }

  void Connect() {
    ASSERT_TRUE(usb.OpenDevice(ZORBEL_USB_VID, ZORBEL_USB_PID));
    ASSERT_TRUE(usb.StartReadThread());
  }

  // The main window's USB pacing in short: write a pending head once, wait for its answer.
  bool SendAll() {
    while (cmd.GetQueueCount() > 0) {
      const int before = cmd.GetQueueCount();
      {
        CSingleLock lock(&cmd.GetLock(), TRUE);
        CSendData* head = cmd.GetHead();
        if (!head->IsSendPending()) return false;
        head->SetSendPending(FALSE);
        cmd.SendHeadHid();
      }
      if (!PumpUntil([&] { return cmd.GetQueueCount() != before; })) return false;
    }
    return true;
  }

  bool ThreadEnded() const {
    DWORD code = 0;
    CWinThread* thread = usb.ReadThread();
    return thread && ::GetExitCodeThread(thread->m_hThread, &code) && code != STILL_ACTIVE;
  }

  CWinApp app{"Zorbel"};
  RecordingMainWnd main;
  zorbel::InProcessHid bus;
  boxsim::BoxEngine box;
  boxsim::HidBox device{box, bus};
  CAudioData audio;
  CCommand cmd;
  CUSBHid usb{&cmd};
};

TEST_F(UsbHidLinkTest, OpensTheBoxByTheBuildsIdsAndKeepsOneHandle) {
  EXPECT_TRUE(usb.EnumDevices());
  EXPECT_FALSE(usb.OpenDevice(0x1234, 0x5678));
  EXPECT_FALSE(usb.IsOpen());
  Connect();
  EXPECT_TRUE(bus.LastHandleNonblocking());
  // Another device arriving while the box is open opens nothing more and keeps the thread.
  EXPECT_TRUE(usb.OpenDevice(ZORBEL_USB_VID, ZORBEL_USB_PID));
  EXPECT_EQ(bus.OpenHandleCount(), 1);
  EXPECT_EQ(usb.ThreadsStarted(), 1);

  // The box went away and came back without a removal notice: the dead handle is replaced.
  device.Unplug();
  ASSERT_TRUE(PumpUntil([&] { return usb.HasFailed() != FALSE; }));
  device.Plug();
  EXPECT_TRUE(usb.OpenDevice(ZORBEL_USB_VID, ZORBEL_USB_PID));
  EXPECT_EQ(bus.OpenHandleCount(), 1);
  EXPECT_EQ(usb.ReadThread(), nullptr);  // the caller starts a new thread, as on any arrival
  ASSERT_TRUE(usb.StartReadThread());
  ASSERT_EQ(cmd.AddCommand(audio.BuildLinkRequestPacket()), 0);
  EXPECT_TRUE(SendAll());
  EXPECT_TRUE(g_HidAnswered);

  usb.CloseDevice();
  EXPECT_FALSE(usb.IsOpen());
  EXPECT_EQ(bus.OpenHandleCount(), 0);
  device.Unplug();
  EXPECT_FALSE(usb.OpenDevice(ZORBEL_USB_VID, ZORBEL_USB_PID));
}

TEST_F(UsbHidLinkTest, LinkRequestIsAcceptedOrRefusedWithWait) {
  struct Case {
    const char* name;
    boxsim::Bytes answer;
    BOOL answered, wait;
  };
  const Case cases[] = {{"EE CC", boxsim::kAckCC, TRUE, FALSE},
                        {"EE BB", boxsim::kAckBB, FALSE, TRUE},
                        {"EE DD", boxsim::kAnswerDD, FALSE, TRUE}};
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    linktest::ResetLinkGlobals();
    boxsim::LinkPolicy policy;
    policy.linkAnswer = c.answer;
    box.SetPolicy(boxsim::Link::kHid, policy);
    ASSERT_EQ(cmd.AddCommand(audio.BuildLinkRequestPacket()), 0);
    ASSERT_TRUE(SendAll());
    EXPECT_EQ(g_LinkAnswered.load(), c.answered);
    EXPECT_EQ(g_HidAnswered.load(), c.answered);
    EXPECT_EQ(g_LinkWait.load(), c.wait);
  }
}

TEST_F(UsbHidLinkTest, ReadBackOverTheReadThreadFillsTheImageAndEndsOnline) {
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    boxsim::Block words(static_cast<size_t>(boxsim::ModuleWords(m)));
    for (size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int16_t>(m * 100 + k - 50);
    box.SetBlock(m, words);
  }
  box.SetItem(34, 0x0207);
  // The box also reports things of its own accord; those reports are ignored.
  box.AddFault(boxsim::Link::kHid,
               boxsim::Fault::Unsolicited(boxsim::Bytes{0xF5, 0xC1, 0x04, 0x01, 0x02}).Always());
  Connect();
  g_LinkAnswered = TRUE;
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    int starts[8];
    const int n = CAudioData::GetModulePartStarts(m, starts, 8);
    for (int i = 0; i < n; ++i) cmd.AddCommand(audio.BuildReadModulePartPacket(m, starts[i]));
  }
  cmd.AddCommand(audio.BuildReadHideSystemPacket(34));
  ASSERT_TRUE(SendAll());
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(m, block));
    const int words = m == 25 ? 10 : block.words;
    for (int k = 0; k < words; ++k)
      ASSERT_EQ(g_ParamImage[block.base + k], m * 100 + k - 50) << m << ":" << k;
  }
  EXPECT_EQ(g_ParamImage[1962], 7);
  EXPECT_EQ(main.received, std::vector<UINT>{WM_DEVICE_ONLINE});
}

// With no window left to hand it the reports (the display went), the channel finishes the queue on
// its own thread: it writes each packet and takes the answer from the read thread's inbox, the
// last read-back request included, and sends the main window nothing.
TEST_F(UsbHidLinkTest, WithNoWindowTheQueueIsFinishedFromTheInbox) {
  box.SetItem(34, 0x0207);
  Connect();
  g_LinkAnswered = TRUE;
  const int module = 3;
  cmd.AddCommand(audio.BuildShortPacket(kCmdWrite, module, 17, 130));
  int starts[8];
  const int n = CAudioData::GetModulePartStarts(module, starts, 8);
  for (int i = 0; i < n; ++i) cmd.AddCommand(audio.BuildReadModulePartPacket(module, starts[i]));
  cmd.AddCommand(audio.BuildReadHideSystemPacket(34));
  while (cmd.GetQueueCount() > 0)
    ASSERT_EQ(cmd.PaceWithoutWindows(kTransportUsb), PaceResult::kPacing) << cmd.GetQueueCount() << " left";
  EXPECT_EQ(box.Word(module, 17), 130);
  ModuleBlock block;
  ASSERT_TRUE(GetModuleBlock(module, block));
  EXPECT_EQ(g_ParamImage[block.base + 17], 130);
  EXPECT_EQ(g_ParamImage[1962], 7);
  EXPECT_TRUE(main.received.empty());
}

TEST_F(UsbHidLinkTest, PauseEndsTheThreadAndResumeReadsOnAFreshOne) {
  usb.PauseRead();
  usb.ResumeRead();
  EXPECT_EQ(usb.ThreadsStarted(), 0);

  // A thread started before the device opened ends at once; resuming once it is open reads.
  ASSERT_TRUE(usb.StartReadThread());
  ASSERT_TRUE(PumpUntil([&] { return ThreadEnded(); }));
  ASSERT_TRUE(usb.OpenDevice(ZORBEL_USB_VID, ZORBEL_USB_PID));
  usb.ResumeRead();
  EXPECT_EQ(usb.ThreadsStarted(), 2);
  ASSERT_EQ(cmd.AddCommand(audio.BuildLinkRequestPacket()), 0);
  ASSERT_TRUE(SendAll());
  EXPECT_TRUE(g_HidAnswered);

  // Paused: the answer stays on the bus until a fresh thread reads it.
  usb.PauseRead();
  EXPECT_TRUE(ThreadEnded());
  ASSERT_NE(usb.ReadThread(), nullptr);
  ASSERT_EQ(cmd.AddCommand(audio.BuildReadSystemPacket(1)), 0);
  cmd.SendHeadHid();
  PumpUntil([] { return false; }, 50ms);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_EQ(bus.PendingInputReports(), 1u);
  usb.ResumeRead();
  EXPECT_EQ(usb.ThreadsStarted(), 3);
  EXPECT_TRUE(PumpUntil([&] { return cmd.GetQueueCount() == 0; }));
}

TEST_F(UsbHidLinkTest, ReportsBeyondTheInboxAreDroppedUntilTheUiThreadTakesThem) {
  Connect();
  // The UI thread takes no message meanwhile, as in a long blocking wait.
  const int extra = 5;
  for (int i = 0; i < CUSBHid::kInboxReports + extra; ++i) device.Inject(boxsim::Bytes{0xF5, 0xC1, 0x01});
  ASSERT_TRUE(device.Idle());
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (bus.PendingInputReports() > 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
  while (usb.DroppedReports() < extra && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(usb.DroppedReports(), extra);
  // The link answers again once the UI thread has taken what waited.
  EXPECT_GT(zorbel::headless::RunUntilIdle(), 0);
  ASSERT_EQ(cmd.AddCommand(audio.BuildLinkRequestPacket()), 0);
  ASSERT_TRUE(SendAll());
  EXPECT_TRUE(g_HidAnswered);
}

TEST_F(UsbHidLinkTest, CloseWhileReportsStreamInEndsTheThreadBeforeTheHandle) {
  usb.CloseDevice();  // never opened: harmless, and still lets go of the library
  EXPECT_EQ(bus.ExitCount(), 1);

  std::atomic<bool> stop{false};
  std::thread stream([&] {
    while (!stop) {
      device.Inject(boxsim::Bytes{0xF5, 0xC1, 0x02});
      std::this_thread::sleep_for(100us);
    }
  });
  for (int i = 0; i < 100; ++i) {
    Connect();
    if (i % 2) PumpUntil([] { return false; }, 1ms);
    usb.CloseDevice();
    ASSERT_EQ(usb.ReadThread(), nullptr);
    ASSERT_EQ(bus.OpenHandleCount(), 0);
  }
  stop = true;
  stream.join();
  zorbel::headless::RunUntilIdle();  // wake-ups left from closed links find nothing to decode
  EXPECT_EQ(bus.UseAfterCloseCount(), 0);
  EXPECT_EQ(usb.ThreadsStarted(), 100);
}

// The box's consent to the unlink request makes the main window close the device from inside the
// decoder's message: the read thread must not be waiting on this thread then.
TEST_F(UsbHidLinkTest, ClosingFromTheDisconnectHandlerEndsCleanlyEveryTime) {
  int closed = 0;
  main.onDisconnect = [&] {
    usb.CloseDevice();
    cmd.ClearQueue();
    ++closed;
  };
  for (int i = 0; i < 50; ++i) {
    Connect();
    g_LinkAnswered = TRUE;
    g_UnlinkWait = TRUE;
    ASSERT_EQ(cmd.AddCommand(audio.BuildUnlinkRequestPacket()), 0);
    cmd.SendHeadHid();
    ASSERT_TRUE(PumpUntil([&] { return closed == i + 1; })) << "round " << i;
    EXPECT_FALSE(usb.IsOpen());
    EXPECT_EQ(usb.ReadThread(), nullptr);
    g_UnlinkWait = FALSE;
  }
  EXPECT_EQ(bus.UseAfterCloseCount(), 0);
}

}  // namespace
