#include "platform/ui/displaylost.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/log.h"

namespace zorbel::ui {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_hookMutex;
DisplayLostHook g_hook = nullptr;
void* g_context = nullptr;
std::atomic<bool> g_ending{false};
constexpr auto kHookGrace = std::chrono::seconds(1);
// When the guard ends the program, on the steady clock.
std::atomic<Clock::rep> g_deadline{0};

void SetDeadline(std::chrono::milliseconds fromNow) {
  g_deadline = (Clock::now() + fromNow).time_since_epoch().count();
}

// Whatever the ending waits for (a log write that blocks, a hook that waits for what the
// interrupted code holds) must not keep the program running past its deadline.
void StartGuard() {
  SetDeadline(kHookGrace);
  try {
    std::thread([] {
      for (;;) {
        const Clock::time_point deadline{Clock::duration(g_deadline.load())};
        if (Clock::now() >= deadline) ::_exit(kDisplayLostExit);
        std::this_thread::sleep_until(deadline);
      }
    }).detach();
  } catch (const std::system_error&) {
    ::_exit(kDisplayLostExit);
  }
}

}  // namespace

void SetDisplayLostHook(DisplayLostHook hook, void* context) {
  std::lock_guard<std::mutex> lk(g_hookMutex);
  g_hook = hook;
  g_context = context;
}

void AllowDisplayLostHook(std::chrono::milliseconds time) { SetDeadline(time + kHookGrace); }

void EndForLostDisplay(const char* display) {
  if (g_ending.exchange(true)) {
    // Another thread is ending the program; this one must not return into the dead connection.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  StartGuard();
  DisplayLostHook hook = nullptr;
  void* context = nullptr;
  {
    std::lock_guard<std::mutex> lk(g_hookMutex);
    hook = g_hook;
    context = g_context;
  }
  ZorbelLog("the display %s is gone: ending\n", display && *display ? display : "");
  if (hook) hook(context);
  ::_exit(kDisplayLostExit);
}

}  // namespace zorbel::ui
