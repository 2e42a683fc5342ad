// The connection search against the simulated box on every link: USB HID on the in-process bus,
// serial ports on pseudo-terminals, TCP on the loopback address. The search runs modally on the
// virtual clock; a driver thread moves the clock on one step at a time and lets the real I/O of
// each step settle before the next.
#include "link/connectdlg.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "platform/devices/serialports.h"
#include "platform/hid/inprocesshid.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/hidbox.h"
#include "tests/boxsim/outbox.h"
#include "tests/boxsim/streambox.h"
#include "tests/portholder.h"

namespace {

using namespace std::chrono_literals;
constexpr std::uint64_t kStepMicros = CConnectDlg::kStepMs * 1000ull;
constexpr std::uint64_t kSettleMicros = 100'000;

// The main window's side of the hand-over, recorded. Like the real one it takes the link only
// when the box has answered.
class StandInMainWnd : public CWnd, public CLinkHost {
 public:
  std::vector<int> handedOver;
  void ConnectVia(int code) override {
    handedOver.push_back(code);
    if (g_LinkAnswered) g_Connected = 1;
  }
};

// The search with a count of its steps, for the driver.
class SearchUnderTest : public CConnectDlg {
 public:
  std::atomic<int> steps{0};
  std::atomic<bool> started{false};
  std::function<void()> onStart;
  // Status text and bar position after each step.
  std::vector<std::pair<std::string, int>> shown;

  BOOL OnInitDialog() override {
    const BOOL result = CConnectDlg::OnInitDialog();
    if (onStart) onStart();
    started = true;
    return result;
  }

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    CConnectDlg::OnTimer(id);
    if (id != kStepTimer) return;
    shown.emplace_back(GetStatusText().GetString(), m_progress.GetPos());
    ++steps;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SearchUnderTest, CConnectDlg)
ON_WM_TIMER()
END_MESSAGE_MAP()

// A serial port of the machine as the listing reports it: a pseudo-terminal with a box behind it
// (or a silent device), or a name with no device at all.
struct PortRig {
  std::unique_ptr<boxsim::BoxEngine> engine;
  std::unique_ptr<boxsim::PtyBox> pty;
  std::string comName;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ConnectSearch : public ::testing::Test {
 protected:
  ConnectSearch() : env(/*autoAdvance=*/false) {}

  void SetUp() override {
    ResetLinkState();
    ResetSearchState();
    g_UIText[13][3] = "提示";
    g_UIText[13][17] = "Com搜索";
    g_UIText[13][18] = "网络搜索";
    g_UIText[13][28] = "USB搜索";
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    app.m_pMainWnd = &main;
    app.m_pAudioData = &audio;
    app.m_pSerialPort = &port;
    app.m_pCommand = &cmd;
    app.m_pClientSocket = &socket;
    app.m_pUSBHid = &usb;
    cmd.SetUSBHid(&usb);
    g_DeviceIP = "127.0.0.1";
    g_TcpPort = RefusedPort();
    zorbel::SetSerialPortList(&records);
    g_LinkStage.StartAt(FALSE);  // as the main window leaves it without a USB device
  }

  void TearDown() override {
    zorbel::SetSerialPortList(nullptr);
    usb.CloseDevice();
    cmd.CloseSerialPort();
    cmd.ClearQueue();
    socket.Close();
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    ResetLinkState();
    ResetSearchState();
  }

  // A loopback port nobody listens on, below the ephemeral range: a client whose own ephemeral port
  // happened to equal it would connect to itself.
  static int RefusedPort() {
    for (int candidate = 23000; candidate < 24000; ++candidate) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<std::uint16_t>(candidate));
      const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      ::close(fd);
      if (free) return candidate;
    }
    return 23000;
  }

  // The box on USB HID, open as the main window opens it at start-up.
  void PlugUsb(boxsim::LinkPolicy policy) {
    hidEngine.SetPolicy(boxsim::Link::kHid, policy);
    hid = std::make_unique<boxsim::HidBox>(hidEngine, bus);
    ASSERT_TRUE(usb.OpenDevice(ZORBEL_USB_VID, ZORBEL_USB_PID));
    ASSERT_TRUE(usb.StartReadThread());
    g_LinkStage.StartAt(TRUE);
  }

