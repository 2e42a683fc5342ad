// How the main window ends with a link up, on the virtual clock against the simulated box over TCP:
// a close lets what is queued go out first and a second close ends at once; a link lost mid
// write-all says how far the write got, by a message or, once the program is ending, in the log.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "link/clientsocket.h"
#include "link/command.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/pacingstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewtable.h"
#include "platform/core/clock.h"
#include "platform/ui/endsignals.h"
#include "platform/ui/input.h"
#include "resources/inputpages.h"
#include "resources/zorbeldlg.h"
#include "tests/boxsim/streambox.h"
#include "tests/mainwindow/linkedwindow.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/pages/pagecontrols.h"
#include "tests/programstate.h"

namespace apptest {
namespace {

using boxsim::RequestKind;

class EndingWindowTest : public LinkedWindowTest {
 protected:
  void Silence() { box.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{.silent = true}); }
  CString Title() {
    CString title;
    dlg->GetDlgItem(IDC_MAIN_TITLE)->GetWindowText(title);
    return title;
  }
  // Ctrl+C, and once the window waits for what is left to write, Ctrl+C again; what the log said
  // of the second.
  void PressCtrlCTwice(const char* waitedFor, std::string* log) {
    dlg->SendMessage(WM_QUERYENDSESSION, SIGINT, 0);
    Ticks(3, false);
    ASSERT_TRUE(dlg->IsWindowVisible()) << "the first Ctrl+C did not wait for " << waitedFor;
    ::testing::internal::CaptureStderr();
    dlg->SendMessage(WM_QUERYENDSESSION, SIGINT, zorbel::ui::kEndAtOnce);
    zorbel::headless::RunUntilIdle();
    *log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(dlg->IsWindowVisible()) << "the second Ctrl+C did not end the window";
  }
  // Writes the whole file to the box until it has confirmed `modules` modules.
  void WriteAllUntil(size_t modules) {
    box.ClearLog();
    dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
    for (int t = 0; t < 400 && Count(RequestKind::kBlockWrite) < modules; ++t) Tick();
    ASSERT_EQ(Count(RequestKind::kBlockWrite), modules);
  }
  // The program's next start: a new main window with the program's start-up state, its pages
  // made; what it logged meanwhile.
  std::string StartAgain() {
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    if (app.m_pClientSocket) app.m_pClientSocket->Close();
    ResetProgramState();
    CZorbelApp::LoadTexts(FALSE);
    ::testing::internal::CaptureStderr();
    OpenWindow();
    CreatePagesNow();
    zorbel::headless::RunUntilIdle();
    return ::testing::internal::GetCapturedStderr();
  }
  // The window takes the link to the box over TCP again and reads it back.
  void LinkAgain() {
    box.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{});
    if (app.m_pClientSocket) app.m_pClientSocket->Close();
    ASSERT_TRUE(app.m_pClientSocket->Create());
    ASSERT_TRUE(app.m_pClientSocket->Connect("127.0.0.1", tcp->Port()));
    g_LinkAnswered = TRUE;
    dlg->ConnectVia(LinkPortOf(kTransportTcp).handOverCode);
    ASSERT_EQ(g_Connected.load(), 1);
    ASSERT_TRUE(TickUntilEmpty());
  }
};

