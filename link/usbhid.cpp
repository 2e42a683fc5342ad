#include "link/usbhid.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "link/command.h"
#include "model/appmessages.h"
#include "platform/core/trace.h"
#include "platform/hid/hidtable.h"
#include "platform/thread/thread.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

// After a failed read (the device is gone) the thread waits this long before trying again, so an
// unplugged box does not keep a core busy until the removal notice closes the device.
constexpr auto kFailedReadPause = std::chrono::milliseconds(CUSBHid::kReadWaitMs);

}  // namespace

// The UI thread's end of the hand-off: a hidden window whose only message is the wake-up.
class CUSBHidWnd : public CWnd {
 public:
  explicit CUSBHidWnd(CUSBHid* owner) : m_pOwner(owner) {}

 protected:
  afx_msg LRESULT OnReportsWaiting(WPARAM, LPARAM) {
    m_pOwner->DeliverReports();
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  CUSBHid* m_pOwner;
};

BEGIN_MESSAGE_MAP(CUSBHidWnd, CWnd)
ON_MESSAGE(WM_HID_REPORTS_WAITING, OnReportsWaiting)
END_MESSAGE_MAP()

BOOL BuildHidReport(const BYTE* packet, int length, BYTE* report) {
  if (!report || length < 0 || length > kHidPayloadBytes || (length > 0 && !packet)) {
    TRACE("packet of %d bytes does not fit one USB HID report; not sent\n", length);
    return FALSE;
  }
  std::memset(report, 0, kHidReportBytes);
  if (length > 0) std::memcpy(report + 1, packet, static_cast<size_t>(length));
  return TRUE;
}

CUSBHid::CUSBHid(CCommand* command) : m_pCommand(command) {}

CUSBHid::~CUSBHid() {
  if (m_pReadThread || m_pDevice.load()) CloseDevice();
  if (m_pNotifyWnd) m_pNotifyWnd->DestroyWindow();
}

BOOL CUSBHid::EnumDevices() {
  const zorbel::HidApi& hid = zorbel::Hid();
  if (hid.init() != 0) return FALSE;
  zorbel::HidDeviceInfo* list = hid.enumerate(0, 0);
  for (zorbel::HidDeviceInfo* d = list; d; d = d->next) {
    TRACE("Device Found\n  type: %04hx %04hx\n  path: %s\n  serial_number: %ls", d->vendor_id, d->product_id,
          d->path.c_str(), d->serial_number.c_str());
    TRACE("\n");
    TRACE("  Manufacturer: %ls\n", d->manufacturer_string.c_str());
    TRACE("  Product:      %ls\n", d->product_string.c_str());
    TRACE("  Release:      %hx\n", d->release_number);
    TRACE("  Interface:    %d\n", d->interface_number);
    TRACE("\n");
  }
  const BOOL any = list != nullptr;
  hid.free_enumeration(list);
  return any;
}

BOOL CUSBHid::OpenDevice(USHORT vendorId, USHORT productId) {
  if (m_pDevice.load()) {
    if (!m_bDeviceFailed) {
      // Another HID device arrived while the box is open: the handle we have is still good.
      TRACE("device already open\n");
      m_bOpened = TRUE;
      return TRUE;
    }
    // The handle no longer reads (the box went away and came back unseen): start over.
    StopThread(TRUE);
    CloseDeviceHandle();
  }
  zorbel::HidDevice* device = zorbel::Hid().open(vendorId, productId, nullptr);
  if (!device) {
    TRACE("unable to open device\n");
    m_bOpened = FALSE;
    return FALSE;
  }
  TRACE("open device\n");
  zorbel::Hid().set_nonblocking(device, 1);
  m_bDeviceFailed = FALSE;
  m_pDevice = device;
  m_bOpened = TRUE;
  return TRUE;
}

BOOL CUSBHid::StartReadThread() {
  if (m_pReadThread) {
    ResumeRead();
    return m_pReadThread != nullptr;
  }
  return StartThread();
}

BOOL CUSBHid::StartThread() {
  // The hidden window belongs to the thread that starts reading: the UI thread.
  if (!m_pNotifyWnd) {
    auto wnd = std::make_unique<CUSBHidWnd>(this);
    if (!wnd->CreateEx(0, nullptr, "USB HID reports", 0, 0, 0, 0, 0, nullptr, nullptr)) {
      TRACE("USB HID: no window for the report hand-off\n");
      return FALSE;
    }
    m_hNotifyWnd = wnd->GetSafeHwnd();
    m_pNotifyWnd = std::move(wnd);
  }
  CWinThread* thread = AfxBeginThread(ReadDataThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (!thread) return FALSE;
  m_pReadThread = thread;
  ++m_nThreadsStarted;
  // Raised before the thread runs, so its first test of the flag finds it up.
  m_bHidIsRun = TRUE;
  thread->ResumeThread();
  return TRUE;
}

void CUSBHid::StopThread(BOOL releaseRecord) {
  m_bHidIsRun = FALSE;
  CWinThread* thread = m_pReadThread;
  if (!thread) return;
  // The read thread never waits for this thread, so this ends within one read time-out; the wait
  // still handles sent messages, as every wait of a UI thread must.
  ::WaitForSingleObject(thread->m_hThread, INFINITE);
  if (releaseRecord) {
    m_pReadThread = nullptr;
    delete thread;
  }
}

void CUSBHid::PauseRead() {
  if (!m_pReadThread) return;
  StopThread(FALSE);
}

void CUSBHid::ResumeRead() {
  if (!m_pReadThread) return;
  StopThread(TRUE);
  StartThread();
}

void CUSBHid::Write(const BYTE* report, int length) {
  zorbel::HidDevice* device = m_pDevice.load();
  if (!device || !report || length <= 0) return;
  if (length > kHidReportBytes) {
    ASSERT(length <= kHidReportBytes);
    TRACE("USB HID report of %d bytes refused\n", length);
    return;
  }
  const int res = zorbel::Hid().write(device, report, static_cast<size_t>(length));
  TRACE("hid_write data res: %d\n", res);
  (void)res;
}

void CUSBHid::WritePacket(const BYTE* packet, int length) {
  if (BuildHidReport(packet, length, m_report)) Write(m_report, kHidReportBytes);
}

void CUSBHid::CloseDevice() {
  m_bOpened = FALSE;
  StopThread(TRUE);
  CloseDeviceHandle();
  zorbel::Hid().exit();
  // Reports of the closed link must not reach the decoder of whatever link comes next.
  ClearInbox();
}

void CUSBHid::CloseDeviceHandle() {
  if (zorbel::HidDevice* device = m_pDevice.exchange(nullptr)) zorbel::Hid().close(device);
  m_bDeviceFailed = FALSE;
}

UINT CUSBHid::ReadDataThreadProc(LPVOID param) {
  auto* self = static_cast<CUSBHid*>(param);
  TRACE("ReadDataThreadProc\n");
  // The UI thread replaces or closes the handle only after this thread has ended.
  zorbel::HidDevice* device = self ? self->m_pDevice.load() : nullptr;
  if (!device) return 0;
  const zorbel::HidApi& hid = zorbel::Hid();
  BYTE read[kHidPayloadBytes] = {};
  // The report being passed on, framed as 65 bytes.
  BYTE report[kHidReportBytes] = {};
  while (self->m_bHidIsRun) {
    const int n = hid.read_timeout(device, read, sizeof read, kReadWaitMs);
    if (n == 0) continue;
    if (n < 0) {
      self->m_bDeviceFailed = TRUE;
      std::this_thread::sleep_for(kFailedReadPause);
      continue;
    }
    self->m_bDeviceFailed = FALSE;
    TRACE("HID接收到数据:%d\n", n);
    for (int i = 0; i < n && i < kHidPayloadBytes; ++i) TRACE("%02hhx ", read[i]);
    TRACE("\n");
    report[0] = 0;
    std::memcpy(report + 1, read, sizeof read);
    self->HandOver(report);
    std::memset(read, 0, sizeof read);
    std::memset(report, 0, sizeof report);
  }
  return 0;
}

void CUSBHid::HandOver(const BYTE* report) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_inboxLock);
    if (m_inboxCount == kInboxReports) {
      // The UI thread is not taking reports (a long blocking wait): the answer is lost and the
      // pacing's time-out resends its request.
      ++m_dropped;
      ++m_handled;
      TRACE("USB HID report dropped: %d waiting\n", m_inboxCount);
      return;
    }
    const int slot = (m_inboxFirst + m_inboxCount) % kInboxReports;
    std::memcpy(m_inbox[slot], report, kHidReportBytes);
    ++m_inboxCount;
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_hNotifyWnd.load();
    }
  }
  if (wake && !::PostMessage(wake, WM_HID_REPORTS_WAITING, 0, 0)) {
    std::lock_guard<std::mutex> lock(m_inboxLock);
    m_wakePosted = false;
  }
}

