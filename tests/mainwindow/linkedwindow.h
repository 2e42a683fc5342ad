// A main window linked to a box simulator over one of its links, as the search hands a link on:
// the fixture of the tests that drive the window against the box.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/clientsocket.h"
#include "link/connectinfodlg.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "tests/boxsim/hidbox.h"
#include "tests/boxsim/streambox.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace apptest {

enum class Via { kUsb, kSerial, kTcp };

inline std::string NameOf(Via via) {
  return via == Via::kUsb ? "Usb" : via == Via::kSerial ? "Serial" : "Tcp";
}

class LinkedWindowTest : public MainWindowTest {
 protected:
  // Opens the window and takes the link `via` over as the search hands it on.
  void Link(Via via) {
    via_ = via;
    if (via == Via::kUsb) usb = std::make_unique<boxsim::HidBox>(box, bus);
    OpenWindow();
    CreatePagesNow();
    g_LinkAnswered = TRUE;
    if (via == Via::kUsb) {
      ASSERT_EQ(g_LinkStage.Port(), &LinkPortOf(kTransportUsb));
      dlg->ConnectVia(LinkPortOf(kTransportUsb).handOverCode);
    } else if (via == Via::kSerial) {
      pty = std::make_unique<boxsim::PtyBox>(box);
      ASSERT_TRUE(pty->ok()) << pty->error();
      dlg->m_strPortNames.assign(1, pty->Path().c_str());
      dlg->ConnectVia(0);
    } else {
      tcp = std::make_unique<boxsim::TcpBox>(box);
      ASSERT_TRUE(tcp->ok()) << tcp->error();
      ASSERT_TRUE(app.m_pClientSocket->Create());
      ASSERT_TRUE(app.m_pClientSocket->Connect("127.0.0.1", tcp->Port()));
      dlg->ConnectVia(LinkPortOf(kTransportTcp).handOverCode);
    }
    ASSERT_EQ(g_Connected.load(), 1);
  }

  // Runs the read-back to its end.
  void LinkAndReadBack(Via via) {
    Link(via);
    ASSERT_TRUE(TickUntilEmpty());
    ASSERT_FALSE(dlg->m_pConnectInfoDlg->IsWindowVisible());
  }

  void TearDown() override {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    if (app.m_pClientSocket) app.m_pClientSocket->Close();
    MainWindowTest::TearDown();
  }

  // The box's log from the `from`-th request on, of one kind or all.
  std::vector<boxsim::LoggedRequest> Seen(size_t from = 0) const {
    const auto log = box.Log();
    return std::vector<boxsim::LoggedRequest>(log.begin() + std::min(from, log.size()), log.end());
  }
  size_t Count(boxsim::RequestKind kind) const { return box.LogOf(kind).size(); }
  BOOL Pieces() const { return via_ == Via::kUsb; }
  // What the editor wrote that the box has not read yet, over a stream link. The sender's side is
  // counted first: a byte moving on meanwhile is counted on the receiver's side, never missed.
  size_t UnreadByBox() const {
    if (pty) return pty->UnreadByBox();
    const size_t sent = boxsim::UnsentBytes(EditorSocket());
    return sent + tcp->UnreadByBox();
  }
  int EditorSocket() const { return static_cast<int>(app.m_pClientSocket->m_hSocket); }
  // Waits for `done`, which another thread or process brings about, up to `timeout`.
  static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  boxsim::BoxEngine box;
  std::unique_ptr<boxsim::HidBox> usb;
  std::unique_ptr<boxsim::PtyBox> pty;
  std::unique_ptr<boxsim::TcpBox> tcp;
  Via via_ = Via::kUsb;
};

}  // namespace apptest
