#include "platform/ui/displaylost.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/log.h"

namespace zorbel::ui {
namespace {

std::mutex g_hookMutex;
DisplayLostHook g_hook = nullptr;
void* g_context = nullptr;
std::atomic<bool> g_ending{false};
constexpr auto kHookGrace = std::chrono::seconds(1);

}  // namespace

void SetDisplayLostHook(DisplayLostHook hook, void* context) {
  std::lock_guard<std::mutex> lk(g_hookMutex);
  g_hook = hook;
  g_context = context;
}

void EndForLostDisplay(const char* display) {
  if (g_ending.exchange(true)) {
    // Another thread is ending the program; this one must not return into the dead connection.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  DisplayLostHook hook = nullptr;
  void* context = nullptr;
  {
    std::lock_guard<std::mutex> lk(g_hookMutex);
    hook = g_hook;
    context = g_context;
  }
  ZorbelLog("the display %s is gone: ending\n", display && *display ? display : "");
  if (hook) {
    // A hook that cannot finish (it waits for what the interrupted code holds) must not keep the
    // program running.
    try {
      std::thread([] {
        std::this_thread::sleep_for(kHookGrace);
        ::_exit(kDisplayLostExit);
      }).detach();
    } catch (const std::system_error&) {
      ::_exit(kDisplayLostExit);
    }
    hook(context);
  }
  ::_exit(kDisplayLostExit);
}

}  // namespace zorbel::ui