  // A serial port with a box behind it; `silent` makes it a device that never answers.
  boxsim::BoxEngine& AddPort(bool silent = false) {
    PortRig rig;
    rig.engine = std::make_unique<boxsim::BoxEngine>();
    if (silent) rig.engine->SetPolicy(boxsim::Link::kSerial, boxsim::LinkPolicy{.silent = true});
    rig.pty = std::make_unique<boxsim::PtyBox>(*rig.engine);
    EXPECT_TRUE(rig.pty->ok()) << rig.pty->error();
    rig.comName = rig.pty->Path().substr(std::string("/dev/").size());
    records.push_back({rig.pty->Path(), zorbel::SerialPortFriendlyName("Pty", rig.comName), "Pty"});
    ports.push_back(std::move(rig));
    return *ports.back().engine;
  }
  void AddMissingPort(const std::string& name) {
    records.push_back({"/dev/" + name, zorbel::SerialPortFriendlyName("Gone", name), "Gone"});
  }

  // True once every answer the USB box owes by now has been taken in by the search: the box has
  // put it on the bus, and every report on the bus has been read and has left the editor's inbox.
  bool UsbAnswersTakenIn() {
    if (hid && !hid->Delivered(boxsim::NowMicros())) return false;
    return bus.PendingInputReports() == 0 && usb.ReportsHandled() == bus.ReportsRead();
  }
  // Bytes on the serial ports the boxes have not read yet, and what they have fed their engines.
  std::size_t UnreadByBoxes() const {
    std::size_t n = 0;
    for (const PortRig& rig : ports) n += rig.pty->UnreadByBox();
    return n;
  }
  std::uint64_t FedToBoxes() const {
    std::uint64_t n = 0;
    for (const PortRig& rig : ports) n += rig.pty->BytesFed();
    return n;
  }
  // True once the port the search has open holds nothing it has not read and handled: the bytes
  // on the line are counted before those the port has taken in, so none moving on is missed. The
  // port reads them on the search's thread, so its step comes after they are handled.
  bool SerialAnswersTakenIn() {
    const std::string open = port.DevicePath();
    for (const PortRig& rig : ports) {
      if (rig.pty->Path() != open) continue;
      const std::size_t onTheLine = rig.pty->UnreadByEditor();
      if (onTheLine + port.InQueue() > 0) return false;
    }
    return true;
  }
  // Waits (real time) until both sides have taken in what the other wrote: each box has read the
  // requests (stamped with the time now) and written the answers due by now, and the search has
  // read them, round after round until nothing more is written. The bound only keeps a broken
  // search from hanging.
  void Settle(const std::atomic<bool>& done) {
    const auto guard = std::chrono::steady_clock::now() + 30s;
    auto until = [&](const std::function<bool()>& ready) {
      while (!done && !ready() && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(1ms);
    };
    while (!done && std::chrono::steady_clock::now() < guard) {
      const std::uint64_t fed = FedToBoxes();
      until([&] { return UnreadByBoxes() == 0; });
      const std::uint64_t now = boxsim::NowMicros();
      for (const PortRig& rig : ports) rig.pty->WaitDelivered(now, 30s);
      until([&] { return SerialAnswersTakenIn() && UsbAnswersTakenIn(); });
      if (UnreadByBoxes() == 0 && FedToBoxes() == fed) return;
    }
  }

  // Runs one search to its end, one step per 500 ms of virtual time.
  void Search(SearchUnderTest& dlg) {
    std::atomic<bool> done{false};
    std::thread driver([&] {
      const auto deadline = std::chrono::steady_clock::now() + 120s;
      while (!dlg.started && !done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
      while (!done && std::chrono::steady_clock::now() < deadline) {
        const int before = dlg.steps;
        // Answers due within the step arrive before it, as they do on a real line.
        env.clock.Advance(kStepMicros - kSettleMicros);
        Settle(done);
        std::this_thread::sleep_for(20ms);
        env.clock.Advance(kSettleMicros);
        while (!done && dlg.steps == before && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(1ms);
        // The answers to this step's requests come in before the next step. Over USB and the serial
        // ports the wait follows each byte to the search; a loopback round trip past the box takes a
        // few milliseconds, and the pause leaves room for a loaded machine.
        Settle(done);
        std::this_thread::sleep_for(50ms);
      }
    });
    dlg.DoModal();
    done = true;
    driver.join();
  }
  void Search() {
    SearchUnderTest dlg;
    Search(dlg);
  }

  static std::size_t LinkRequests(const boxsim::BoxEngine& engine) {
    return engine.LogOf(boxsim::RequestKind::kLinkRequest).size();
  }
  void ExpectLeftClean() {
    EXPECT_EQ(g_LinkStage.Port(), &LinkPortOf(kTransportUsb));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(cmd.GetQueueCount(), 0);
    EXPECT_TRUE(main.IsWindowEnabled());
  }

  zorbel::headless::TestEnvironment env;
  CLinkApp app{"search test"};
  StandInMainWnd main;
  CAudioData audio;
  CSerialPortWnd port;
  CCommand cmd{&port};
  CClientSocket socket;
  zorbel::InProcessHid bus;
  boxsim::BoxEngine hidEngine;
  std::unique_ptr<boxsim::HidBox> hid;
  CUSBHid usb{&cmd};
  std::vector<zorbel::SerialPortRecord> records;
  std::vector<PortRig> ports;
};

TEST_F(ConnectSearch, ABoxOnUsbIsFoundAtTheUsbStage) {
  PlugUsb({});
  boxsim::BoxEngine& serial = AddPort();
  SearchUnderTest dlg;
  Search(dlg);
  EXPECT_EQ(main.handedOver, std::vector<int>{LinkPortOf(kTransportUsb).handOverCode});
  EXPECT_EQ(LinkRequests(hidEngine), 1u);  // the first request at the second step is answered
  EXPECT_EQ(LinkRequests(serial), 0u);
  EXPECT_EQ(dlg.steps, 3);
  EXPECT_FALSE(g_HidAnswered.load());
  EXPECT_EQ(g_Connected.load(), 1);
  ExpectLeftClean();
}

TEST_F(ConnectSearch, ABoxOnTheThirdSerialPortIsHandedOverByItsIndex) {
  boxsim::BoxEngine& first = AddPort(/*silent=*/true);
  boxsim::BoxEngine& second = AddPort(/*silent=*/true);
  boxsim::BoxEngine& third = AddPort();
  Search();
  EXPECT_EQ(main.handedOver, std::vector<int>{2});
  // A port that opens and stays silent gets 13 link requests over 9 steps.
  EXPECT_EQ(LinkRequests(first), 13u);
  EXPECT_EQ(LinkRequests(second), 13u);
  EXPECT_GE(LinkRequests(third), 1u);
  ASSERT_EQ(main.m_strPortNames.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(main.m_strPortNames[i], ports[i].comName.c_str()) << i;
  ExpectLeftClean();  // the main window opens the port again for itself
}

TEST_F(ConnectSearch, ABoxOnTcpIsFoundAfterTheSerialStage) {
  AddMissingPort("ttyZorbelGone0");
  boxsim::BoxEngine network;
  boxsim::TcpBox tcp(network);
  ASSERT_TRUE(tcp.ok());
  g_TcpPort = tcp.Port();
  Search();
  EXPECT_EQ(main.handedOver, std::vector<int>{LinkPortOf(kTransportTcp).handOverCode});
  EXPECT_NE(socket.m_hSocket, INVALID_SOCKET);  // the link stays with the main window
  EXPECT_EQ(socket.m_pCommand, &cmd);
  EXPECT_GE(LinkRequests(network), 1u);
  ExpectLeftClean();
}

TEST_F(ConnectSearch, ALateAnswerFromThePortJustLeftHandsOverThatPort) {
  // The first port answers only its last request, which goes out at the step that moves on.
  boxsim::BoxEngine& first = AddPort();
  first.AddFault(boxsim::Link::kSerial,
                 boxsim::Fault::Drop().For(boxsim::RequestKind::kLinkRequest).Times(12));
  boxsim::BoxEngine& second = AddPort(/*silent=*/true);
  Search();
  EXPECT_EQ(main.handedOver, std::vector<int>{0});
  EXPECT_EQ(LinkRequests(first), 13u);
  EXPECT_EQ(LinkRequests(second), 0u);
  ExpectLeftClean();
}

TEST_F(ConnectSearch, WithNoBoxAnywhereTheSearchEndsByItselfSilently) {
  // USB HID open, two ports that open, a refused TCP connection: 37 steps and the 2 s wait.
  PlugUsb(boxsim::LinkPolicy{.silent = true});
  boxsim::BoxEngine& first = AddPort(/*silent=*/true);
  boxsim::BoxEngine& second = AddPort(/*silent=*/true);
  SearchUnderTest dlg;
  Search(dlg);
  EXPECT_TRUE(main.handedOver.empty());
  EXPECT_TRUE(env.boxes.Shown().empty());
  EXPECT_EQ(dlg.steps, 37);
  EXPECT_EQ(dlg.GetProgress(), 10);
  EXPECT_EQ(LinkRequests(hidEngine), 4u);
  EXPECT_EQ(LinkRequests(first), 13u);
  EXPECT_EQ(LinkRequests(second), 13u);
  EXPECT_EQ(g_Connected.load(), 0);
  EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
  ExpectLeftClean();
}

TEST_F(ConnectSearch, AWaitAnswerOverUsbEndsTheSearchWithoutTryingTheOtherLinks) {
  PlugUsb(boxsim::LinkPolicy{.linkAnswer = boxsim::kAnswerDD});
  boxsim::BoxEngine& serial = AddPort();
  SearchUnderTest dlg;
  Search(dlg);
  EXPECT_TRUE(main.handedOver.empty());
  EXPECT_EQ(LinkRequests(serial), 0u);
  EXPECT_EQ(dlg.GetProgress(), 10);
  EXPECT_FALSE(g_LinkWait.load());
  EXPECT_FALSE(g_HidAnswered.load());
  ExpectLeftClean();
}

TEST_F(ConnectSearch, FlagsLeftFromAnEarlierLinkDoNotDecideTheSearch) {
  // A late wait and a late USB acknowledgement after the last link dropped.
  PlugUsb(boxsim::LinkPolicy{.silent = true});
  AddPort();
  g_LinkWait = TRUE;
  g_HidAnswered = TRUE;
  g_LinkAnswered = TRUE;
  Search();
  EXPECT_EQ(main.handedOver, std::vector<int>{0});
  EXPECT_EQ(LinkRequests(hidEngine), 4u);
}

TEST_F(ConnectSearch, AChattyDeviceOnAnEarlierPortDoesNotHideTheBoxOnTcp) {
  boxsim::BoxEngine& modem = AddPort();
  modem.AddFault(boxsim::Link::kSerial, boxsim::Fault::Replace(boxsim::Bytes(600, 0x55)).Always());
  boxsim::BoxEngine network;
  boxsim::TcpBox tcp(network);
  ASSERT_TRUE(tcp.ok());
  g_TcpPort = tcp.Port();
  Search();
  EXPECT_EQ(main.handedOver, std::vector<int>{LinkPortOf(kTransportTcp).handOverCode});
}

TEST_F(ConnectSearch, AClientThatNeverAnsweredIsClosedAndTheNextSearchConnectsAgain) {
  boxsim::BoxEngine network;
  network.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{.silent = true});
  boxsim::TcpBox tcp(network);
  ASSERT_TRUE(tcp.ok());
  g_TcpPort = tcp.Port();
  Search();
  EXPECT_TRUE(main.handedOver.empty());
  EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
  // Four requests per cycle; the bar starts empty and each cycle moves it by one, so the cycle that
  // finds it full is the eleventh.
  EXPECT_EQ(LinkRequests(network), 44u);
  const auto until = std::chrono::steady_clock::now() + 3s;
  while (tcp.Open() != 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(tcp.Open(), 0);

  network.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{});
  g_LinkStage.StartAt(FALSE);
  Search();
  EXPECT_EQ(main.handedOver, std::vector<int>{LinkPortOf(kTransportTcp).handOverCode});
  EXPECT_EQ(tcp.Accepted(), 2);
}

TEST_F(ConnectSearch, APortThatCannotBeOpenedIsLoggedOnceASearchWithTheSystemsReason) {
  // A node that is gone: not even root can open it. A silent port that opens says nothing.
  AddMissingPort("ttyZorbelGone0");
  AddPort(/*silent=*/true);
  const std::string line = "zorbel: serial port /dev/ttyZorbelGone0 could not be opened: " +
                           std::generic_category().message(ENOENT);
  for (int search = 0; search < 2; ++search) {
    ::testing::internal::CaptureStderr();
    Search();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, "could not be opened"), 1u) << log;
    EXPECT_EQ(Count(log, line + "\n"), 1u) << log;
  }
}

// Two programs on one port garble each other's packets: a port another program holds is passed
// over, with one line in the log that names the holder, even with a box behind it.
TEST_F(ConnectSearch, APortAnotherProgramHoldsIsSkippedAndLogged) {
  boxsim::BoxEngine& held = AddPort();
  AddPort();
  zorbel::test::PortHolder tool(ports[0].pty->Path());
  ASSERT_TRUE(tool.Holds());
  ::testing::internal::CaptureStderr();
  Search();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(main.handedOver, std::vector<int>{1});
  EXPECT_EQ(LinkRequests(held), 0u);
  EXPECT_EQ(Count(log, "could not be opened"), 1u) << log;
  EXPECT_EQ(Count(log, "zorbel: serial port " + ports[0].pty->Path() +
                           " could not be opened: held by another program (" +
                           zorbel::test::PortHolder::kName + ", pid " + std::to_string(tool.Pid()) + ")\n"),
            1u)
      << log;
  ExpectLeftClean();
}

TEST_F(ConnectSearch, AFailedPortListingKeepsThePortsFoundBeforeIt) {
  AddPort();
  // A device path longer than the listing's buffer makes the listing fail at that port.
  AddMissingPort(std::string(300, 'x'));
  SearchUnderTest dlg;
  Search(dlg);
  EXPECT_EQ(dlg.GetPortCount(), 1);
  EXPECT_EQ(main.handedOver, std::vector<int>{0});
}

TEST_F(ConnectSearch, TwelvePortsAreAllTriedAndTheTwelfthIsHandedOver) {
  for (int i = 0; i < 11; ++i) AddMissingPort("ttyZorbelGone" + std::to_string(i));
  boxsim::BoxEngine& twelfth = AddPort();
  main.m_strPortNames.assign(20, "ttyLeftFromAnEarlierSearch");
  SearchUnderTest dlg;
  Search(dlg);
  EXPECT_EQ(main.handedOver, std::vector<int>{11});
  EXPECT_EQ(dlg.GetPortCount(), 12);
  EXPECT_GE(LinkRequests(twelfth), 1u);
  ASSERT_EQ(main.m_strPortNames.size(), 12u);
  EXPECT_EQ(main.m_strPortNames[10], "ttyZorbelGone10");
  EXPECT_EQ(main.m_strPortNames[11], ports[0].comName.c_str());
  EXPECT_TRUE(main.PortName(12).IsEmpty());
  // The bar counts one step per port and is not full before the last one is tried.
  EXPECT_EQ(dlg.GetProgressSteps(), 12);
  ASSERT_GE(dlg.shown.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(dlg.shown[static_cast<size_t>(i)].second, i) << i;
  ExpectLeftClean();
}

TEST_F(ConnectSearch, ABarLongerThanTenStepsRunsToItsEndBeforeTheSearchEnds) {
  // USB HID and twelve ports that do not open: the bar counts thirteen steps before TCP.
  PlugUsb(boxsim::LinkPolicy{.silent = true});
  for (int i = 0; i < 12; ++i) AddMissingPort("ttyZorbelGone" + std::to_string(i));
  SearchUnderTest dlg;
  Search(dlg);
  EXPECT_TRUE(main.handedOver.empty());
  EXPECT_EQ(dlg.GetProgressSteps(), 13);
  EXPECT_EQ(dlg.GetProgress(), 13);
  // Nine USB HID steps, one per port, the end of the serial stage, the refused connection with the
  // bar full, and the step that ends the search.
  EXPECT_EQ(dlg.steps, 24);
  ASSERT_FALSE(dlg.shown.empty());
  EXPECT_EQ(dlg.shown.back().second, 13);
  ExpectLeftClean();
}

TEST_F(ConnectSearch, ATimeOutOnThePortShowsOneMessageBoxAtATime) {
  env.boxes.Push(IDOK, 1'500'000);
  SearchUnderTest dlg;
  dlg.onStart = [&] {
    for (int i = 0; i < 3; ++i)
      dlg.PostMessage(CSerialPortWnd::GetDefaultComMsg(), MAKEWPARAM(0, zorbel::link::kSerialTimeOutError),
                      0);
  };
  Search(dlg);
  ASSERT_EQ(env.boxes.Shown().size(), 1u);
  EXPECT_EQ(env.boxes.Shown()[0].text, "Time out");
  ExpectLeftClean();
}

TEST_F(ConnectSearch, TheWindowShowsTheLinkBeingTriedAndNoKeyClosesIt) {
  AddMissingPort("ttyZorbelGone0");
  AddPort(/*silent=*/true);
  const std::string com = "Com搜索" + ports[0].comName;
  SearchUnderTest dlg;
  dlg.onStart = [&] {
    // The keys reach the window's own keyboard handling, which must not end the search.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) dlg.PostMessage(WM_KEYDOWN, key, 0);
  };
  Search(dlg);
  // The missing port costs one step and leaves its tick count to the next port, which therefore
  // gets eight; then the end of the serial stage, the refused connection, the bar running from 3
  // to 10 and the step that ends the search.
  ASSERT_EQ(dlg.shown.size(), 20u);
  using Shown = std::pair<std::string, int>;
  EXPECT_EQ(dlg.shown[0], (Shown{"Com搜索ttyZorbelGone0", 0}));
  EXPECT_EQ(dlg.shown[1], (Shown{com, 1}));
  EXPECT_EQ(dlg.shown[8], (Shown{com, 1}));
  EXPECT_EQ(dlg.shown[9], (Shown{"Com搜索", 1}));
  EXPECT_EQ(dlg.shown[10], (Shown{"网络搜索", 2}));
  EXPECT_EQ(dlg.shown[11], (Shown{"网络搜索", 3}));
  EXPECT_EQ(dlg.shown[18], (Shown{"网络搜索", 10}));
  EXPECT_TRUE(main.handedOver.empty());
}

}  // namespace

namespace {

// The main window's side after the hand-over, as far as the read-back goes: it opens the serial port
// that answered for itself, queues the read-back in the program's order and reads the port on
// each receive event.
class ReadBackMainWnd : public StandInMainWnd {
 public:
  CCommand* command = nullptr;
  CAudioData* audio = nullptr;
  int online = 0;

