// The USB HID link to the box: open it by the build's vendor and product ids, write one 65-byte output
// report per packet, and read its input reports on a worker thread.
//
// The read thread never decodes and never waits for the UI thread: it copies each report into a small
// inbox and posts a wake-up to a hidden window of the UI thread, whose handler gives the reports, in
// order, to the command channel's HID decoder. Every decode therefore runs on the UI thread, like the
// serial and TCP decoders, and closing the device from any handler (also from one the decoder itself
// reached) only has to wait for a thread that is at most one short read away from its exit test.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace zorbel {
struct HidDevice;
}
class CCommand;
class CWinThread;
class CUSBHidWnd;

// Report framing: byte 0 is the report id (0, the box numbers no reports), then up to 64 bytes.
constexpr int kHidReportBytes = 65;
constexpr int kHidPayloadBytes = 64;

// The link flags only this link raises (g_HidAnswered, g_LinkWait) are in link/linkstate.h.

// Frames `length` packet bytes as one output report in `report` (65 bytes: id 0, the packet, zero
// padding). FALSE, with nothing written, for a packet that does not fit one report.
BOOL BuildHidReport(const BYTE* packet, int length, BYTE* report);

class CUSBHid : public CObject {
 public:
  // Blocking reads wait at most this long, so a lowered run flag is seen within one short pass.
  static constexpr int kReadWaitMs = 15;
  // Reports read but not yet decoded; the box answers one request at a time, so a handful is plenty.
  static constexpr int kInboxReports = 64;

  // `command` receives the reports.
  explicit CUSBHid(CCommand* command = nullptr);
  // Stops the read thread and closes the device, so that no thread outlives the object.
  ~CUSBHid() override;
  CUSBHid(const CUSBHid&) = delete;
  CUSBHid& operator=(const CUSBHid&) = delete;

  // Lists every HID device on the trace; TRUE when there is at least one. Diagnostic only.
  BOOL EnumDevices();
  // Opens the first device with the ids. A device already open and still answering is kept as it
  // is (a second open would leave two handles); one that has failed is closed, its read thread
  // ended, and opened anew.
  BOOL OpenDevice(USHORT vendorId, USHORT productId);
  // Starts a read thread; with a thread record already present it behaves as ResumeRead.
  BOOL StartReadThread();
  // Ends the read thread and waits for it (handling messages sent to this thread meanwhile); its
  // record stays for ResumeRead or CloseDevice. Nothing without a record.
  void PauseRead();
  // Ends the current read thread, if still running, and reads again on a fresh one. Nothing without
  // a record.
  void ResumeRead();
  // Writes one output report. Nothing on a closed device; a report longer than 65 bytes is refused.
  void Write(const BYTE* report, int length);
  // Frames `length` packet bytes as one output report (BuildHidReport) and writes it.
  void WritePacket(const BYTE* packet, int length);
  // Ends the read thread, waits for it, releases its record, then closes the handle and the library.
  // Reports read but not yet decoded are dropped.
  void CloseDevice();
  BOOL IsOpen() const { return m_bOpened; }

  // Observations for diagnostics and tests.
  // Reports dropped because the inbox was full.
  int DroppedReports() const;
  // Reports the read thread read that have left the inbox: decoded, dropped, or discarded on close.
  int ReportsHandled() const;
  // The read thread found the device gone (reads fail).
  BOOL HasFailed() const { return m_bDeviceFailed; }
  // Read threads started since construction.
  int ThreadsStarted() const { return m_nThreadsStarted; }
  // The read thread's record: null when none exists. It stays set after the thread has returned
  // (paused, or started without a device) until CloseDevice or ResumeRead releases it.
  CWinThread* ReadThread() const { return m_pReadThread; }

  // Takes the oldest report read and not yet decoded into `report` (65 bytes); FALSE when none
  // waits. The UI thread's wake-up does this; so does a reader that cannot wait for it (the
  // command channel finishing with no window).
  BOOL TakeReport(BYTE* report);

  // The read thread's body; `param` is the CUSBHid.
  static UINT ReadDataThreadProc(LPVOID param);

  std::atomic<zorbel::HidDevice*> m_pDevice{nullptr};
  std::atomic<BOOL> m_bHidIsRun{FALSE};
  BOOL m_bOpened = FALSE;

 private:
  friend class CUSBHidWnd;

  BOOL StartThread();
  void StopThread(BOOL releaseRecord);
  void CloseDeviceHandle();
  // Read thread: queues one 65-byte report and wakes the UI thread when no wake-up is pending.
  void HandOver(const BYTE* report);
  // UI thread: decodes every queued report, oldest first.
  void DeliverReports();
  void ClearInbox();

  CCommand* m_pCommand = nullptr;
  // The output report WritePacket fills whole for each packet; it holds nothing from one to the next.
  BYTE m_report[kHidReportBytes] = {};
  std::unique_ptr<CUSBHidWnd> m_pNotifyWnd;
  std::atomic<HWND> m_hNotifyWnd{nullptr};
  // Raised by the read thread when the device stops answering reads (unplugged, node gone).
  std::atomic<BOOL> m_bDeviceFailed{FALSE};
  int m_nThreadsStarted = 0;
  CWinThread* m_pReadThread = nullptr;

  mutable std::mutex m_inboxLock;
  BYTE m_inbox[kInboxReports][kHidReportBytes] = {};
  int m_inboxFirst = 0;
  int m_inboxCount = 0;
  bool m_wakePosted = false;
  int m_dropped = 0;
  int m_handled = 0;
};
