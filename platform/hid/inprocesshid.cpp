/*
 * Simulates a HID bus inside the process for tests. Constructing an InProcessHid registers it as
 * the one active bus and installs its own table through SetHidApi; destroying it restores the
 * system table. The static table functions find the bus through Active() and share its state under
 * mutex_: devices_ (shared Device records with queued input reports), handles_ (every handle ever
 * opened, kept after close so late use is counted instead of touching freed memory), the written
 * reports and the counters. Test-side methods plug, unplug and feed devices, and changed_ wakes
 * blocked readers when input arrives, a device goes away or a handle closes.
 */
#include "platform/hid/inprocesshid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/core/trace.h"

namespace zorbel {

// Held by shared_ptr so a handle opened before Unplug still reaches the record; plugged turning
// false makes reads and writes through such handles return -1.
struct InProcessHid::Device {
  DeviceSpec spec;
  bool plugged = true;
  std::deque<std::vector<unsigned char>> input;
};

// Handles stay in handles_ for the life of the bus; closed marks one as spent.
struct InProcessHid::Handle {
  std::shared_ptr<Device> device;
  bool closed = false;
  bool nonblocking = false;
};

namespace {
std::atomic<InProcessHid*> g_active{nullptr};
}

InProcessHid* InProcessHid::Active() { return g_active.load(std::memory_order_acquire); }

InProcessHid::InProcessHid()
    : table_{Init, Exit, Enumerate, FreeEnumeration, Open, SetNonblocking, Read, ReadTimeout, Write, Close} {
  InProcessHid* expected = nullptr;
  // The exchange succeeds only when no bus is active; a second bus fails the ASSERT and does not
  // replace the first.
  bool installed = g_active.compare_exchange_strong(expected, this);
  ASSERT(installed);  // one in-process bus at a time
  (void)installed;
  // Installed after registering, so table calls made through Hid() already find this bus via
  // Active().
  SetHidApi(&table_);
}

InProcessHid::~InProcessHid() {
  // Restores the system table first; the exchange then clears the active pointer only if it still
  // points at this bus.
  SetHidApi(nullptr);
  InProcessHid* expected = this;
  g_active.compare_exchange_strong(expected, nullptr);
}

void InProcessHid::Plug(const DeviceSpec& spec) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto d = std::make_shared<Device>();
  d->spec = spec;
  // A spec with size 0 gets 64, the limit PushInputReport applies to report lengths.
  if (d->spec.input_report_size == 0) d->spec.input_report_size = 64;
  devices_.push_back(std::move(d));
}

void InProcessHid::Unplug(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = devices_.begin(); it != devices_.end(); ++it) {
      if ((*it)->spec.path == path) {
        (*it)->plugged = false;
        devices_.erase(it);
        break;
      }
    }
  }
  changed_.notify_all();
}

void InProcessHid::SetWriteHandler(WriteHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  write_handler_ = std::move(handler);
}

// Caller must hold mutex_. An empty path picks the first plugged device, so single-device tests
// can omit it; no match yields null.
InProcessHid::Device* InProcessHid::FindLocked(const std::string& path) const {
  if (devices_.empty()) return nullptr;
  if (path.empty()) return devices_.front().get();
  for (const auto& d : devices_)
    if (d->spec.path == path) return d.get();
  return nullptr;
}

void InProcessHid::PushInputReport(const unsigned char* data, std::size_t length, const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Device* d = FindLocked(path);
    if (!d || !data) return;
    // Longer reports are cut to the device's size, e.g. 100 bytes with the default 64 keep the
    // first 64.
    length = std::min(length, d->spec.input_report_size);
    d->input.emplace_back(data, data + length);
  }
  changed_.notify_all();
}

std::vector<std::vector<unsigned char>> InProcessHid::TakeWrittenReports() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::vector<unsigned char>> out;
  // Swapping empties written_, so each call returns only reports written since the previous call.
  out.swap(written_);
  return out;
}

void InProcessHid::SetOpenFails(bool fails) {
  std::lock_guard<std::mutex> lock(mutex_);
  open_fails_ = fails;
}

int InProcessHid::OpenHandleCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(
      std::count_if(handles_.begin(), handles_.end(), [](const auto& h) { return !h->closed; }));
}
int InProcessHid::ExitCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exit_count_;
}
int InProcessHid::UseAfterCloseCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return use_after_close_;
}
int InProcessHid::ReportsRead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_read_;
}
std::size_t InProcessHid::PendingInputReports(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Device* d = FindLocked(path);
  return d ? d->input.size() : 0;
}
bool InProcessHid::LastHandleNonblocking() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Refers to the most recently opened handle, whether or not it is closed.
  return !handles_.empty() && handles_.back()->nonblocking;
}

// --- the table ---

int InProcessHid::Init() { return Active() ? 0 : -1; }

int InProcessHid::Exit() {
  InProcessHid* self = Active();
  if (!self) return -1;
  std::lock_guard<std::mutex> lock(self->mutex_);
  ++self->exit_count_;
  return 0;
}

