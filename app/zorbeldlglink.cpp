// The main window's side of the link: taking over the link the search found, the read-back, the
// stop-and-wait pacing with its resends, the disconnects and HID arrival and removal.
#include <cstdint>

#include "app/zorbeldlg.h"
#include "link/clientsocket.h"
#include "link/command.h"
#include "link/connectdlg.h"
#include "link/connectinfodlg.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/pacingstate.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/soundenhancedlg.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/devices/devicenotify.h"
#include "platform/hid/hidtable.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/msgqueue.h"

namespace {

// System items read back after the mode names, in this order.
constexpr int kReadBackSystemItems[] = {kSaveModeItem,  kCurrentModeItem,    kLRIndependentItem,
                                        kPanelLockItem, kMusicSourceMaxItem, kModeRecallHiddenItem,
                                        kPasswordItem};
// Hidden system items read last; the answer to the last one ends the read-back.
constexpr int kReadBackHiddenItems[] = {kSaveHideModeItem, kItemLastOfReadBack};
constexpr int kModuleCount = kBlockModuleCount;

// The box is among the HID devices present.
BOOL BoxPresent() {
  zorbel::HidDeviceInfo* list = zorbel::Hid().enumerate(static_cast<unsigned short>(g_UsbVendorId),
                                                        static_cast<unsigned short>(g_UsbProductId));
  const BOOL present = list != nullptr;
  if (list) zorbel::Hid().free_enumeration(list);
  return present;
}

// The modules whose packets `command` (kCmdWrite block writes or kCmdRead module reads) are still
// queued, bit m for module m: the box has not confirmed them.
std::uint32_t ModulesQueued(CCommand& channel, BYTE command) {
  const BYTE sub = command == kCmdWrite ? kSubBlockWrite : kSubReadModule;
  CSingleLock lock(&channel.GetLock(), TRUE);
  std::uint32_t modules = 0;
  for (INT_PTR i = 0; i < channel.m_queue.GetSize(); ++i) {
    const auto* data = static_cast<const CSendData*>(channel.m_queue.GetAt(i));
    const BYTE* b = data ? data->GetBytes() : nullptr;
    if (b && data->GetLength() > 6 && b[3] == command && b[4] == kAddrSystem && b[5] == sub &&
        b[6] < kModuleCount)
      modules |= 1u << b[6];
  }
  return modules;
}

// A mode save (the box's or a hidden one) still queued.
BOOL ModeSaveQueued(CCommand& channel) {
  CSingleLock lock(&channel.GetLock(), TRUE);
  for (INT_PTR i = 0; i < channel.m_queue.GetSize(); ++i) {
    const auto* data = static_cast<const CSendData*>(channel.m_queue.GetAt(i));
    const BYTE* b = data ? data->GetBytes() : nullptr;
    if (b && data->GetLength() > 9 && b[3] == kCmdWrite && b[4] == kAddrSystem &&
        (b[5] == kSaveModeItem || b[5] == kSaveHideModeItem))
      return TRUE;
  }
  return FALSE;
}

// "1-10, 12 (11/26)": the modules of `of` in `done`, numbered from 1 as the box's list has them.
CString ModuleList(std::uint32_t done, std::uint32_t of, const CString& none) {
  CString list;
  int count = 0, total = 0;
  for (int m = 0; m < kModuleCount; ++m) {
    if (!(of & (1u << m))) continue;
    ++total;
    if (!(done & (1u << m))) continue;
    ++count;
    if (m > 0 && (done & of & (1u << (m - 1)))) continue;  // inside a run
    int last = m;
    while (last + 1 < kModuleCount && (done & of & (1u << (last + 1)))) ++last;
    CString run;
    if (last == m)
      run.Format("%d", m + 1);
    else
      run.Format("%d-%d", m + 1, last + 1);
    if (!list.IsEmpty()) list += ", ";
    list += run;
  }
  CString counted;
  counted.Format(" (%d/%d)", count, total);
  return (list.IsEmpty() ? none : list) + counted;
}

}  // namespace

