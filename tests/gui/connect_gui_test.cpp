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
#include "platform/backend/sdl/sdlbackend.h"
#include "platform/devices/serialports.h"
#include "platform/gfx/surface.h"
#include "platform/ui/wndtree.h"
#include "tests/boxsim/streambox.h"
#include "tests/gui/xvfb.h"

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
  std::string status;
  std::mutex mutex;

 protected:
  afx_msg void OnTimer(UINT_PTR id) {
    CConnectDlg::OnTimer(id);
    std::lock_guard<std::mutex> lock(mutex);
    status = GetStatusText().GetString();
    progress = m_progress.GetSafeHwnd() ? m_progress.GetPos() : -1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WatchedSearch, CConnectDlg)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(GuiOnXvfb, TheSearchWindowIsSavedMidSearch) {
  XvfbServer server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not installed or could not start";
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ASSERT_TRUE(zorbel::sdl::SelectBackend()) << "SDL could not open " << server.Display();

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

  CLinkApp app("search on a display");
  HostWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "Zorbel", WS_POPUP | WS_VISIBLE, 40, 40, 640, 400, nullptr, nullptr));
  app.m_pMainWnd = &main;
  CAudioData audio;
  CSerialPortWnd port;
  CCommand cmd(&port);
  CClientSocket socket;
  app.m_pAudioData = &audio;
  app.m_pSerialPort = &port;
  app.m_pCommand = &cmd;
  app.m_pClientSocket = &socket;
  g_Connected = 0;
  g_LinkStage = CConnectDlg::kStageSerial;

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-connect-search.png";
  WatchedSearch dlg;
  std::string statusAtShot;
  int progressAtShot = -1;
  bool surfaceSaved = false;
  COLORREF corner = 0;
  std::thread photographer([&] {
    // Steps come every 500 ms from the window's start: the three missing ports take the first
    // three, the fourth port is tried from 2 s to 4 s.
    for (int i = 0; i < 2000 && dlg.GetSafeHwnd() == nullptr; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(2900));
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

  g_Connected = 0;
  cmd.CloseSerialPort();
  zorbel::SetSerialPortList(nullptr);
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
  zorbel::sdl::CloseBackend();
}

}  // namespace
