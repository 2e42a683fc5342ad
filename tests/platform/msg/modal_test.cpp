// Modal loops, message boxes and the application start-up shape, on the headless back end with
// virtual time running whenever the loop is idle.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/stringtable.h"
#include "platform/thread/waithook.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/winapp.h"
#include "platform/ui/wnd.h"

namespace {

// Two private message numbers at or above WM_USER. Scripted hands every such message to onMessage
// when it is set, and the tests only compare these values.
const UINT kNote = WM_USER + 1;
const UINT kOther = WM_USER + 2;

// A window whose handlers are set by each test.
class Scripted : public CWnd {
 public:
  // Creates a 1x1 popup at construction, owned by the owner's window when one is given. Every
  // Scripted therefore has a handle before a test sets its handlers or timers.
  explicit Scripted(CWnd* owner = nullptr) {
    CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, owner ? owner->m_hWnd : nullptr, nullptr);
  }
  // Called after the tick is appended to ticks, so a handler that reads ticks.size() counts the
  // current tick too.
  std::function<void(UINT_PTR)> onTimer;
  std::function<LRESULT(UINT, WPARAM)> onMessage;
  std::vector<UINT_PTR> ticks;
  using CWnd::EndModalLoop;
  using CWnd::RunModalLoop;

 protected:
  // Timer messages are always recorded and consumed with 0, even without onTimer. Messages from
  // WM_USER up go to onMessage only when it is set. Everything else, including user messages while
  // onMessage is empty, goes to the base.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) {
      ticks.push_back(wParam);
      if (onTimer) onTimer(wParam);
      return 0;
    }
    if (message >= WM_USER && onMessage) return onMessage(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ModalTest : public ::testing::Test {
 protected:
  // A fixture member is built before and destroyed after every window that a test creates as a
  // local.
  zorbel::headless::TestEnvironment env;
};

// EndModalLoop only marks the loop to stop. The handler runs to its end and logs "handler done",
// and the loop then returns 7 before it retrieves the kOther posted afterwards. That is why
// "other" never appears in log and PeekMessage still finds kOther queued.
TEST_F(ModalTest, LoopEndsAfterTheHandlerThatAskedReturns) {
  Scripted w;
  std::vector<std::string> log;
  w.onMessage = [&](UINT m, WPARAM) -> LRESULT {
    if (m == kNote) {
      w.EndModalLoop(7);
      w.PostMessage(kOther);  // the handler goes on after asking
      log.push_back("handler done");
    }
    if (m == kOther) log.push_back("other");
    return 0;
  };
  w.PostMessage(kNote);
  EXPECT_EQ(w.RunModalLoop(), 7);
  EXPECT_EQ(log, std::vector<std::string>{"handler done"});
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, kOther);
}

// Timer 14 first fires at 1000 ms and kills itself, so its body runs once and starts the dialog's
// loop nested inside that tick. The dialog's 500 ms timer ends that loop on its fourth tick: 1000
// + 4 × 500 = 3000 ms, which is the 3000000 microseconds checked at the end. Timer 10 keeps firing
// meanwhile.
TEST_F(ModalTest, NestedLoopFromATimerTickKeepsOuterTimersTicking) {
  Scripted main;
  Scripted dialog(&main);
  int dialogResult = 0;
  size_t mainTicksAtStart = 0, mainTicksAtEnd = 0;
  main.onTimer = [&](UINT_PTR id) {
    if (id != 14) return;
    main.KillTimer(14);  // acts once
    // The tick that triggered this call was already appended, so the difference below counts only
    // ticks delivered inside the dialog's loop.
    mainTicksAtStart = main.ticks.size();
    dialog.SetTimer(8, 500);
    dialogResult = dialog.RunModalLoop();
    mainTicksAtEnd = main.ticks.size();
    // Ends the outer loop from inside the same tick handler, after the inner loop has returned, so
    // the outer RunModalLoop returns 0.
    main.EndModalLoop(0);
  };
  dialog.onTimer = [&](UINT_PTR) {
    if (dialog.ticks.size() == 4) dialog.EndModalLoop(IDOK);
  };
  main.SetTimer(10, 200);
  main.SetTimer(14, 1000);
  EXPECT_EQ(main.RunModalLoop(), 0);
  EXPECT_EQ(dialogResult, IDOK);
  EXPECT_EQ(dialog.ticks.size(), 4u);
  // Two seconds inside the dialog's loop: the main window's 203.125 ms timer went on ticking.
  EXPECT_GE(mainTicksAtEnd - mainTicksAtStart, 9u);
  EXPECT_EQ(zorbel::Clock().NowMicros(), 3000000u);
}