// The desktop's close right after an edit: the window stays, says it is finishing, and the edit
// goes out; the user's second close ends it at once, though the box has not answered.
TEST_F(EndingWindowTest, ACloseSendsTheEditFirstAndASecondCloseEndsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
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

// 3 typed into music band 1's gain and left in its field, then each ending the window meets: the
// desktop's close, a logout's SIGTERM or SIGHUP, Ctrl+C. The ending takes the typed value as any
// focus change does: the log names it as left to write and the box holds it once the window ends.
struct TypedLeftCase {
  const char* name;
  int signal;       // 0: the desktop's close
  const char* who;  // the ending's name in the log
};
void PrintTo(const TypedLeftCase& c, std::ostream* os) { *os << c.name; }

class TypedValueLeftTest : public EndingWindowTest, public ::testing::WithParamInterface<TypedLeftCase> {};

TEST_P(TypedValueLeftTest, GoesOutBeforeTheWindowEnds) {
  const TypedLeftCase& c = GetParam();
  constexpr int kModule = 0, kGainWord = 12;  // music band 1's gain
  constexpr int kTyped = 135;                 // (3 + 24) / 0.2
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  ASSERT_NE(box.Word(kModule, kGainWord), kTyped);
  CWnd& page = dlg->Page(kPageMusic);
  ASSERT_TRUE(page.IsWindowVisible());
  auto* field = pagetest::Ctl<CEdit>(page, zorbel::resources::kMusicIds.bands.gainEdit);
  zorbel::ui::Click(field->m_hWnd, CPoint(3, 3));
  zorbel::headless::RunUntilIdle();
  field->SetSel(0, -1);
  zorbel::ui::Char('3');
  zorbel::headless::RunUntilIdle();
  ASSERT_EQ(::GetFocus(), field->m_hWnd);

  ::testing::internal::CaptureStderr();
  if (c.signal == 0)
    zorbel::ui::CloseRequested(dlg->m_hWnd);
  else
    dlg->SendMessage(WM_QUERYENDSESSION, static_cast<WPARAM>(c.signal), 0);
  for (int t = 0; t < 400 && dlg->IsWindowVisible(); ++t) Tick();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(dlg->IsWindowVisible()) << "the window never ended";
  EXPECT_EQ(box.Word(kModule, kGainWord), kTyped) << "the ending lost the typed value";
  EXPECT_NE(log.find(std::string(c.who) +
                     ": finishing what is left to write to the box (1 edit of Music), then ending"),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(Ending, TypedValueLeftTest,
                         ::testing::Values(TypedLeftCase{"DesktopClose", 0, "close"},
                                           TypedLeftCase{"Sigterm", SIGTERM, "signal 15"},
                                           TypedLeftCase{"Sighup", SIGHUP, "signal 1"},
                                           TypedLeftCase{"CtrlC", SIGINT, "signal 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+C while an edit waits for a box that does not answer, and Ctrl+C again: the window ends at
// once, and the log says which edit the box never confirmed.
TEST_F(EndingWindowTest, ASecondCtrlCEndsAtOnceAndNamesTheEditNotConfirmed) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  Silence();
  g_TcpIdleTicks = 0;
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(121);
  std::string log;
  ASSERT_NO_FATAL_FAILURE(PressCtrlCTwice("the edit", &log));
  EXPECT_NE(log.find("closed again: ending before the box confirmed it all. Edits sent, not confirmed by the "
                     "device: 1 (MIC 1)."),
            std::string::npos)
      << log;
}

// Ctrl+C during a write-all, the box falls silent, and Ctrl+C again: the log says the write stopped
// because the program was ended, the link being still up.
TEST_F(EndingWindowTest, ASecondCtrlCDuringAWriteAllSaysTheProgramWasEndedFirst) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  box.ClearLog();
  dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
  for (int t = 0; t < 400 && Count(RequestKind::kBlockWrite) < 10; ++t) Tick();
  ASSERT_EQ(Count(RequestKind::kBlockWrite), 10u);
  Silence();
  std::string log;
  ASSERT_NO_FATAL_FAILURE(PressCtrlCTwice("the write", &log));
  EXPECT_NE(
      log.find("closed again: ending before the box confirmed it all. The write to the device stopped: the "
               "program was ended before it was done. Modules the device confirmed: 1-10 (10/26); sent, not "
               "confirmed: 11. The device now holds only part of it."),
      std::string::npos)
      << log;
}

// The message's first sentence: what stopped (item `item` of group 13) because the box stopped
// answering, in the program's language.
CString StoppedUnanswered(int item) {
  CString sentence;
  sentence.Format(g_UIText[13][item], g_UIText[13][46].GetString());
  return sentence;
}

// A mode save the box never confirms: when the link gives up on it, the message and the log say
// the save did not reach the box, and that the box stopped answering.
TEST_F(EndingWindowTest, AModeSaveTheLinkLostBeforeTheBoxConfirmedItIsSaid) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  Silence();
  g_TcpIdleTicks = 0;
  g_CurModeIndex = 2;
  app.m_pAudioData->m_SystemData.SetSaveMode(2);
  ::testing::internal::CaptureStderr();
  for (int t = 0; t < 1000 && g_Connected; ++t) Tick(false);
  zorbel::headless::RunUntilIdle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(g_Connected.load(), 0);
  EXPECT_TRUE(PumpUntil([&] { return Count(RequestKind::kSystemWrite) > 0; }, std::chrono::seconds(10)))
      << "the save never went out";
  EXPECT_NE(
      log.find(
          "link lost: The mode save stopped: the device stopped answering; the device did not confirm it."),
      std::string::npos)
      << log;
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, StoppedUnanswered(38));
  EXPECT_EQ(shown[0].text, "模式保存未完成：设备不再应答，设备未确认保存。");
}

// The box falls silent after 10 modules of a write-all or a mode recall, and the link gives up: a
// message says how far it got, in the program's language, and so does the log, the 11th module
// apart, which went out and may have reached the box; once an end request waits, the window ends
// without a message. Silent after 25 modules, the last went out too: the box may hold it all.
struct LinkLostCase {
  const char* name;
  UINT start;  // the page's request to the main window (lParam 3: mode 3 for a recall)
  RequestKind counted;
  size_t answered;          // before the box falls silent
  int firstText, lastText;  // the message's first and last sentence, group 13
  const char* logged;
  bool ending;
  const char* shown = "";  // the whole message, in Chinese
};

void PrintTo(const LinkLostCase& c, std::ostream* os) { *os << c.name; }

class LinkLostTest : public EndingWindowTest, public ::testing::WithParamInterface<LinkLostCase> {};

TEST_P(LinkLostTest, SaysHowFarItGot) {
  const LinkLostCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  box.ClearLog();
  dlg->SendMessage(c.start, 0, 3);
  // Each tick waits for the answer to what it wrote: the 10th module is answered.
  for (int t = 0; t < 1000 && Count(c.counted) < c.answered; ++t) Tick();
  ASSERT_EQ(Count(c.counted), c.answered);
  Silence();
  if (c.ending) dlg->SendMessage(WM_QUERYENDSESSION, SIGTERM, 0);
  ::testing::internal::CaptureStderr();
  for (int t = 0; t < 1000 && g_Connected; ++t) Tick(false);
  zorbel::headless::RunUntilIdle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(g_Connected.load(), 0);
  EXPECT_NE(log.find(std::string("link lost: ") + c.logged), std::string::npos) << log;

  const auto shown = env.boxes.Shown();
  if (c.ending) {
    EXPECT_TRUE(shown.empty()) << shown.front().text.GetString();
    EXPECT_FALSE(dlg->IsWindowVisible()) << "the window did not end";
    return;
  }
  ASSERT_EQ(shown.size(), 1u);
  const std::string text = shown[0].text.GetString();
  const std::string confirmed =
      "1-" + std::to_string(c.answered) + " (" + std::to_string(c.answered) + "/26)";
  EXPECT_NE(text.find(confirmed), std::string::npos) << text;
  EXPECT_NE(text.find(StoppedUnanswered(c.firstText).GetString()), std::string::npos) << text;
  EXPECT_NE(text.find(g_UIText[13][c.lastText].GetString()), std::string::npos) << text;
  EXPECT_EQ(text.find(". "), std::string::npos) << "Latin punctuation in the Chinese message: " << text;
  EXPECT_EQ(text, c.shown);
  CString status;
  dlg->m_pageBar.m_stcStatus.GetWindowText(status);
  EXPECT_EQ(status, g_UIText[0][15]);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

constexpr const char* kWriteAllLogged =
    "The write to the device stopped: the device stopped answering. Modules the device confirmed: 1-10 "
    "(10/26); "
    "sent, not confirmed: 11. The device now holds only part of it.";
constexpr const char* kWriteAllToTheLastLogged =
    "The write to the device stopped: the device stopped answering. Modules the device confirmed: 1-25 "
    "(25/26); "
    "sent, not confirmed: 26. Every module went out, and the device may hold all of it; write it again to be "
    "sure.";
constexpr const char* kRecallLogged =
    "The mode recall stopped: the device stopped answering. Modules read back from the device: 1-10 (10/26). "
    "The "
    "pages do not show what the device now holds; link again to read it back.";

constexpr const char* kWriteAllShown =
    "写入设备未完成：设备不再应答。设备已确认的模块：1-10 "
    "(10/26)；已发送、未确认：11。设备现在只保存了其中一部分。";
constexpr const char* kWriteAllToTheLastShown =
    "写入设备未完成：设备不再应答。设备已确认的模块：1-25 (25/26)；已发送、未确认：26。"
    "所有模块均已发送，设备可能已全部保存；请重新写入以确认。";
constexpr const char* kRecallShown =
    "调用模式未完成：设备不再应答。已从设备读回的模块：1-10 "
    "(10/26)。页面显示的不是设备现在的设置，请重新联机。";

INSTANTIATE_TEST_SUITE_P(
    Ending, LinkLostTest,
    ::testing::Values(LinkLostCase{"WriteAll", WM_UPLOAD_ALL_PARAMS, RequestKind::kBlockWrite, 10, 32, 34,
                                   kWriteAllLogged, false, kWriteAllShown},
                      LinkLostCase{"WriteAllEnding", WM_UPLOAD_ALL_PARAMS, RequestKind::kBlockWrite, 10, 32,
                                   34, kWriteAllLogged, true},
                      LinkLostCase{"WriteAllToTheLast", WM_UPLOAD_ALL_PARAMS, RequestKind::kBlockWrite, 25,
                                   32, 48, kWriteAllToTheLastLogged, false, kWriteAllToTheLastShown},
                      LinkLostCase{"Recall", WM_RECALL_DEVICE_MODE, RequestKind::kReadModule, 10, 35, 37,
                                   kRecallLogged, false, kRecallShown}),
    [](const auto& info) { return std::string(info.param.name); });

// A write-all the box confirmed to its last module leaves nothing for the next start to say, also
// when an end request came mid way (the ending drops the read of the volumes that follows the
// writes). One the link cut leaves the box with part of the file, whatever a later link reads:
// the next start says, in the program's language and in the log, from which module the box did
// not confirm it, and the start after that says nothing more.
TEST_F(EndingWindowTest, OnlyAWriteAllTheBoxDidNotConfirmToItsEndIsSaidAtTheNextStart) {
  constexpr const char* kUnfinished = "did not finish";
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  ASSERT_NO_FATAL_FAILURE(WriteAllUntil(boxsim::kModuleCount));
  ASSERT_TRUE(TickUntilEmpty());
  std::string log = StartAgain();
  EXPECT_EQ(log.find(kUnfinished), std::string::npos) << log;
  EXPECT_TRUE(env.boxes.Shown().empty());

  ASSERT_NO_FATAL_FAILURE(LinkAgain());
  ASSERT_NO_FATAL_FAILURE(WriteAllUntil(5));
  dlg->SendMessage(WM_QUERYENDSESSION, SIGTERM, 0);
  for (int t = 0; t < 4000 && dlg->IsWindowVisible(); ++t) Tick();
  ASSERT_FALSE(dlg->IsWindowVisible()) << "the ending never finished the write-all";
  ASSERT_EQ(Count(RequestKind::kBlockWrite), static_cast<size_t>(boxsim::kModuleCount));
  log = StartAgain();
  EXPECT_EQ(log.find(kUnfinished), std::string::npos) << log;
  EXPECT_TRUE(env.boxes.Shown().empty());

  // The box falls silent once it has confirmed 10 modules; the 11th goes out unanswered.
  ASSERT_NO_FATAL_FAILURE(LinkAgain());
  ASSERT_NO_FATAL_FAILURE(WriteAllUntil(10));
  Silence();
  for (int t = 0; t < 1000 && g_Connected; ++t) Tick(false);
  zorbel::headless::RunUntilIdle();
  ASSERT_EQ(g_Connected.load(), 0);
  ASSERT_NO_FATAL_FAILURE(LinkAgain());
  const size_t shown = env.boxes.Shown().size();  // the drop's own message
  log = StartAgain();
  EXPECT_NE(
      log.find("start: The last write to the device did not finish: from module 11 of 26 on, the device "
               "did not confirm it"),
      std::string::npos)
      << log;
  CString said;
  said.Format(g_UIText[13][49], 11, 26);
  ASSERT_EQ(env.boxes.Shown().size(), shown + 1);
  EXPECT_EQ(env.boxes.Shown().back().text, said);
  EXPECT_EQ(env.boxes.Shown().back().text,
            "上次写入设备未完成：从第11个模块（共26个）起设备未确认，设备中可能混有新旧设置。");

  log = StartAgain();
  EXPECT_EQ(log.find(kUnfinished), std::string::npos) << log;
  EXPECT_EQ(env.boxes.Shown().size(), shown + 1) << "said again";
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The program's clock once its display has gone and it finishes on a thread of its own, without
// windows: that thread sleeps on it a tick at a time, and the test moves the time on only once it
// sleeps, and wakes it only when the box has sent all that is due by then. Nothing waits on the
// machine's own time: the next step is the sleeper's, or there is none once the ending is over.
class SteppedClock final : public zorbel::IClock {
 public:
  explicit SteppedClock(zorbel::headless::VirtualClock& time) : time_(time) {}
  std::uint64_t NowMicros() override { return time_.NowMicros(); }
  void SleepMicros(std::uint64_t micros) override {
    std::unique_lock lock(mutex_);
    asleepFor_ = std::max<std::uint64_t>(micros, 1);
    changed_.notify_all();
    changed_.wait(lock, [&] { return asleepFor_ == 0; });
  }
  // The sleeper's thread is through.
  void Ended() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
  }
  // How long the sleeper sleeps, once it sleeps; 0 once the ending is over.
  std::uint64_t NextStep() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return asleepFor_ != 0 || ended_; });
    return asleepFor_;
  }
  void Wake() {
    {
      std::lock_guard lock(mutex_);
      asleepFor_ = 0;
    }
    changed_.notify_all();
  }

 private:
  zorbel::headless::VirtualClock& time_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t asleepFor_ = 0;
  bool ended_ = false;
};

