#include "platform/ui/endsignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform/ui/msgqueue.h"
#include "platform/ui/winapp.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wnd.h"

namespace zorbel::ui {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = static_cast<int>(sizeof kEndSignals / sizeof kEndSignals[0]);
constexpr int kInterruptIndex = 1;
static_assert(kEndSignals[kInterruptIndex] == SIGINT, "the index of SIGINT among the end signals");

// Ctrl+C pressed again asks the main window to end at once, with what it leaves unsent in the
// log; a window that has not ended so within this time ends by the signal's default.
constexpr int kInsistedEndGraceMs = 2000;
constexpr int kInsistingInterrupts = 2;

// The write end of the pipe the handler tells the watcher through; -1 while nothing watches.
volatile sig_atomic_t g_pipeWrite = -1;
volatile sig_atomic_t g_interrupts = 0;
bool g_watched[kSignalCount] = {};

void Watch(int index, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(kEndSignals[index], &action, nullptr);
}

// Async-signal-safe: hands the signal to the watcher thread. A logout sends SIGTERM and SIGHUP
// together, so those stay watched however often they come; Ctrl+C pressed again (a person
// insisting) ends the program at once, and a third time by the signal's default.
void OnEndSignal(int signo) {
  const int saved = errno;
  if (signo == SIGINT) {
    g_interrupts = g_interrupts + 1;
    if (g_interrupts >= kInsistingInterrupts) Watch(kInterruptIndex, SIG_DFL);
  }
  const unsigned char byte = static_cast<unsigned char>(signo);
  if (g_pipeWrite >= 0) (void)!::write(g_pipeWrite, &byte, 1);
  errno = saved;
}

// Waits up to `ms` for the pipe to speak or close; FALSE when it stayed silent.
bool PipeSpeaksWithin(int readEnd, long long ms) {
  struct pollfd end {};
  end.fd = readEnd;
  end.events = POLLIN;
  int ready = -1;
  while ((ready = ::poll(&end, 1, static_cast<int>(std::max(ms, 0LL)))) < 0 && errno == EINTR) {
  }
  return ready != 0;
}

// The UI thread's end of the hand-over: the watcher posts here, and the main window is asked.
class EndSignalWindow : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_QUERYENDSESSION) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* main = AfxGetMainWnd();
    const HWND mainHwnd = main ? main->GetSafeHwnd() : nullptr;
    // A question left open would hold the program in its loop: it is answered first.
    CloseModalWindows(mainHwnd);
    if (mainHwnd && main->SendMessage(WM_QUERYENDSESSION, wParam, lParam)) return 0;
    // Nobody closes by itself: the signal ends the program as it would have.
    const int signo = static_cast<int>(wParam);
    ::signal(signo, SIG_DFL);
    ::raise(signo);
    return 0;
  }
};

struct WatchState {
  int pipe[2] = {-1, -1};
  std::thread watcher;
  std::unique_ptr<EndSignalWindow> window;
};
WatchState* g_state = nullptr;  // UI thread

}  // namespace

EndSignalWatch::EndSignalWatch() {
  if (g_state != nullptr) return;
  auto state = std::make_unique<WatchState>();
  state->window = std::make_unique<EndSignalWindow>();
  if (!state->window->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return;
  if (::pipe2(state->pipe, O_CLOEXEC) != 0) return;
  const HWND target = state->window->GetSafeHwnd();
  const int readEnd = state->pipe[0];
  state->watcher = std::thread([readEnd, target] {
    unsigned char signo = 0;
    int interrupts = 0;
    // Once a person insists, the watch (and the program) must end by then: a window thread that
    // hangs cannot keep the program.
    std::optional<std::chrono::steady_clock::time_point> endBy;
    for (;;) {
      if (endBy && !PipeSpeaksWithin(readEnd, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  *endBy - std::chrono::steady_clock::now())
                                                  .count())) {
        ::signal(SIGINT, SIG_DFL);
        ::kill(::getpid(), SIGINT);
        return;
      }
      const ssize_t got = ::read(readEnd, &signo, 1);
      if (got == 1) {
        const bool insisted = signo == SIGINT && ++interrupts == kInsistingInterrupts;
        ::PostMessage(target, WM_QUERYENDSESSION, signo, insisted ? kEndAtOnce : 0);
        if (insisted)
          endBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(kInsistedEndGraceMs);
      } else if (got == 0 || errno != EINTR) {
        return;  // the write end closed: the watch is over
      }
    }
  });
  g_pipeWrite = state->pipe[1];
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction was {};
    ::sigaction(kEndSignals[i], nullptr, &was);
    g_watched[i] = was.sa_handler != SIG_IGN;
    if (g_watched[i]) Watch(i, OnEndSignal);
  }
  g_state = state.release();
}

EndSignalWatch::~EndSignalWatch() {
  if (g_state == nullptr) return;
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_watched[i]) Watch(i, SIG_DFL);
    g_watched[i] = false;
  }
  g_pipeWrite = -1;
  ::close(g_state->pipe[1]);
  g_state->watcher.join();
  ::close(g_state->pipe[0]);
  g_state->window->DestroyWindow();
  delete g_state;
  g_state = nullptr;
}

}  // namespace zorbel::ui