TEST_F(ModalTest, NestedLoopInsideACrossThreadSendHandler) {
  Scripted main;
  Scripted dialog(&main);
  main.onMessage = [&](UINT m, WPARAM) -> LRESULT {
    if (m != kNote) return 0;
    dialog.SetTimer(8, 500);
    return dialog.RunModalLoop();
  };
  dialog.onTimer = [&](UINT_PTR) {
    if (dialog.ticks.size() == 3) dialog.EndModalLoop(55);
  };
  // Starts at -1 as a "no answer yet" marker. The main thread pumps sent messages until the worker
  // stores the result, which is the 55 passed to EndModalLoop, returned by the handler and carried
  // back through the worker's SendMessage.
  std::atomic<LRESULT> got{-1};
  std::thread worker([&] { got = ::SendMessage(main.m_hWnd, kNote, 0, 0); });
  while (got == -1) zorbel::PumpSentMessages();
  worker.join();
  EXPECT_EQ(got, 55);
  EXPECT_EQ(dialog.ticks.size(), 3u);
}

// DestroyWindow on the first tick ends the loop without any EndModalLoop call. The loop returns
// -1, and the object's handle has been cleared.
TEST_F(ModalTest, DestroyingTheWindowEndsItsLoop) {
  Scripted w;
  w.onTimer = [&](UINT_PTR) { w.DestroyWindow(); };
  w.SetTimer(1, 100);
  EXPECT_EQ(w.RunModalLoop(), -1);
  EXPECT_EQ(w.m_hWnd, nullptr);
}

// PostQuitMessage inside a handler ends the modal loop with -1. The quit is still pending
// afterwards: GetMessageUntil then returns 0 with the exit code 4 in wParam, so an enclosing loop
// stops as well.
TEST_F(ModalTest, QuitEndsTheLoopAndStaysForTheOuterOne) {
  Scripted w;
  w.onMessage = [&](UINT, WPARAM) -> LRESULT {
    PostQuitMessage(4);
    return 0;
  };
  w.PostMessage(kNote);
  EXPECT_EQ(w.RunModalLoop(), -1);
  MSG msg;
  EXPECT_EQ(zorbel::GetMessageUntil(&msg, zorbel::kNoDeadline), 0);
  EXPECT_EQ(msg.wParam, 4u);
}

// With MLF_SHOWONIDLE, kNote, posted before the loop, is handled while the window is still hidden
// (FALSE). The 10 ms timer can only fire once the queue has drained. By then the window has been
// shown, so kOther, posted from the tick, records TRUE and ends the loop.
TEST_F(ModalTest, ShowOnIdleShowsAfterQueuedWorkIsDone) {
  Scripted w;
  std::vector<BOOL> visible;
  w.onMessage = [&](UINT m, WPARAM) -> LRESULT {
    visible.push_back(w.IsWindowVisible());
    if (m == kOther) w.EndModalLoop(1);
    return 0;
  };
  w.PostMessage(kNote);
  w.SetTimer(1, 10);
  w.onTimer = [&](UINT_PTR) { w.PostMessage(kOther); };
  w.RunModalLoop(MLF_SHOWONIDLE);
  EXPECT_EQ(visible, (std::vector<BOOL>{FALSE, TRUE}));
}

// The program's shape: InitInstance runs the main window modally and returns FALSE.
class ModalStartApp : public CWinApp {
 public:
  // The name given here is what AfxGetAppName returns and what boxes without a caption show.
  ModalStartApp() : CWinApp("Zorbel") {}
  std::vector<std::string> log;
  CWnd* mainDuringRun = nullptr;
  // Starts non-null, unlike mainDuringRun. The later check that it is nullptr therefore proves
  // InitInstance stored a cleared m_pMainWnd.
  CWnd* mainAfterClose = reinterpret_cast<CWnd*>(1);