class DisplayLostFixture : public LinkedWindowTest {
 protected:
  boxsim::Link SimLink() const {
    return via_ == Via::kUsb   ? boxsim::Link::kHid
           : via_ == Via::kTcp ? boxsim::Link::kTcp
                               : boxsim::Link::kSerial;
  }
  // Every byte the editor wrote has been taken in by the box, and answered as far as due.
  bool BoxHasRead() {
    const bool read = WaitUntil([&] { return UnreadByBox() == 0; }, kSettleTimeout);
    const std::uint64_t now = boxsim::NowMicros();
    return read && (tcp ? tcp->WaitDelivered(now) : pty->WaitDelivered(now));
  }
  // Every answer due by now has reached the editor's side of the link.
  bool EditorHasAnswers() {
    const std::uint64_t now = boxsim::NowMicros();
    if (!(tcp ? tcp->WaitDelivered(now) : pty->WaitDelivered(now))) return false;
    return WaitUntil([&] { return (tcp ? tcp->UnsentToEditor() : pty->UnreadByEditor()) == 0; },
                     kSettleTimeout);
  }
  static constexpr std::chrono::seconds kSettleTimeout{10};
  // A write-all to a box answering by `policy` has begun: its first module went out.
  void StartWriteAll(const boxsim::LinkPolicy& policy) {
    for (int m = 0; m < boxsim::kModuleCount; ++m)
      box.SetBlock(m, boxsim::Block(static_cast<size_t>(boxsim::ModuleWords(m)),
                                    static_cast<std::int16_t>(0x0101 * (m + 1))));
    box.SetPolicy(SimLink(), policy);
    dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
    Tick(false);
    ASSERT_TRUE(usb ? PumpUntil([&] { return usb->Delivered(boxsim::NowMicros()); }, kSettleTimeout)
                    : BoxHasRead());
    ASSERT_FALSE(box.Log().empty()) << "the write-all had not begun";
  }
  // The display goes as a write-all to a box answering by `policy` starts, and `stopsAfterMicros`
  // later the box stops; the modules the log then says the box confirmed are those it holds.
  void EndWriteAllForLostDisplay(boxsim::LinkPolicy policy, std::uint64_t stopsAfterMicros) {
    ASSERT_NO_FATAL_FAILURE(StartWriteAll(policy));
    std::string log;
    ASSERT_NO_FATAL_FAILURE(LoseDisplay(policy, stopsAfterMicros, &log));
    ExpectConfirmedHeld(log, "display lost");
  }
  // The display goes, and `stopsAfterMicros` later (0: never) the box answering by `policy` stops;
  // what the ending without windows logged.
  void LoseDisplay(boxsim::LinkPolicy policy, std::uint64_t stopsAfterMicros, std::string* log) {
    SteppedClock clock(env.clock);
    zorbel::SetClock(&clock);
    const std::uint64_t stopAt = boxsim::NowMicros() + stopsAfterMicros;
    ::testing::internal::CaptureStderr();
    std::thread ending([&] {
      CZorbelDlg::CloseLinkForLostDisplay(dlg.get());
      clock.Ended();
    });
    bool stopped = false, settled = true;
    for (std::uint64_t step; (step = clock.NextStep()) != 0;) {
      settled = BoxHasRead() && settled;
      env.clock.Advance(step);
      if (stopsAfterMicros != 0 && !stopped && boxsim::NowMicros() >= stopAt) {
        policy.deaf = true;
        box.SetPolicy(SimLink(), policy);
        stopped = true;
      }
      settled = EditorHasAnswers() && settled;
      clock.Wake();
    }
    ending.join();
    zorbel::SetClock(&env.clock);
    *log = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(settled) << "bytes left on their way";
    ASSERT_TRUE(stopped || stopsAfterMicros == 0) << *log;
  }
  // An end request as a write-all to a box answering by `policy` starts, and `stopsAfterMicros`
  // later the box stops; the window ends once the link gives up, and the modules the log then says
  // the box confirmed are those it holds.
  void EndWriteAllForEndRequest(boxsim::LinkPolicy policy, std::uint64_t stopsAfterMicros) {
    ASSERT_NO_FATAL_FAILURE(StartWriteAll(policy));
    ::testing::internal::CaptureStderr();
    dlg->SendMessage(WM_QUERYENDSESSION, SIGTERM, 0);
    const std::uint64_t stopAt = boxsim::NowMicros() + stopsAfterMicros;
    bool stopped = false, settled = true;
    // Bounded by the link's give-up: each packet is written at most six times, each waiting far
    // less than a minute.
    for (int t = 0; t < 200'000 && dlg->IsWindowVisible(); ++t) {
      settled = WindowTick() && settled;
      if (!stopped && boxsim::NowMicros() >= stopAt) {
        policy.deaf = true;
        box.SetPolicy(SimLink(), policy);
        stopped = true;
      }
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(settled) << "bytes left on their way";
    ASSERT_FALSE(dlg->IsWindowVisible()) << "the window never ended";
    ASSERT_TRUE(stopped) << log;
    ExpectConfirmedHeld(log, "link lost");
  }
  // One tick of the window's pacing with the box's late answers: the box has taken in what the
  // window wrote, the clock moves a tick, and all the box sent by then has been taken in by the
  // window, round after round until the box sends nothing more.
  bool WindowTick() {
    if (!usb && !BoxHasRead()) return false;
    env.clock.Advance(kTickMicros);
    if (usb) {
      for (;;) {
        const int pushed = usb->ReportsPushed();
        if (!PumpUntil(
                [&] {
                  return usb->Delivered(boxsim::NowMicros()) &&
                         app.m_pUSBHid->ReportsHandled() >= usb->ReportsPushed();
                },
                kSettleTimeout))
          return false;
        if (usb->ReportsPushed() == pushed) return true;
      }
    }
    if (!EditorHasAnswers()) return false;
    return PumpUntil(
        [&] {
          return pty ? pty->UnreadByEditor() + app.m_pSerialPort->InQueue() == 0
                     : boxsim::UnreadBytes(EditorSocket()) == 0;
        },
        kSettleTimeout);
  }
  // What `who` logged the box confirmed of the write-all is what it holds. Where an answer came
  // that nobody owed, the program cannot know which of the modules it sent the box took: those it
  // says it confirmed are held, and every one held is one it says it confirmed or sent.
  void ExpectConfirmedHeld(const std::string& log, const std::string& who) {
    EXPECT_NE(log.find("The write to the device stopped: the device stopped answering."), std::string::npos)
        << log;
    const std::set<int> held = Held();
    std::smatch said;
    ASSERT_TRUE(
        std::regex_search(log, said,
                          std::regex(who + ": .*Modules the device confirmed: ([^(;]*) \\((\\d+)/26\\)"
                                           "(; sent, not confirmed: ([^.]*))?")))
        << log;
    RecordProperty("said", said[0].str());
    RecordProperty("held", Runs(held));
    // A module confirmed by an answer that may have been another write's is said as sent.
    if (log.find("may be another write's") == std::string::npos) {
      EXPECT_EQ(std::stoul(said[2]), held.size()) << log;
      EXPECT_EQ(said[1].str(), Runs(held)) << log;
      return;
    }
    const std::set<int> confirmed = Modules(said[1]), sent = Modules(said[4]);
    for (int m : confirmed)
      EXPECT_TRUE(held.count(m)) << "module " << m + 1 << " said confirmed, not held\n" << log;
    for (int m : held)
      EXPECT_TRUE(confirmed.count(m) || sent.count(m)) << "module " << m + 1 << " held, not said\n" << log;
  }
  // The modules as the log lists them (1-based runs "1-3, 5"), and back.
  static std::string Runs(const std::set<int>& modules) {
    std::string runs;
    for (int m : modules)
      if (!modules.count(m - 1))
        runs += (runs.empty() ? "" : ", ") + std::to_string(m + 1);
      else if (!modules.count(m + 1))
        runs += "-" + std::to_string(m + 1);
    return modules.empty() ? "none" : runs;
  }
  static std::set<int> Modules(const std::string& runs) {
    std::set<int> modules;
    std::smatch run;
    for (auto at = runs.cbegin(); std::regex_search(at, runs.cend(), run, std::regex("(\\d+)(-(\\d+))?"));
         at = run.suffix().first) {
      const int first = std::stoi(run[1]), last = run[3].matched ? std::stoi(run[3]) : first;
      for (int m = first; m <= last; ++m) modules.insert(m - 1);
    }
    return modules;
  }
  // The modules whose every word on the box is the editor's.
  std::set<int> Held() {
    std::vector<short> image(kParamImageWords, 0);
    app.m_pAudioData->StoreToImage(image.data());
    std::set<int> held;
    for (int m = 0; m < boxsim::kModuleCount; ++m) {
      ModuleBlock block;
      EXPECT_TRUE(GetModuleBlock(m, block));
      const boxsim::Block words = box.GetBlock(m);
      bool same = true;
      for (int k = 0; k < block.words; ++k)
        same = same && words[static_cast<size_t>(k)] == image[static_cast<size_t>(block.base + k)];
      if (same) held.insert(m);
    }
    return held;
  }
};

class DisplayLostTest : public DisplayLostFixture, public ::testing::WithParamInterface<Via> {};

// The display goes as a write-all to a box answering 3 s late starts, and 5 s later the box stops:
// the ending without windows keeps the pacing's rules, so a late answer to a packet written again
// confirms no later one, and the modules the log says the box confirmed are those it holds.
TEST_P(DisplayLostTest, TheModulesTheLogSaysTheBoxConfirmedAreThoseItHolds) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(GetParam()));
  EndWriteAllForLostDisplay(boxsim::LinkPolicy{.latencyMicros = 3'000'000}, 5'000'000);
}