// ---- Connecting ---------------------------------------------------------------------------------

void CZorbelDlg::StartConnect() {
  if (g_Connected) {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_REQUEST_DISCONNECT, 0, 0);
    return;
  }
  CConnectDlg search(this);
  search.DoModal();
}

BOOL CZorbelDlg::IsLinked() const { return g_Connected != 0; }

BOOL CZorbelDlg::IsSendQueueEmpty() const {
  return m_pCommand == nullptr || m_pCommand->GetQueueCount() == 0;
}

void CZorbelDlg::ConnectWithNewAddress() {
  if (g_Connected) {
    // The search follows once the link is down (DropLink), by the box's answer or by time-outs.
    m_bSearchAfterUnlink = TRUE;
    OnRequestDisconnect(0, 0);
    if (!g_UnlinkWait) m_bSearchAfterUnlink = FALSE;
    return;
  }
  PostMessage(WM_START_CONNECT, 0, 0);
}

LRESULT CZorbelDlg::OnStartConnect(WPARAM, LPARAM) {
  if (!g_Connected && m_pCommand) m_pCommand->ClearQueue();
  StartConnect();
  return 0;
}

void CZorbelDlg::ConnectVia(int code) {
  if (!g_LinkAnswered) return;
  const LinkTransport transport = LinkPortHandedOver(code).transport;
  const CString portName = transport == kTransportSerial ? PortName(code) : CString();
  if (transport == kTransportSerial && portName.IsEmpty()) {
    TRACE("hand-over of an unknown serial port %d refused\n", code);
    return;
  }
  // Nothing queued for an earlier link may go out on this one, and no name of a box linked before
  // is shown for this one.
  ClearLinkState();
  ShowModeNames();
  m_bTimeOutShown = FALSE;

  UseLinkPort(transport);
  const LinkPort& port = LinkPortInUse();
  if (m_pCommand == nullptr || !m_pCommand->OpenLink(port.transport, portName, this)) {
    // A link that answered the search but does not open again carries no link.
    g_LinkAnswered = FALSE;
    ShowLinkStatus(FALSE);
    return;
  }
  if (m_pAudioData) m_pAudioData->SetAllChanged(FALSE);
  g_Connected = 1;
  ReadAllFromDevice();
  SetTimer(port.pacingTimer, kPacingMs);
  ShowConnectPopup(0);
}

BOOL CZorbelDlg::QueueCommand(CSendData* data) {
  if (data == nullptr) return FALSE;
  const BOOL tooLong = data->GetLength() > LinkPortInUse().maxPacketBytes;
  ASSERT(!tooLong);
  if (!g_Connected || m_pCommand == nullptr || tooLong) {
    delete data;
    return FALSE;
  }
  return m_pCommand->AddCommand(data) >= 0;
}

void CZorbelDlg::QueueModuleRead(int module, BOOL pieces) {
  if (!pieces) {
    QueueCommand(m_pAudioData->BuildReadModulePacket(module));
    return;
  }
  int starts[8] = {};
  const int count = CAudioData::GetModulePartStarts(module, starts, 8);
  for (int i = 0; i < count; ++i) QueueCommand(m_pAudioData->BuildReadModulePartPacket(module, starts[i]));
}

void CZorbelDlg::QueueModuleWrite(int module, BOOL pieces) {
  if (!pieces) {
    QueueCommand(m_pAudioData->BuildModuleBlockPacket(kCmdWrite, module, 0));
    return;
  }
  int starts[8] = {};
  const int count = CAudioData::GetModulePartStarts(module, starts, 8);
  for (int i = 0; i < count; ++i)
    QueueCommand(m_pAudioData->BuildModulePartPacket(kCmdWrite, module, starts[i]));
}