  BOOL InitInstance() override {
    log.push_back("InitInstance");
    // The main window lives on InitInstance's stack and is the registered main window only while
    // its modal loop runs. The third 100 ms tick destroys it and so ends the loop at 300 ms.
    Scripted main;
    m_pMainWnd = &main;
    main.onTimer = [&](UINT_PTR) {
      mainDuringRun = AfxGetMainWnd();
      if (main.ticks.size() == 3) main.DestroyWindow();  // the close button
    };
    main.SetTimer(1, 100);
    main.RunModalLoop();
    // Read after the loop: destroying the registered main window has reset m_pMainWnd to null.
    mainAfterClose = m_pMainWnd;
    log.push_back("main window closed");
    // Returning FALSE takes AfxWinMain straight to ExitInstance. The log shows nothing between
    // them, and AfxWinMain returns ExitInstance's 5.
    return FALSE;
  }
  int ExitInstance() override {
    log.push_back("ExitInstance");
    return 5;
  }
};

TEST_F(ModalTest, StartUpRunsTheMainWindowModallyThenExits) {
  ModalStartApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_STREQ(AfxGetAppName(), "Zorbel");
  EXPECT_EQ(AfxWinMain(0, nullptr), 5);
  EXPECT_EQ(app.log, (std::vector<std::string>{"InitInstance", "main window closed", "ExitInstance"}));
  EXPECT_NE(app.mainDuringRun, nullptr);
  EXPECT_EQ(app.mainAfterClose, nullptr);  // a destroyed main window is forgotten
}

// The other shape: InitInstance returns TRUE and Run pumps until WM_QUIT.
class RunApp : public CWinApp {
 public:
  // Heap-allocated because the window must outlive InitInstance, which returns before Run starts
  // pumping. ExitInstance deletes it.
  Scripted* main = nullptr;
  bool exited = false;
  BOOL InitInstance() override {
    main = new Scripted;
    m_pMainWnd = main;
    main->onTimer = [this](UINT_PTR) {
      // The quit posted on the second 100 ms tick ends Run. ExitInstance then deletes main, after
      // which AfxGetMainWnd reports nullptr.
      if (main->ticks.size() == 2) PostQuitMessage(9);
    };
    main->SetTimer(1, 100);
    return TRUE;
  }
  int ExitInstance() override {
    exited = true;
    delete main;
    return 9;
  }
};