  void ConnectVia(int code) override {
    StandInMainWnd::ConnectVia(code);
    if (!g_LinkAnswered || PortName(code).IsEmpty()) return;
    command->OpenSerialPort(PortName(code), this);
    for (int module = 0; module <= 25; ++module) command->AddCommand(audio->BuildReadModulePacket(module));
    for (int i = 0; i < 16; ++i) command->AddCommand(audio->BuildReadModeNamePacket(i));
    for (int item : {1, 2, 3, 4, 20, 21, 5}) command->AddCommand(audio->BuildReadSystemPacket(item));
    for (int i = 0; i < 16; ++i) command->AddCommand(audio->BuildReadHideModeNamePacket(i));
    for (int item : {33, 34}) command->AddCommand(audio->BuildReadHideSystemPacket(item));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CSerialPortWnd::GetDefaultComMsg()) {
      if (LOWORD(wParam) & CSerial::EEventRecv) command->ReceiveSerial();
      return 0;
    }
    if (message == WM_DEVICE_ONLINE) {
      ++online;
      return 0;
    }
    return StandInMainWnd::WindowProc(message, wParam, lParam);
  }
};

class SearchAndReadBack : public ConnectSearch {
 protected:
  void SetUp() override {
    ConnectSearch::SetUp();
    app.m_pMainWnd = &reader;
    reader.command = &cmd;
    reader.audio = &audio;
    ASSERT_TRUE(
        reader.CreateEx(0, nullptr, "reader", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    cmd.CloseSerialPort();
    app.m_pMainWnd = &main;
    reader.DestroyWindow();
    ConnectSearch::TearDown();
  }

  // The pacing of the serial link on the virtual clock: one tick per 15.625 ms, the head written
  // once and again after 61 ticks without an answer. Each tick leaves the pseudo-terminal a moment.
  bool Pace(int maxTicks) {
    for (int tick = 0; tick < maxTicks; ++tick) {
      env.clock.Advance(15625);
      std::this_thread::sleep_for(1ms);
      zorbel::headless::RunUntilIdle();
      if (reader.online) return true;
      CSendData* head = nullptr;
      bool sent = false;
      {
        CSingleLock lock(&cmd.GetLock(), TRUE);
        if (cmd.GetQueueCount() == 0) continue;
        head = cmd.GetHead();
        if (head->IsSendPending()) {
          cmd.SendHeadSerial();
          head->SetSendPending(FALSE);
          sent = true;
        } else if (head->GetWaitTicks() + 1 <= 60) {
          head->SetWaitTicks(head->GetWaitTicks() + 1);
          continue;
        }
      }
      // The box stamps a request with the virtual time it reads it, and an answer due is late only
      // once it has been taken in: the clock moves on only after both sides have read everything.
      Drain();
      if (sent) continue;
      CSingleLock lock(&cmd.GetLock(), TRUE);
      if (cmd.GetQueueCount() == 0 || cmd.GetHead() != head || head->IsSendPending()) continue;
      cmd.ResetReceive();
      head->SetSendPending(TRUE);
      head->SetWaitTicks(0);
    }
    return false;
  }

  // Settle for the pacing, which runs on this thread: the port's bytes are taken in here.
  void Drain() {
    const auto guard = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < guard) {
      const std::uint64_t fed = FedToBoxes();
      while (UnreadByBoxes() != 0 && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(1ms);
      const std::uint64_t now = boxsim::NowMicros();
      for (const PortRig& rig : ports) rig.pty->WaitDelivered(now, 30s);
      do {
        zorbel::headless::RunUntilIdle();
        std::this_thread::yield();
      } while (!SerialAnswersTakenIn() && std::chrono::steady_clock::now() < guard);
      if (UnreadByBoxes() == 0 && FedToBoxes() == fed) return;
    }
  }

  ReadBackMainWnd reader;
};

TEST_F(SearchAndReadBack, ABoxSlowerThanTheSearchStepGivesTheExactImage) {
  // 600 ms: longer than a step of the search, shorter than the resend. The port gets a request on
  // each of the first two steps and one more on the second, so two answers come after the first.
  boxsim::BoxEngine& box = AddPort();
  box.SetPolicy(boxsim::Link::kSerial, boxsim::LinkPolicy{.latencyMicros = 600'000});
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    boxsim::Block words(static_cast<size_t>(boxsim::ModuleWords(m)));
    for (size_t k = 0; k < words.size(); ++k)
      words[k] = static_cast<std::int16_t>(m * 100 + static_cast<int>(k) + 5);
    box.SetBlock(m, words);
  }
  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  Search();
  ASSERT_EQ(reader.handedOver, std::vector<int>{0});
  EXPECT_EQ(LinkRequests(box), 3u);
  ASSERT_TRUE(Pace(20000));
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(m, block));
    const boxsim::Block words = box.GetBlock(m);
    for (int k = 0; k < block.words; ++k) ASSERT_EQ(g_ParamImage[block.base + k], words[k]) << m << "/" << k;
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(0, std::memcmp(g_ModeNames[i], box.GetName(0, i).data(), 20)) << i;
}

}  // namespace