INSTANTIATE_TEST_SUITE_P(Links, DisplayLostTest, ::testing::Values(Via::kTcp, Via::kSerial),
                         [](const auto& info) { return NameOf(info.param); });

// A box answering 1.5 s late give or take up to `jitterMicros` (uniformly, in order), losing about
// one request in `loseOneIn` (0: none), that stops `stopsAfterMicros` after the display went.
struct JitteryEnding {
  Via via;
  std::uint64_t jitterMicros;
  int loseOneIn;
  std::uint64_t stopsAfterMicros;
};

boxsim::LinkPolicy PolicyOf(const JitteryEnding& c) {
  return boxsim::LinkPolicy{
      .latencyMicros = 1'500'000, .jitterMicros = c.jitterMicros, .loseOneIn = c.loseOneIn, .seed = 20261215};
}

class JitteryDisplayLostTest : public DisplayLostFixture,
                               public ::testing::WithParamInterface<JitteryEnding> {};

// What the log says the box confirmed is what it holds, also when its answer time varies and
// requests get lost.
TEST_P(JitteryDisplayLostTest, TheModulesTheLogSaysTheBoxConfirmedAreThoseItHolds) {
  const JitteryEnding& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(c.via));
  EndWriteAllForLostDisplay(PolicyOf(c), c.stopsAfterMicros);
}