BOOL CUSBHid::TakeReport(BYTE* report) {
  std::lock_guard<std::mutex> lock(m_inboxLock);
  if (m_inboxCount == 0) return FALSE;
  std::memcpy(report, m_inbox[m_inboxFirst], kHidReportBytes);
  m_inboxFirst = (m_inboxFirst + 1) % kInboxReports;
  --m_inboxCount;
  return TRUE;
}

void CUSBHid::DeliverReports() {
  {
    std::lock_guard<std::mutex> lock(m_inboxLock);
    m_wakePosted = false;
  }
  // One report at a time: a handler the decoder reaches may close the device and empty the inbox.
  BYTE report[kHidReportBytes];
  while (TakeReport(report)) {
    if (m_pCommand) m_pCommand->ReceiveHid(report, kHidReportBytes);
    std::lock_guard<std::mutex> lock(m_inboxLock);
    ++m_handled;
  }
}

void CUSBHid::ClearInbox() {
  std::lock_guard<std::mutex> lock(m_inboxLock);
  m_handled += m_inboxCount;
  m_inboxFirst = 0;
  m_inboxCount = 0;
}

int CUSBHid::ReportsHandled() const {
  std::lock_guard<std::mutex> lock(m_inboxLock);
  return m_handled;
}

int CUSBHid::DroppedReports() const {
  std::lock_guard<std::mutex> lock(m_inboxLock);
  return m_dropped;
}