void CZorbelDlg::ReadAllFromDevice() {
  if (m_pAudioData == nullptr) return;
  const BOOL pieces = LinkPortInUse().readsInPieces;
  for (int module = 0; module < kModuleCount; ++module) QueueModuleRead(module, pieces);
  for (int i = 0; i < kModeNameCount; ++i) QueueCommand(m_pAudioData->BuildReadModeNamePacket(i));
  for (int item : kReadBackSystemItems) QueueCommand(m_pAudioData->BuildReadSystemPacket(item));
  for (int i = 0; i < kModeNameCount; ++i) QueueCommand(m_pAudioData->BuildReadHideModeNamePacket(i));
  for (int item : kReadBackHiddenItems) QueueCommand(m_pAudioData->BuildReadHideSystemPacket(item));
}

LRESULT CZorbelDlg::OnDeviceOnline(WPARAM, LPARAM) {
  ShowLinkStatus(TRUE);
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->Hide();
  LoadDocumentFromImage();
  SelectMusicPage();
  if (m_pAudioData) m_pAudioData->SetAllChanged(FALSE);
  if (m_pCommand) m_pCommand->ClearQueue();
  RefreshVolumePanel();
  if (g_ParamImage[kWordPanelLock] == 1) {
    if (LinkPortInUse().transport != kTransportUsb) AfxMessageBox(g_UIText[13][27]);
    ShowUnlockDialog();
  }
  return 0;
}

// ---- Disconnecting ------------------------------------------------------------------------------

LRESULT CZorbelDlg::OnShowStoppedWork(WPARAM, LPARAM) {
  const CString text = m_strStoppedWork;
  m_strStoppedWork.Empty();
  if (!text.IsEmpty() && !m_bFinishing) AfxMessageBox(text);
  return 0;
}

LRESULT CZorbelDlg::OnRequestDisconnect(WPARAM, LPARAM) {
  if (!g_Connected || m_pAudioData == nullptr) return 0;
  g_UnlinkWait = TRUE;
  if (!QueueCommand(m_pAudioData->BuildUnlinkRequestPacket())) g_UnlinkWait = FALSE;
  return 0;
}

LRESULT CZorbelDlg::OnDeviceDisconnect(WPARAM, LPARAM) {
  Disconnect(LinkPortInUse());
  KillTimer(kTimerStartSearch);
  return 0;
}

void CZorbelDlg::ClearLinkState() {
  if (m_pCommand) m_pCommand->ResetLink();
}

CString CZorbelDlg::StoppedWork(const CString (&texts)[kUITextGroups][kUITextItems]) {
  if (m_pCommand == nullptr || !g_Connected) return CString();
  const std::uint32_t all = (1u << kModuleCount) - 1;
  const CString* t = texts[13];
  if (g_WriteAllWait) {
    const std::uint32_t reached = all & ~ModulesQueued(*m_pCommand, kCmdWrite);
    return t[32] + " " + t[33] + ModuleList(reached, all, t[39]) + ". " + t[34];
  }
  if (g_RecallModeWait || g_RecallHideModeWait) {
    std::uint32_t of = all;
    if (g_RecallHideModeWait) {
      of = 0;
      for (int module : {kModuleHideMusic, kModuleHideMic, kModuleHideMicB}) of |= 1u << module;
    }
    const std::uint32_t read = of & ~ModulesQueued(*m_pCommand, kCmdRead);
    return t[35] + " " + t[36] + ModuleList(read, of, t[39]) + ". " + t[37];
  }
  const BOOL saveMarked = m_pAudioData && (m_pAudioData->m_SystemData.IsSaveModeChanged() ||
                                           m_pAudioData->m_SystemData.IsSaveHideModeChanged());
  if (saveMarked || ModeSaveQueued(*m_pCommand)) return t[38];
  return CString();
}

