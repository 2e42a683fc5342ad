// The connection search as a real window on an Xvfb display of its own, saved mid-search: the
// status names the port being tried and the bar shows the ports already passed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/connectdlg.h"
#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "platform/devices/serialports.h"
#include "platform/gfx/surface.h"
#include "platform/ui/wndtree.h"
#include "tests/boxsim/streambox.h"
#include "tests/gui/xvfb.h"
#include "tests/programstate.h"

using namespace guitest;

namespace {

class HostWnd : public CWnd, public CLinkHost {
 public:
  int handOvers = 0;
  void ConnectVia(int) override { ++handOvers; }
};

// Keeps what the window showed after each step.
class WatchedSearch : public CConnectDlg {
 public:
  std::atomic<int> progress{0};
  std::atomic<int> steps{0};
  std::string status;
  std::mutex mutex;

  std::string Status() {
    std::lock_guard<std::mutex> lock(mutex);
    return status;
  }
  CRect StatusRect() const {
    CRect r;
    m_staticStatus.GetWindowRect(&r);
    return r;
  }

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    CConnectDlg::OnTimer(id);
    std::lock_guard<std::mutex> lock(mutex);
    status = GetStatusText().GetString();
    progress = m_progress.GetSafeHwnd() ? m_progress.GetPos() : -1;
    if (id == kStepTimer) ++steps;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WatchedSearch, CConnectDlg)
ON_WM_TIMER()
END_MESSAGE_MAP()

// A display of the test's own and the application's link objects around a main window, as the
// search meets them.
class SearchOnXvfb : public OnXvfb {
 protected:
  void SetUp() override {
    OnXvfb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, "Zorbel", WS_POPUP | WS_VISIBLE, 40, 40, 640, 400, nullptr, nullptr));
    app.m_pMainWnd = &main;
    app.m_pAudioData = &audio;
    app.m_pSerialPort = &port;
    app.m_pCommand = &cmd;
    app.m_pClientSocket = &socket;
    ResetProgramState();
    g_LinkStage.StartAt(FALSE);
  }
  void TearDown() override {
    ResetProgramState();
    cmd.CloseSerialPort();
    socket.Close();
    zorbel::SetSerialPortList(nullptr);
    app.m_pMainWnd = nullptr;
    if (main.GetSafeHwnd()) main.DestroyWindow();
    OnXvfb::TearDown();
  }

  CLinkApp app{"search on a display"};
  HostWnd main;
  CAudioData audio;
  CSerialPortWnd port;
  CCommand cmd{&port};
  CClientSocket socket;
};

TEST_F(SearchOnXvfb, TheSearchWindowIsSavedMidSearch) {
  g_UIText[13][17] = "Com搜索";
  g_UIText[13][18] = "网络搜索";
  // Three ports that are gone, then a device that opens and never answers.
  boxsim::BoxEngine silent;
  silent.SetPolicy(boxsim::Link::kSerial, boxsim::LinkPolicy{.silent = true});
  boxsim::PtyBox pty(silent);
  ASSERT_TRUE(pty.ok()) << pty.error();
  const std::string ptyName = pty.Path().substr(5);
  std::vector<zorbel::SerialPortRecord> records;
  for (const char* gone : {"ttyZorbelGone0", "ttyZorbelGone1", "ttyZorbelGone2"})
    records.push_back({std::string("/dev/") + gone, zorbel::SerialPortFriendlyName("Gone", gone), "Gone"});
  records.push_back({pty.Path(), zorbel::SerialPortFriendlyName("Pty", ptyName), "Pty"});
  zorbel::SetSerialPortList(&records);

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-connect-search.png";
  WatchedSearch dlg;
  std::string statusAtShot;
  int progressAtShot = -1;
  bool surfaceSaved = false;
  COLORREF corner = 0;
  std::thread photographer([&] {
    // Steps come every 500 ms from the window's start: the three missing ports take the first
    // three, the fourth port is tried from 2 s to 4 s. The shot waits for the step that names the
    // fourth port and then for one more step, so the window has painted what that step showed
    // (paints come before timers); the bound only keeps a broken search from hanging the test.
    const std::string expected = "Com搜索" + ptyName;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dlg.Status() != expected && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int named = dlg.steps;
    while (dlg.steps == named && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
      std::lock_guard<std::mutex> lock(dlg.mutex);
      statusAtShot = dlg.status;
      progressAtShot = dlg.progress;
    }
    surfaceSaved = SaveScreen(server.Display(), dlg.GetSafeHwnd(), out);
    corner = SurfacePixel(dlg.GetSafeHwnd(), 2, 2);
    g_Connected = 1;  // as if a link came up: the next step closes the window
  });
  dlg.DoModal();
  photographer.join();

  EXPECT_TRUE(surfaceSaved);
  EXPECT_TRUE(Exists(out));
  EXPECT_EQ(statusAtShot, "Com搜索" + ptyName);
  EXPECT_EQ(progressAtShot, 3);
  EXPECT_EQ(corner, CConnectDlg::kBackColor);
  EXPECT_EQ(main.handOvers, 0);
  EXPECT_TRUE(main.IsWindowEnabled());
}