TEST_F(ModalTest, RunPumpsUntilQuitThenExits) {
  RunApp app;
  EXPECT_EQ(AfxWinMain(0, nullptr), 9);
  EXPECT_TRUE(app.exited);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

class MessageBoxTest : public ModalTest {
 protected:
  // Each box test gets an application named "Zorbel" before its body runs. AfxMessageBox and
  // member MessageBox calls without a caption show that name.
  void SetUp() override { app = std::make_unique<CWinApp>("Zorbel"); }
  std::unique_ptr<CWinApp> app;
};

TEST_F(MessageBoxTest, TimersKeepTickingInsideABoxAndTheOwnerIsDisabled) {
  Scripted main;
  app->m_pMainWnd = &main;
  // Queues IDOK as the next box's answer. The second argument keeps the box up long enough for the
  // 100 ms timer to tick at least nine times, as checked below.
  env.boxes.Push(IDOK, 1000000);
  int answer = 0;
  size_t ticksBefore = 0, ticksAfter = 0;
  BOOL enabledAfter = FALSE;
  // Runs when kNote is dispatched, so the box opens from inside a running modal loop with the 100
  // ms timer live.
  main.onMessage = [&](UINT, WPARAM) -> LRESULT {
    ticksBefore = main.ticks.size();
    answer = AfxMessageBox("File read Error");
    ticksAfter = main.ticks.size();
    enabledAfter = main.IsWindowEnabled();
    main.EndModalLoop(0);
    return 0;
  };
  main.SetTimer(8, 100);
  main.PostMessage(kNote);
  main.RunModalLoop();
  EXPECT_EQ(answer, IDOK);
  EXPECT_GE(ticksAfter - ticksBefore, 9u);
  EXPECT_TRUE(enabledAfter);
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Zorbel");
  EXPECT_EQ(shown[0].text, "File read Error");
  EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(shown[0].owner, main.m_hWnd);
  // ownerWasEnabled is taken while the box is up: the owner is disabled for the box's lifetime and
  // enabled again afterwards, as enabledAfter shows.
  EXPECT_FALSE(shown[0].ownerWasEnabled);
}

// The box "first" stays up while main's 200 ms timer ticks. On the second tick (400 ms) the inner
// box opens and takes the next queued answer, IDCANCEL. Boxes are recorded in opening order, so
// the outer box is shown[0] although it closes last.
TEST_F(MessageBoxTest, ASecondBoxCanOpenWhileTheFirstIsUp) {
  Scripted main;
  env.boxes.Push(IDOK, 1000000);
  env.boxes.Push(IDCANCEL);
  int inner = 0;
  main.onTimer = [&](UINT_PTR) {
    if (main.ticks.size() == 2) inner = main.MessageBox("Time out", nullptr, MB_OKCANCEL);
  };
  main.SetTimer(8, 200);
  EXPECT_EQ(::MessageBox(main.m_hWnd, "first", "提示", MB_OK), IDOK);
  EXPECT_EQ(inner, IDCANCEL);
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "first");
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[1].text, "Time out");
  EXPECT_EQ(shown[1].caption, "Zorbel");  // a member box without caption takes the application's name
  EXPECT_EQ(shown[1].answer, IDCANCEL);
  EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(MessageBoxTest, AChildsBoxIsOwnedByItsTopLevelWindow) {
  Scripted main;
  CWnd page;
  // A visible child of main with id 100.
  ASSERT_TRUE(page.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 5, 5), &main, 100));
  env.boxes.Push(IDNO);
  // The box is asked for from the child, yet its recorded owner is the top-level main window, and
  // neither window is left disabled.
  EXPECT_EQ(page.MessageBox("ModeFile Write Error", "模式保存", MB_YESNO), IDNO);
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, main.m_hWnd);
  EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_YESNO));
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_TRUE(page.IsWindowEnabled());
}

// With no owner given, the box goes to whichever window has been shown and given focus: the dialog
// first, then main once the dialog is hidden and main is refocused. Main is disabled by hand to
// match a running modal dialog.
TEST_F(MessageBoxTest, ABoxWithoutOwnerBelongsToTheActiveModalDialog) {
  Scripted main;
  app->m_pMainWnd = &main;
  main.ShowWindow(SW_SHOW);
  main.SetFocus();
  Scripted dialog(&main);  // a modal dialog: shown, active, its owner disabled
  dialog.ShowWindow(SW_SHOW);
  dialog.SetFocus();
  main.EnableWindow(FALSE);
  AfxMessageBox("Mode File Write Error");
  main.EnableWindow(TRUE);
  dialog.ShowWindow(SW_HIDE);  // closed: the main window is active again
  main.SetFocus();
  AfxMessageBox("File read Error");
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, dialog.m_hWnd);
  EXPECT_EQ(shown[1].owner, main.m_hWnd);
  EXPECT_TRUE(main.IsWindowEnabled());
}

// With no answer queued, a box returns its type's default at once. A null caption passed to
// ::MessageBox becomes "Error", whereas member boxes use the application name.
TEST_F(MessageBoxTest, BoxWithoutOwnerAndDefaultAnswers) {
  EXPECT_EQ(::MessageBox(nullptr, "程序已经运行!", "提示", MB_OK), IDOK);
  EXPECT_EQ(::MessageBox(nullptr, "x", nullptr, MB_YESNO), IDYES);
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, nullptr);
  EXPECT_EQ(shown[1].caption, "Error");

  struct {
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK},
               {MB_OKCANCEL, IDOK},
               {MB_YESNO, IDYES},
               {MB_YESNO | MB_DEFBUTTON2, IDNO},
               {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
               {MB_RETRYCANCEL, IDRETRY},
               {MB_ICONQUESTION | MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
               {0xF, IDOK}};
  // The expected default is the button picked by MB_DEFBUTTONn within the type's button set, or
  // its first button when none is given, and icon bits do not change it. The last case, a type
  // outside the listed button sets, gives IDOK. Streaming c.type labels a failing case.
  for (auto c : cases) EXPECT_EQ(zorbel::DefaultMessageBoxAnswer(c.type), c.answer) << c.type;
}

}  // namespace