// What every disconnect does, after the link's own timer is stopped and before its device closes.
void CZorbelDlg::DropLink(UINT_PTR timer) {
  WakePacing();
  if (GetSafeHwnd()) KillTimer(timer);
  // A write-all, recall or mode save the drop stops: the log says how far it got, and so does a
  // message unless the program is ending (nobody would answer it then).
  const CString stopped = StoppedWork(g_UITextEnglish);
  if (!stopped.IsEmpty()) {
    ZorbelLog("link lost: %s\n", stopped.GetString());
    if (!m_bFinishing && GetSafeHwnd()) {
      m_strStoppedWork = StoppedWork(g_UIText);
      PostMessage(WM_SHOW_STOPPED_WORK, 0, 0);
    }
  }
  ResetPacingState();
  m_bScanOwed = FALSE;
  ClearLinkState();
  ResetLinkState();
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->Hide();
  ShowLinkStatus(FALSE);
  EndWhenWritten();
  if (m_bSearchAfterUnlink && GetSafeHwnd()) {
    m_bSearchAfterUnlink = FALSE;
    PostMessage(WM_START_CONNECT, 0, 0);
  }
}

BOOL CZorbelDlg::Disconnect(const LinkPort& port) {
  DropLink(port.pacingTimer);
  const BOOL closed = m_pCommand ? m_pCommand->CloseLink(port.transport) : FALSE;
  if (port.enablesWindowOnDrop) EnableUnlessLocked();
  return closed;
}

BOOL CZorbelDlg::DisconnectTcp() { return Disconnect(LinkPortOf(kTransportTcp)); }

BOOL CZorbelDlg::DisconnectUsb() { return Disconnect(LinkPortOf(kTransportUsb)); }

LRESULT CZorbelDlg::OnSerialEvent(WPARAM wParam, LPARAM) {
  const WORD error = HIWORD(wParam);
  const WORD events = LOWORD(wParam);
  if (error == zorbel::link::kSerialTimeOutError) {
    // Once per link: these come in runs and the pacing goes on meanwhile.
    if (!m_bTimeOutShown) {
      m_bTimeOutShown = TRUE;
      zorbel::link::ShowSerialTimeOut();
    } else {
      TRACE("serial time-out\n");
    }
  }
  if ((events & 0x0001) != 0 && m_pCommand) m_pCommand->ReceiveSerial();
  return 0;
}

BOOL CZorbelDlg::OnDeviceChange(UINT nEventType, DWORD_PTR) {
  if (m_pUSBHid == nullptr) return TRUE;
  if (nEventType == DBT_DEVICEARRIVAL) {
    // Only says the box can be found over USB HID next time; a link up on another transport stays
    // on it (LinkPortInUse).
    if (m_pCommand && m_pCommand->OpenUsb()) g_LinkStage.StartAt(TRUE);
  } else if (nEventType == DBT_DEVICEREMOVECOMPLETE) {
    // Only the box's own removal matters: another HID device (a mouse, a keyboard) leaves every
    // link as it is.
    if (m_pUSBHid->IsOpen() && BoxPresent()) return TRUE;
    if (g_Connected && g_Transport == kTransportUsb) {
      DisconnectUsb();
    } else if (m_pUSBHid->IsOpen()) {
      m_pUSBHid->CloseDevice();
    }
    if (m_pCommand && m_pCommand->OpenUsb()) {
      g_LinkStage.StartAt(TRUE);
    } else if (!g_Connected) {
      g_LinkStage.StartAt(FALSE);
    }
  }
  return TRUE;
}

void CZorbelDlg::ShowModeNames() {
  m_volumePanel.m_systemSettingDlg.RefreshFromData();
  PageAs<CHideDlg>(kPageHidden).m_HideSystemSettingDlg.RefreshFromData();
  PageAs<CSoundEnhanceDlg>(kPageSoundEnhance).RefreshFromData();
}

// ---- Pacing -------------------------------------------------------------------------------------

