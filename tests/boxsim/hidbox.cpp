/*
 * Plugs a simulated HID device onto an in-process bus and hands each output report the bus
 * delivers to a session over the engine. The session's answers are queued with due times. Answers
 * due at once are pushed inside the write; a worker thread pushes later ones when their time
 * comes. mutex_ guards the queue, the session and pushing_, and plugged_ is read without it.
 */
#include "tests/boxsim/hidbox.h"

#include <chrono>
#include <optional>

namespace boxsim {

HidBox::HidBox(BoxEngine& engine, zorbel::InProcessHid& bus, std::string path, unsigned short vendorId,
               unsigned short productId)
    : bus_(bus),
      path_(std::move(path)),
      vendorId_(vendorId),
      productId_(productId),
      session_(engine, Link::kHid) {
  // The write handler is installed before Plug, so the device never sits on the bus without one.
  bus_.SetWriteHandler([this](const unsigned char* report, std::size_t length) { OnWrite(report, length); });
  Plug();
  thread_ = std::thread([this] { Run(); });
}

HidBox::~HidBox() {
  {
    // stop_ is set under the lock so that Run cannot check it and then sleep past the notify.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // The handler is removed only after the thread has stopped, and then the device leaves the bus.
  bus_.SetWriteHandler(nullptr);
  Unplug();
}

void HidBox::Plug() {
  // The exchange makes a second Plug a no-op.
  if (plugged_.exchange(true)) return;
  zorbel::InProcessHid::DeviceSpec spec;
  spec.vendor_id = vendorId_;
  spec.product_id = productId_;
  spec.path = path_;
  spec.manufacturer = L"boxsim";
  spec.product = L"simulated box";
  bus_.Plug(spec);
}

void HidBox::Unplug() {
  if (!plugged_.exchange(false)) return;
  bus_.Unplug(path_);
  std::lock_guard lock(mutex_);
  // Unplugging drops undelivered answers and resets the session, so a replugged device starts a
  // fresh exchange.
  out_.clear();
  session_.Reset();
}

void HidBox::Inject(const Bytes& report) { Push(report); }

bool HidBox::Idle() const {
  std::lock_guard lock(mutex_);
  // pushing_ counts reports already taken from the queue but not yet on the bus, so Idle stays
  // false while PushDue runs unlocked.
  return out_.empty() && pushing_ == 0;
}

bool HidBox::Delivered(std::uint64_t nowMicros) const {
  std::lock_guard lock(mutex_);
  const std::optional<std::uint64_t> next = out_.NextDue();
  return pushing_ == 0 && (!next || *next > nowMicros);
}

// The lock is held only while taking due reports. pushing_ covers the window in which they are
// pushed unlocked.
void HidBox::PushDue(std::unique_lock<std::mutex>& lock) {
  std::vector<Bytes> due = out_.TakeDue(NowMicros());
  pushing_ += static_cast<int>(due.size());
  lock.unlock();
  for (const Bytes& r : due) Push(r);
  lock.lock();
  pushing_ -= static_cast<int>(due.size());
}

void HidBox::Push(const Bytes& report) {
  if (!plugged_) return;
  const Bytes padded = InputReport(report);
  bus_.PushInputReport(padded.data(), padded.size(), path_);
  ++pushed_;
}

void HidBox::OnWrite(const unsigned char* report, std::size_t length) {
  const std::span<const std::uint8_t> data = OutputReportData(std::span<const std::uint8_t>(report, length));
  // Reports whose data span comes back empty, or that arrive while unplugged, get no answer.
  if (!plugged_ || data.empty()) return;
  {
    std::unique_lock lock(mutex_);
    out_.Add(session_.Feed(data, NowMicros()));
    // Answers due now go out before the write returns, so that tests on a virtual clock see them at once.
    PushDue(lock);
  }
  wake_.notify_all();
}

void HidBox::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (out_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const std::optional<std::uint64_t> next = out_.NextDue();
    if (next && *next > NowMicros()) {
      // Due times are checked at least every millisecond rather than by one timed wait.
      wake_.wait_for(lock, std::chrono::milliseconds(1));
      continue;
    }
    PushDue(lock);
  }
}

}  // namespace boxsim
