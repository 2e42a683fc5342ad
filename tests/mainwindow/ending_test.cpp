// How the main window ends with a link up, on the virtual clock against the simulated box over TCP:
// a close lets what is queued go out first and a second close ends at once; a link lost mid
// write-all says how far the write got, by a message or, once the program is ending, in the log.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/pacingstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "platform/ui/input.h"
#include "resources/zorbeldlg.h"
#include "tests/boxsim/streambox.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace apptest {
namespace {

using boxsim::RequestKind;

class EndingWindowTest : public MainWindowTest {
 protected:
  void LinkAndReadBack() {
    OpenWindow();
    CreatePagesNow();
    g_LinkAnswered = TRUE;
    tcp = std::make_unique<boxsim::TcpBox>(box);
    ASSERT_TRUE(tcp->ok()) << tcp->error();
    ASSERT_TRUE(app.m_pClientSocket->Create());
    ASSERT_TRUE(app.m_pClientSocket->Connect("127.0.0.1", tcp->Port()));
    dlg->ConnectVia(LinkPortOf(kTransportTcp).handOverCode);
    ASSERT_EQ(g_Connected.load(), 1);
    ASSERT_TRUE(TickUntilEmpty());
  }
  void TearDown() override {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    if (app.m_pClientSocket) app.m_pClientSocket->Close();
    MainWindowTest::TearDown();
  }
  void Silence() { box.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{.silent = true}); }
  CString Title() {
    CString title;
    dlg->GetDlgItem(IDC_MAIN_TITLE)->GetWindowText(title);
    return title;
  }
  size_t Count(RequestKind kind) const { return box.LogOf(kind).size(); }

  boxsim::BoxEngine box;
  std::unique_ptr<boxsim::TcpBox> tcp;
};

// The desktop's close right after an edit: the window stays, says it is finishing, and the edit
// goes out; the user's second close ends it at once, though the box has not answered.
TEST_F(EndingWindowTest, ACloseSendsTheEditFirstAndASecondCloseEndsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack());
  Silence();
  g_TcpIdleTicks = 0;  // no status read goes before the edit
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(121);
  zorbel::ui::CloseRequested(dlg->m_hWnd);
  zorbel::headless::RunUntilIdle();
  ASSERT_EQ(g_Connected.load(), 1) << "the close dropped the link with the edit unsent";
  EXPECT_EQ(Title(), g_UIText[13][20]);
  Ticks(3, false);
  // The box takes the write in its own time.
  ASSERT_TRUE(PumpUntil([&] { return Count(RequestKind::kParamWrite) == 1; }, std::chrono::seconds(10)))
      << "the edit never went out; queued " << QueueCount();
  EXPECT_EQ(g_Connected.load(), 1) << "unanswered, the write is still waited for";

  zorbel::ui::CloseRequested(dlg->m_hWnd);
  zorbel::headless::RunUntilIdle();
  EXPECT_EQ(g_Connected.load(), 0) << "the second close did not end the window";
  EXPECT_FALSE(dlg->IsWindowVisible());
}

// The box falls silent after 10 block writes of a write-all, and the link gives up: a message says
// which modules reached the box; once an end request waits, the window ends without one.
class LinkLostTest : public EndingWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkLostTest, MidWriteAllSaysWhichModulesReachedTheBox) {
  const bool ending = GetParam();
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack());
  dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
  // Each tick waits for the answer to what it wrote: the 10th block write is answered.
  for (int t = 0; t < 400 && Count(RequestKind::kBlockWrite) < 10; ++t) Tick();
  ASSERT_EQ(Count(RequestKind::kBlockWrite), 10u);
  Silence();
  if (ending) dlg->SendMessage(WM_QUERYENDSESSION, SIGTERM, 0);
  ::testing::internal::CaptureStderr();
  for (int t = 0; t < 1000 && g_Connected; ++t) Tick(false);
  zorbel::headless::RunUntilIdle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(g_Connected.load(), 0);
  EXPECT_NE(log.find("link lost: The write to the device stopped: the link went. Modules that reached the "
                     "device: 1-10 (10/26). The device now holds only part of it."),
            std::string::npos)
      << log;

  const auto shown = env.boxes.Shown();
  if (ending) {
    EXPECT_TRUE(shown.empty()) << shown.front().text.GetString();
    EXPECT_FALSE(dlg->IsWindowVisible()) << "the window did not end";
    return;
  }
  ASSERT_EQ(shown.size(), 1u);
  const std::string text = shown[0].text.GetString();
  for (const CString& part : {g_UIText[13][32], g_UIText[13][33], g_UIText[13][34], CString("1-10 (10/26)")})
    EXPECT_NE(text.find(part.GetString()), std::string::npos) << text;
  CString status;
  dlg->m_pageBar.m_stcStatus.GetWindowText(status);
  EXPECT_EQ(status, g_UIText[0][15]);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Ending, LinkLostTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EndRequested" : "Running"; });

}  // namespace
}  // namespace apptest