// The network stage blocks the window's thread for seconds (the connection, then the wait after
// it): meanwhile the screen shows the network status, not the stage before it.
TEST_F(SearchOnXvfb, TheNetworkStatusShowsWhileTheConnectionBlocks) {
  // The serial stage, over at once without ports, leaves the status empty.
  g_UIText[13][17] = "";
  g_UIText[13][18] = "网络搜索";
  boxsim::BoxEngine silent;
  silent.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{.silent = true});
  boxsim::TcpBox tcp(silent);
  ASSERT_TRUE(tcp.ok()) << tcp.error();
  const int oldPort = g_TcpPort;
  const CString oldAddress = g_DeviceIP;
  g_TcpPort = tcp.Port();
  g_DeviceIP = "127.0.0.1";
  std::vector<zorbel::SerialPortRecord> noPorts;
  zorbel::SetSerialPortList(&noPorts);  // no ports: the network stage comes next

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-connect-network.png";
  WatchedSearch dlg;
  int differing = -1, statusInk = -1;
  std::thread photographer([&] {
    for (int i = 0; i < 2000 && tcp.Accepted() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Connected: the window's thread now sleeps. The screen must show what the window painted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!SaveScreen(server.Display(), dlg.GetSafeHwnd(), out)) return;
    std::shared_ptr<zorbel::Surface> screen = zorbel::Surface::LoadPng(out.c_str());
    std::shared_ptr<zorbel::Surface> shown = zorbel::ui::WindowSurface(dlg.GetSafeHwnd());
    if (!screen || !shown) return;
    CRect at;
    dlg.GetWindowRect(&at);
    std::lock_guard<std::recursive_mutex> lock(shown->Mutex());
    shown->Flush();
    differing = 0;
    for (int y = 0; y < shown->Height(); ++y)
      for (int x = 0; x < shown->Width(); ++x)
        differing += (screen->Pixel(at.left + x, at.top + y) & 0xFFFFFF) != (shown->Pixel(x, y) & 0xFFFFFF);
    const CRect status = dlg.StatusRect();
    const std::uint32_t back = 0xFF000000u | (GetRValue(CConnectDlg::kBackColor) << 16) |
                               (GetGValue(CConnectDlg::kBackColor) << 8) | GetBValue(CConnectDlg::kBackColor);
    statusInk = 0;
    for (int y = status.top; y < status.bottom; ++y)
      for (int x = status.left; x < status.right; ++x)
        statusInk += (screen->Pixel(x, y) | 0xFF000000u) != back;
    g_Connected = 1;  // the next step closes the window
  });
  dlg.DoModal();
  photographer.join();

  EXPECT_GT(statusInk, 20) << "the network status is on the screen";
  EXPECT_EQ(differing, 0) << "the screen shows what the window painted";

  g_TcpPort = oldPort;
  g_DeviceIP = oldAddress;
}

}  // namespace
