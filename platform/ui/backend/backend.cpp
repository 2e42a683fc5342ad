#include "platform/ui/backend/backend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_set>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/backend/sdl/sdlbackend.h"
#include "platform/ui/msgbox.h"

namespace zorbel {

struct WakeSignal::State {
  std::mutex m;
  std::condition_variable cv;
  // Set without the mutex when it is set already: a wake-up that finds one pending adds nothing,
  // so a burst of posts takes the mutex once.
  std::atomic<bool> woken{false};
};

namespace {

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<WakeSignal::State*>& Registry() {
  static std::unordered_set<WakeSignal::State*> r;
  return r;
}

}  // namespace

WakeSignal::WakeSignal() : m_state(new State) {
  std::lock_guard<std::mutex> lk(RegistryMutex());
  Registry().insert(m_state);
}

WakeSignal::~WakeSignal() {
  {
    std::lock_guard<std::mutex> lk(RegistryMutex());
    Registry().erase(m_state);
  }
  delete m_state;
}

void WakeSignal::Wake() {
  // A plain read first: a burst of posts to a thread that has not looked yet writes nothing.
  if (m_state->woken.load(std::memory_order_acquire) ||
      m_state->woken.exchange(true, std::memory_order_acq_rel))
    return;
  // Taking the mutex after setting the flag: the waiter either has not looked at the flag yet
  // or already sleeps, so the notify cannot fall between the two.
  { std::lock_guard<std::mutex> lk(m_state->m); }
  m_state->cv.notify_all();
}

void WakeSignal::WaitUntil(std::uint64_t deadline) {
  std::unique_lock<std::mutex> lk(m_state->m);
  auto woken = [this] { return m_state->woken.load(std::memory_order_acquire); };
  if (!woken()) {
    IClock& clock = Clock();
    if (deadline == kNoDeadline) {
      m_state->cv.wait(lk, woken);
    } else {
      const std::uint64_t now = clock.NowMicros();
      if (now < deadline) {
        if (&clock == &RealClock())
          m_state->cv.wait_for(lk, std::chrono::microseconds(deadline - now), woken);
        else
          m_state->cv.wait(lk, woken);
      }
    }
  }
  m_state->woken = false;
}

void WakeAllSignals() {
  std::lock_guard<std::mutex> lk(RegistryMutex());
  for (WakeSignal::State* s : Registry()) {
    std::lock_guard<std::mutex> slk(s->m);
    s->woken = true;
    s->cv.notify_all();
  }
}

namespace {

std::unique_ptr<IBackend> OpenHeadless() { return std::make_unique<headless::HeadlessBackend>(); }

const BackendDriver kDrivers[] = {
    {"sdl", &sdl::OpenSdlBackend, &sdl::PrepareSdlProcess},
    {"headless", &OpenHeadless},
};

std::atomic<IBackend*> g_backend{nullptr};
std::unique_ptr<IBackend> g_selected;
const char* g_selectedName = nullptr;

// Never destroyed: threads still running at exit may wake or wait on it.
IBackend& DefaultBackend() {
  static IBackend* backend = BackendDrivers().back().open().release();
  return *backend;
}

}  // namespace

std::span<const BackendDriver> BackendDrivers() { return kDrivers; }

IBackend& Backend() {
  IBackend* b = g_backend.load(std::memory_order_acquire);
  return b ? *b : DefaultBackend();
}

void SetBackend(IBackend* backend) {
  g_backend.store(backend, std::memory_order_release);
  SetClock(&Backend().GetClock());
}

void PrepareBackends() {
  for (const BackendDriver& driver : BackendDrivers())
    if (driver.prepare) driver.prepare();
}

const char* SelectBackend() {
  const bool testsOwn = g_backend.load(std::memory_order_acquire) && !g_selected;
  if (testsOwn) return nullptr;  // a test's back end stays
  for (const BackendDriver& driver : BackendDrivers()) {
    if (g_selected) break;
    if ((g_selected = driver.open())) g_selectedName = driver.name;
  }
  SetBackend(g_selected.get());
  if (IMessageBoxImpl* boxes = g_selected->GetMessageBoxes()) SetMessageBoxImpl(boxes);
  return g_selectedName;
}

void CloseBackend() {
  if (!g_selected) return;
  SetMessageBoxImpl(nullptr);
  SetBackend(nullptr);
  g_selected.reset();
  g_selectedName = nullptr;
}

}  // namespace zorbel