class DoubtedWriteTest : public DisplayLostFixture {};

// The hidden pages' write to a box that has answered 0.3 s late for a while, whose answer to the
// first module's first write comes 3.5 s late: the module goes out again and is confirmed by an
// answer that is one of its writes', whichever. The next module waits until the answer still owed
// has come or had its time (then behind a read of the status, which every answer before comes
// ahead of), so no answer is taken for the wrong write and nothing needs reading back: the box
// holds the hidden pages, nothing is said, and no write-all mark is left.
TEST_F(DoubtedWriteTest, TheHiddenPagesWriteWithAResentModuleEndsWhole) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  box.SetPolicy(SimLink(), boxsim::LinkPolicy{.latencyMicros = 300'000});
  // The link's status reads show how late the box answers.
  bool settled = true;
  for (const std::uint64_t until = boxsim::NowMicros() + 20'000'000;
       boxsim::NowMicros() < until || QueueCount() != 0;)
    settled = WindowTick() && settled;
  g_TcpIdleTicks = 0;  // no status read goes before the write
  box.AddFault(SimLink(), boxsim::Fault::Delay(3'500'000).For(RequestKind::kBlockWrite).Times(1));
  const size_t shown = env.boxes.Shown().size();
  const size_t reads = box.LogOf(RequestKind::kReadModule).size();
  ::testing::internal::CaptureStderr();
  dlg->SendMessage(WM_UPLOAD_HIDDEN_PARAMS, 0, 0);
  for (const std::uint64_t until = boxsim::NowMicros() + 12'000'000; boxsim::NowMicros() < until;)
    settled = WindowTick() && settled;
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(settled) << "bytes left on their way";
  ASSERT_GT(box.LogOf(RequestKind::kBlockWrite).size(), 3u) << "no module went out again";
  EXPECT_EQ(log.find("may be another write's"), std::string::npos) << log;
  EXPECT_EQ(box.LogOf(RequestKind::kReadModule).size(), reads) << "a module was read back\n" << log;
  for (int m : {kModuleHideMusic, kModuleHideMic, kModuleHideMicB}) EXPECT_TRUE(Held().count(m)) << m;
  EXPECT_EQ(env.boxes.Shown().size(), shown) << log;
  EXPECT_FALSE(std::filesystem::exists(stateHome + "/zorbel/write-all.mark")) << "a write-all mark was left";
  EXPECT_EQ(g_Connected.load(), 1);
}

// The display goes as a write-all to a box answering 0.3 s late starts; the box's answer to the
// third module's first write comes 4.3 s late. The ending without windows holds the next module
// for the answer still owed as the window would: the box holds the whole file, nothing is said of
// a write-all in doubt, and the mark goes.
TEST_F(DoubtedWriteTest, TheEndingWithoutWindowsEndsAWriteAllWithAResentModuleWhole) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  const boxsim::LinkPolicy policy{.latencyMicros = 300'000};
  box.AddFault(SimLink(), boxsim::Fault::Delay(4'300'000).For(RequestKind::kBlockWrite).After(2).Times(1));
  ASSERT_NO_FATAL_FAILURE(StartWriteAll(policy));
  std::string log;
  ASSERT_NO_FATAL_FAILURE(LoseDisplay(policy, 0, &log));
  EXPECT_EQ(log.find("may be another write's"), std::string::npos) << log;
  EXPECT_EQ(log.find(g_UITextEnglish[13][50].GetString()), std::string::npos) << log;
  EXPECT_EQ(Held().size(), static_cast<size_t>(boxsim::kModuleCount)) << log;
  EXPECT_FALSE(std::filesystem::exists(stateHome + "/zorbel/write-all.mark")) << log;
}

std::vector<JitteryEnding> JitteryEndings(std::initializer_list<Via> links) {
  std::vector<JitteryEnding> cases;
  for (Via via : links)
    for (std::uint64_t jitter : {0, 300'000, 700'000})
      for (int lose : {0, 20, 5})
        cases.push_back(JitteryEnding{via, jitter, lose, 3'000'000 + 1'000'000 * (cases.size() % 10)});
  return cases;
}

std::string NameOf(const ::testing::TestParamInfo<JitteryEnding>& info) {
  const JitteryEnding& c = info.param;
  return NameOf(c.via) + "Jitter" + std::to_string(c.jitterMicros / 1000) + "ms" +
         (c.loseOneIn ? "Lose" + std::to_string(c.loseOneIn) : std::string("NoLoss")) + "Stops" +
         std::to_string(c.stopsAfterMicros / 1'000'000) + "s";
}

INSTANTIATE_TEST_SUITE_P(Links, JitteryDisplayLostTest,
                         ::testing::ValuesIn(JitteryEndings({Via::kTcp, Via::kSerial})),
                         [](const auto& info) { return NameOf(info); });

class JitteryEndRequestTest : public DisplayLostFixture,
                              public ::testing::WithParamInterface<JitteryEnding> {};

// The same after an end request (a logout's SIGTERM) with the window still there: the ending
// finishes the write-all until the box stops and the link gives up.
TEST_P(JitteryEndRequestTest, TheModulesTheLogSaysTheBoxConfirmedAreThoseItHolds) {
  const JitteryEnding& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(c.via));
  EndWriteAllForEndRequest(PolicyOf(c), c.stopsAfterMicros);
}

INSTANTIATE_TEST_SUITE_P(Links, JitteryEndRequestTest,
                         ::testing::ValuesIn(JitteryEndings({Via::kUsb, Via::kTcp, Via::kSerial})),
                         [](const auto& info) { return NameOf(info); });

}  // namespace
}  // namespace apptest