void CZorbelDlg::PacingTick(const LinkPort& link) {
  // A blocking write may run a nested message loop; a tick inside it would write the head twice.
  if (m_bInPacing || m_pCommand == nullptr) return;
  m_bInPacing = TRUE;
  WakePacing();
  int& idle = *link.idleTicks;
  ++idle;
  const int queued = m_pCommand->GetQueueCount();
  if (queued >= 1) {
    PumpQueue(link);
  } else if (idle >= *link.idlePoll && !m_bScanOwed && !m_bFinishing) {
    idle = 0;
    // The status read an idle link sends now and then. The ticks spent waiting for it count, so on
    // a link slower than the threshold the next one would be due at once: the scan gets the next
    // empty-queue tick, and an edit waits no longer than one status read.
    if (m_pAudioData)
      m_bScanOwed =
          QueueCommand(m_pAudioData->BuildShortPacket(kCmdRead, kAddrSystem, kSubReadModule, kStatusBlock));
  } else if (m_pAudioData) {
    m_bScanOwed = FALSE;
    if (CSendData* next = m_pAudioData->ScanChangedParameter()) {
      QueueCommand(next);
    } else {
      EndWhenWritten();
      SleepUntilStatusRead(link);
    }
  }
  m_bInPacing = FALSE;
}

void CZorbelDlg::SleepUntilStatusRead(const LinkPort& link) {
  // The ticks up to the one that reaches the idle threshold would each find nothing to do.
  const int skip = *link.idlePoll - *link.idleTicks - 1;
  if (skip <= 0 || m_pCommand->GetQueueCount() != 0) return;
  if (!zorbel::SkipTimerTicks(GetSafeHwnd(), link.pacingTimer, static_cast<std::uint64_t>(skip))) return;
  m_pPacingAsleep = &link;
  SetChangeMarkListener(&CZorbelDlg::WakePacingOf, this);
  m_pCommand->SetQueuedListener(&CZorbelDlg::WakePacingOf, this);
}

void CZorbelDlg::WakePacingOf(void* dlg) { static_cast<CZorbelDlg*>(dlg)->WakePacing(); }

void CZorbelDlg::WakePacing() {
  if (m_pPacingAsleep == nullptr) return;
  const LinkPort& link = *m_pPacingAsleep;
  m_pPacingAsleep = nullptr;
  SetChangeMarkListener(nullptr, nullptr);
  if (m_pCommand) m_pCommand->SetQueuedListener(nullptr, nullptr);
  // The skipped ticks that lie behind count as idle ticks; the next tick, on the timer's phase,
  // counts by itself.
  if (GetSafeHwnd())
    *link.idleTicks += static_cast<int>(zorbel::EndTimerSkip(GetSafeHwnd(), link.pacingTimer));
}

void CZorbelDlg::PumpQueue(const LinkPort& link) {
  enum { kNothing, kWriteFailed, kGiveUp } outcome = kNothing;
  BOOL write = FALSE;
  {
    CSingleLock lock(&m_pCommand->GetLock(), TRUE);
    if (m_pCommand->GetQueueCount() == 0) return;
    CSendData* head = m_pCommand->GetHead();
    if (head->IsSendPending()) {
      // A late answer to the packet before must find nothing written that it could take.
      if (m_pCommand->HoldsWrites()) return;
      write = TRUE;
    } else {
      head->SetWaitTicks(head->GetWaitTicks() + 1);
      if (head->GetWaitTicks() > kAnswerTicks) {
        if (g_ResendCount >= kMaxResends) {
          g_ResendCount = 0;
          outcome = kGiveUp;
        } else {
          g_ResendCount = static_cast<BYTE>(g_ResendCount + 1);
          m_pCommand->ResetReceive();
          head->SetSendPending(TRUE);
          head->SetWaitTicks(0);
        }
      }
    }
  }
  if (write && !m_pCommand->WriteHead(link.transport)) outcome = kWriteFailed;
  // A failed send drops the link at once; so does the last time-out.
  if (outcome != kNothing) Disconnect(link);
}
