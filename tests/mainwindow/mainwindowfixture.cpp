/*
 * Carries out the fixture's steps. SetUp gives each test its own state folder and a fresh program
 * state; TearDown destroys the windows and resets it all again. OpenWindow has to run before the
 * page, code and strip helpers, which drive the window with clicks and keys and drain the headless
 * queue after each one. Tick moves the virtual clock on by one tick and then, if a packet was
 * written on that tick, handles messages in real time until the packet leaves the head of the
 * queue.
 */
#include "tests/mainwindow/mainwindowfixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "app/mainwindowpages.h"
#include "link/command.h"
#include "link/linkstate.h"
#include "model/appmessages.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewtable.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "resources/okcanceldlg.h"
#include "resources/zorbeldlg.h"
#include "tests/programstate.h"

namespace apptest {

void MainWindowTest::SetUp() {
  // What the window keeps between runs (a write-all's mark) stays in this test's own folder; tests
  // run side by side, each in its own process.
  stateHome = std::string(ZORBEL_TEST_OUTPUT) + "/mainwindow-state-" + std::to_string(::getpid());
  // A folder left by an earlier process with the same process id is cleared, so none of its marks
  // are read back.
  std::filesystem::remove_all(stateHome);
  ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
  zorbel::SetSerialPortList(&noPorts);
  ResetProgramState();
  CZorbelApp::LoadTexts(FALSE);
  app.CreateServices();
}

void MainWindowTest::TearDown() {
  if (answerer.GetSafeHwnd()) answerer.DestroyWindow();
  if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
  dlg.reset();
  // The dialog object is gone after the reset, so the application must not keep pointing at it.
  app.m_pMainWnd = nullptr;
  zorbel::SetSerialPortList(nullptr);
  ResetProgramState();
  // The error_code overload keeps a failed removal from throwing during teardown.
  std::error_code ignored;
  std::filesystem::remove_all(stateHome, ignored);
}

void MainWindowTest::OpenWindow() {
  dlg = std::make_unique<CZorbelDlg>();
  ASSERT_TRUE(dlg->Create(CZorbelDlg::IDD));
  app.m_pMainWnd = dlg.get();
}

void MainWindowTest::CreatePagesNow() {
  // Timer periods are rounded up to whole ticks.
  Run(CZorbelDlg::kCreatePagesMs * 1000 + kTickMicros);
  ASSERT_TRUE(dlg->PagesCreated());
  dlg->KillTimer(CZorbelDlg::kTimerStartSearch);
}

int MainWindowTest::QueueCount() { return app.m_pCommand->GetQueueCount(); }

void MainWindowTest::EnterAccessCode(const char* code) {
  dlg->SendMessage(WM_SHOW_CODE_ENTRY, 0, 0);
  CWnd& field = *dlg->GetDlgItem(IDC_MAIN_CODE);
  zorbel::ui::Click(field.m_hWnd, CPoint(3, 3));
  zorbel::headless::RunUntilIdle();
  // The field is emptied after the click, so text already in it cannot run into the code.
  field.SetWindowText("");
  for (const char* p = code; *p; ++p) zorbel::ui::Char(static_cast<BYTE>(*p));
  zorbel::headless::RunUntilIdle();
  // Return goes down and then up, with the queue drained after each, so the field gets a whole key
  // press.
  zorbel::ui::Key(VK_RETURN, true);
  zorbel::headless::RunUntilIdle();
  zorbel::ui::Key(VK_RETURN, false);
  zorbel::headless::RunUntilIdle();
}

void MainWindowTest::ShowThroughTheBar(int page) {
  // A negative button means the page has no page-bar button, so its code is entered first: the Aux
  // code for the Aux page, the hidden code for any other such page.
  if (BarButtonOfPage(page) < 0) EnterAccessCode(page == kPageAux ? kAuxCode : kHiddenPagesCode);
  ShowByItsButton(page);
}

void MainWindowTest::ShowByItsButton(int page) {
  const int button = BarButtonOfPage(page);
  CWnd& target = button >= 0        ? static_cast<CWnd&>(dlg->m_pageBar.m_btnPage[button])
                 : page == kPageAux ? static_cast<CWnd&>(dlg->m_pageBar.m_btnAux)
                                    : *dlg->GetDlgItem(IDC_MAIN_HIDE);
  zorbel::ui::Click(target.m_hWnd, CPoint(3, 3));
  zorbel::headless::RunUntilIdle();
}

void MainWindowTest::ResetThroughTheStrip() {
  if (!answerer.GetSafeHwnd()) {
    ASSERT_TRUE(answerer.MakeTop(CRect(0, 0, 10, 10)));
  }
  // Only WM_APP is answered; it is posted after the click, so the question box is already open and
  // focused when OK is sent to it.
  answerer.handler = [](UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_APP) return false;
    // The box has the focus from its making on; it shows once the queue is empty.
    CWnd* box = CWnd::GetFocus();
    CWnd* ok = box ? box->GetDlgItem(IDC_OKCANCEL_OK) : nullptr;
    if (ok)
      box->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OKCANCEL_OK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(ok->m_hWnd));
    return true;
  };
  zorbel::ui::Click(dlg->m_toolStrip.m_btnEqReset.m_hWnd, CPoint(3, 3));
  zorbel::PostInputMessage(answerer.m_hWnd, WM_APP, 0, 0);
  zorbel::headless::RunUntilIdle();
}

bool MainWindowTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    zorbel::headless::RunUntilIdle();
    if (done()) return true;
    // The deadline is checked only after `done`, so a condition met on the last drain still
    // counts.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void MainWindowTest::Tick(bool waitForAnswer) {
  Run(kTickMicros);
  if (!waitForAnswer) return;
  CCommand& cmd = *app.m_pCommand;
  CSendData* written = nullptr;
  {
    CSingleLock lock(&cmd.GetLock(), TRUE);
    // The head counts as written on this tick only when it is no longer pending and has no wait
    // ticks left; otherwise there is no answer to wait for.
    if (cmd.GetQueueCount() > 0 && !cmd.GetHead()->IsSendPending() && cmd.GetHead()->GetWaitTicks() == 0)
      written = cmd.GetHead();
  }
  if (written == nullptr) return;
  PumpUntil(
      [&] {
        CSingleLock lock(&cmd.GetLock(), TRUE);
        // A dropped link also ends the wait, instead of running into the five-second time-out.
        return cmd.GetQueueCount() == 0 || cmd.GetHead() != written || !g_Connected;
      },
      std::chrono::seconds(5));
}

bool MainWindowTest::TickUntilEmpty(int maxTicks) {
  // The queue is checked only after each tick, so even an empty queue costs one tick.
  for (int i = 0; i < maxTicks; ++i) {
    Tick();
    if (QueueCount() == 0) return true;
  }
  return false;
}

}  // namespace apptest