HidDeviceInfo* InProcessHid::Enumerate(unsigned short vendor_id, unsigned short product_id) {
  InProcessHid* self = Active();
  if (!self) return nullptr;
  std::lock_guard<std::mutex> lock(self->mutex_);
  HidDeviceInfo* head = nullptr;
  HidDeviceInfo** tail = &head;
  for (const auto& d : self->devices_) {
    const DeviceSpec& s = d->spec;
    // A zero id acts as a wildcard: vendor 0 with product X lists every device with product X.
    // usage_page and usage keep their zero defaults.
    if ((vendor_id && vendor_id != s.vendor_id) || (product_id && product_id != s.product_id)) continue;
    auto* info = new HidDeviceInfo;
    info->path = s.path;
    info->vendor_id = s.vendor_id;
    info->product_id = s.product_id;
    info->serial_number = s.serial_number;
    info->release_number = s.release_number;
    info->manufacturer_string = s.manufacturer;
    info->product_string = s.product;
    info->interface_number = s.interface_number;
    *tail = info;
    tail = &info->next;
  }
  return head;
}

void InProcessHid::FreeEnumeration(HidDeviceInfo* list) {
  while (list) {
    HidDeviceInfo* next = list->next;
    delete list;
    list = next;
  }
}

HidDevice* InProcessHid::Open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial) {
  InProcessHid* self = Active();
  if (!self) return nullptr;
  std::lock_guard<std::mutex> lock(self->mutex_);
  // SetOpenFails makes every open return null, as for a missing device or no access.
  if (self->open_fails_) return nullptr;
  for (const auto& d : self->devices_) {
    if (d->spec.vendor_id != vendor_id || d->spec.product_id != product_id) continue;
    // A null serial accepts the first device, in plug order, whose ids match.
    if (serial && d->spec.serial_number != serial) continue;
    auto h = std::make_unique<Handle>();
    h->device = d;
    Handle* raw = h.get();
    // handles_ keeps ownership; the caller only gets the raw pointer as an opaque HidDevice.
    self->handles_.push_back(std::move(h));
    return reinterpret_cast<HidDevice*>(raw);
  }
  return nullptr;
}

int InProcessHid::SetNonblocking(HidDevice* device, int nonblocking) {
  InProcessHid* self = Active();
  if (!self || !device) return -1;
  std::lock_guard<std::mutex> lock(self->mutex_);
  auto* h = reinterpret_cast<Handle*>(device);
  if (h->closed) {
    ++self->use_after_close_;
    return -1;
  }
  h->nonblocking = nonblocking != 0;
  return 0;
}

// ms below 0 waits without limit, above 0 waits up to ms, and 0 does not wait. The predicate is
// checked under the lock, so a push or close between check and wait is not missed.
int InProcessHid::DoRead(Handle* h, unsigned char* data, std::size_t length, int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto ready = [h] { return h->closed || !h->device->plugged || !h->device->input.empty(); };
  if (h->closed) {
    ++use_after_close_;
    return -1;
  }
  if (ms < 0)
    changed_.wait(lock, ready);
  else if (ms > 0)
    changed_.wait_for(lock, std::chrono::milliseconds(ms), ready);
  // Checked again because a Close on another thread may be what woke this reader.
  if (h->closed) {
    ++use_after_close_;
    return -1;
  }
  // An unplugged device fails the read even while reports are still queued.
  if (!h->device->plugged) return -1;
  // Timed out, or non-blocking with nothing queued.
  if (h->device->input.empty()) return 0;
  std::vector<unsigned char> report = std::move(h->device->input.front());
  h->device->input.pop_front();
  // A report longer than the buffer is cut to length, and the rest is dropped because the report
  // was already popped.
  std::size_t n = std::min(length, report.size());
  if (n) std::memcpy(data, report.data(), n);
  ++reports_read_;
  return static_cast<int>(n);
}

int InProcessHid::Read(HidDevice* device, unsigned char* data, std::size_t length) {
  InProcessHid* self = Active();
  if (!self || !device || !data) return -1;
  auto* h = reinterpret_cast<Handle*>(device);
  int ms;
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    // Read under the lock because SetNonblocking may change it concurrently; DoRead takes the lock
    // again itself.
    ms = h->nonblocking ? 0 : -1;
  }
  return self->DoRead(h, data, length, ms);
}

int InProcessHid::ReadTimeout(HidDevice* device, unsigned char* data, std::size_t length, int ms) {
  InProcessHid* self = Active();
  if (!self || !device || !data) return -1;
  return self->DoRead(reinterpret_cast<Handle*>(device), data, length, ms);
}

int InProcessHid::Write(HidDevice* device, const unsigned char* data, std::size_t length) {
  InProcessHid* self = Active();
  // A zero-length write is rejected with -1.
  if (!self || !device || !data || length == 0) return -1;
  auto* h = reinterpret_cast<Handle*>(device);
  WriteHandler handler;
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    if (h->closed) {
      ++self->use_after_close_;
      return -1;
    }
    if (!h->device->plugged) return -1;
    // Stores the whole report, report-id byte included, for TakeWrittenReports.
    self->written_.emplace_back(data, data + length);
    // The handler is copied under the lock and called after releasing it, so it can call back into
    // the bus (e.g. PushInputReport to answer) without deadlocking on mutex_.
    handler = self->write_handler_;
  }
  if (handler) handler(data, length);
  return static_cast<int>(length);
}

void InProcessHid::Close(HidDevice* device) {
  InProcessHid* self = Active();
  if (!self || !device) return;
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    auto* h = reinterpret_cast<Handle*>(device);
    if (h->closed) {
      ++self->use_after_close_;
      return;
    }
    // Only marked, never freed; the notify wakes any reader blocked on this handle, which then
    // returns -1 and counts a use after close.
    h->closed = true;
  }
  self->changed_.notify_all();
}

}  // namespace zorbel
