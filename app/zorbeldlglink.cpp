// The main window's side of the link: taking over the link the search found, the read-back, the
// stop-and-wait pacing with its resends, the disconnects and HID arrival and removal.
#include <bit>
#include <cstdint>
#include <vector>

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

// The page each module is edited on, as a text of the tables (group, item); past the modules the
// system settings, where the box's own settings are edited.
struct TextRef {
  int group, item;
};
constexpr TextRef kModulePages[] = {{0, 0},  {0, 0},  {0, 1},  {0, 2},  {0, 3},  {0, 5},  {0, 6},
                                    {0, 7},  {0, 8},  {0, 8},  {0, 8},  {0, 8},  {0, 9},  {0, 9},
                                    {0, 9},  {0, 9},  {0, 10}, {0, 10}, {0, 11}, {0, 11}, {0, 12},
                                    {0, 13}, {0, 22}, {0, 22}, {0, 22}, {11, 0}, {11, 1}};
constexpr int kSystemPage = kModuleCount;
static_assert(sizeof kModulePages / sizeof kModulePages[0] == kModuleCount + 1, "a page for every module");

// Items of group 13 that say what the box has not confirmed.
enum UnconfirmedText {
  kWriteAllStopped = 32,
  kModulesConfirmed = 33,
  kHoldsPart = 34,
  kRecallStopped = 35,
  kModulesReadBack = 36,
  kPagesStale = 37,
  kSaveStopped = 38,
  kNoModules = 39,
  kSentUnconfirmed = 40,
  kFullStop = 41,
  kListSeparator = 42,
  kEditsNotSent = 43,
  kEditsUnconfirmed = 44,
  kLinkWent = 45,
  kNoAnswer = 46,
  kEnded = 47,
  kMayHoldAll = 48,
  kLastWriteUnfinished = 49,
  kMayNotHoldAll = 50,
};

// What the queue holds that the box has not confirmed, by kind.
struct QueuedWork {
  // Bit m: module m, a block or piece of which is queued, has gone out, has not gone out.
  std::uint32_t blockWrites = 0, blockWritesSent = 0, blockWritesUnsent = 0;
  std::uint32_t moduleReads = 0;
  int edits = 0, editsSent = 0;
  std::uint32_t editPages = 0, editPagesSent = 0;  // bit i: kModulePages[i]
  BOOL modeSave = FALSE;
};

QueuedWork WorkOf(const std::vector<QueuedPacket>& packets) {
  QueuedWork work;
  for (const QueuedPacket& p : packets) {
    const std::uint32_t module = p.module >= 0 ? 1u << p.module : 0;
    switch (p.kind) {
      case PacketKind::kBlockWrite:
        work.blockWrites |= module;
        (p.sent ? work.blockWritesSent : work.blockWritesUnsent) |= module;
        break;
      case PacketKind::kModuleRead:
        work.moduleReads |= module;
        break;
      case PacketKind::kModeSave:
        work.modeSave = TRUE;
        break;
      case PacketKind::kParamWrite:
      case PacketKind::kOtherWrite: {
        const std::uint32_t page = 1u << (p.module >= 0 ? p.module : kSystemPage);
        (p.sent ? work.editsSent : work.edits) += 1;
        (p.sent ? work.editPagesSent : work.editPages) |= page;
        break;
      }
      case PacketKind::kUnlink:
      case PacketKind::kOtherRead:
        break;
    }
  }
  return work;
}

// "1-10, 12": the modules of `set`, numbered from 1 as the box's list has them.
CString ModuleRuns(std::uint32_t set, const CString& separator) {
  CString list;
  for (int m = 0; m < kModuleCount; ++m) {
    if (!(set & (1u << m)) || (m > 0 && (set & (1u << (m - 1))))) continue;  // inside a run
    int last = m;
    while (last + 1 < kModuleCount && (set & (1u << (last + 1)))) ++last;
    CString run;
    if (last == m)
      run.Format("%d", m + 1);
    else
      run.Format("%d-%d", m + 1, last + 1);
    if (!list.IsEmpty()) list += separator;
    list += run;
  }
  return list;
}

// "1-10, 12 (11/26)": the modules of `of` in `done`.
CString ModuleList(std::uint32_t done, std::uint32_t of, const CString* t) {
  const CString runs = ModuleRuns(done & of, t[kListSeparator]);
  CString counted;
  counted.Format(" (%d/%d)", std::popcount(done & of), std::popcount(of));
  return (runs.IsEmpty() ? t[kNoModules] : runs) + counted;
}

// "Music, MIC 1": the pages of `pages` (bits of kModulePages), each once.
CString PageNames(std::uint32_t pages, const CString (&texts)[kUITextGroups][kUITextItems]) {
  CString names;
  for (int i = 0; i <= kSystemPage; ++i) {
    if (!(pages & (1u << i))) continue;
    const TextRef page = kModulePages[i];
    bool named = false;
    for (int j = 0; j < i && !named; ++j)
      named = (pages & (1u << j)) && kModulePages[j].group == page.group && kModulePages[j].item == page.item;
    if (named) continue;
    if (!names.IsEmpty()) names += texts[13][kListSeparator];
    names += texts[page.group][page.item];
  }
  return names;
}

// Sentences of one language, each ending in its own full stop: a space follows an ASCII one, none
// a Chinese one.
void AddSentence(CString& text, const CString& sentence) {
  if (sentence.IsEmpty()) return;
  if (!text.IsEmpty() && static_cast<unsigned char>(text[text.GetLength() - 1]) < 0x80) text += " ";
  text += sentence;
}

// The sentence `item` of group 13 saying what stopped, with the cause in it.
CString StoppedBy(const CString* t, int item, CZorbelDlg::StopCause cause) {
  const int why = cause == CZorbelDlg::StopCause::kNoAnswer ? kNoAnswer
                  : cause == CZorbelDlg::StopCause::kEnded  ? kEnded
                                                            : kLinkWent;
  CString sentence;
  sentence.Format(t[item], t[why].GetString());
  return sentence;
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
  if (text.IsEmpty() || m_bFinishing) return 0;
  // What the start found comes before the window's first showing: the message stands over it.
  if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
  AfxMessageBox(text);
  return 0;
}

LRESULT CZorbelDlg::OnRequestDisconnect(WPARAM, LPARAM) {
  if (!g_Connected || m_pAudioData == nullptr) return 0;
  // The next link reads the box back over every edit that has not gone out.
  SendEditsFirst();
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

CString CZorbelDlg::StoppedWork(const CString (&texts)[kUITextGroups][kUITextItems], StopCause cause) {
  if (m_pCommand == nullptr || !g_Connected) return CString();
  const QueuedWork work = WorkOf(m_pCommand->QueuedPackets());
  const std::uint32_t all = (1u << kModuleCount) - 1;
  const CString* t = texts[13];
  CString text;
  // Once every block is confirmed the box holds the write; once no read is left (a recall's reads
  // are dropped when the program ends) nothing is read back any more.
  if (g_WriteAllWait && work.blockWrites) {
    // A block written without an answer may have reached the box: said apart from the confirmed,
    // as is one whose answer may have been another's.
    const std::uint32_t doubted = m_nWriteAllDoubt | m_pCommand->UnsureBlocks();
    const std::uint32_t sentOnly = work.blockWritesSent | (doubted & ~work.blockWrites);
    CString reached;
    reached.Format(t[kModulesConfirmed],
                   ModuleList(all & ~(work.blockWrites | sentOnly), all, t).GetString());
    CString sent;
    if (sentOnly) sent.Format(t[kSentUnconfirmed], ModuleRuns(sentOnly, t[kListSeparator]).GetString());
    AddSentence(text, StoppedBy(t, kWriteAllStopped, cause));
    AddSentence(text, reached + sent + t[kFullStop]);
    // With every block left gone out, any of them may have reached the box.
    AddSentence(text, t[work.blockWritesUnsent ? kHoldsPart : kMayHoldAll]);
    return text;
  }
  if ((g_RecallModeWait || g_RecallHideModeWait) && work.moduleReads) {
    std::uint32_t of = all;
    if (g_RecallHideModeWait) {
      of = 0;
      for (int module : {kModuleHideMusic, kModuleHideMic, kModuleHideMicB}) of |= 1u << module;
    }
    CString read;
    read.Format(t[kModulesReadBack], ModuleList(of & ~work.moduleReads, of, t).GetString());
    AddSentence(text, StoppedBy(t, kRecallStopped, cause));
    AddSentence(text, read + t[kFullStop]);
    AddSentence(text, t[kPagesStale]);
    return text;
  }
  const BOOL saveMarked = m_pAudioData && (m_pAudioData->m_SystemData.IsSaveModeChanged() ||
                                           m_pAudioData->m_SystemData.IsSaveHideModeChanged());
  if (saveMarked || work.modeSave) return StoppedBy(t, kSaveStopped, cause);
  return CString();
}

void CZorbelDlg::FollowWriteAll() {
  if (!m_writeAllMark.Following() || m_pCommand == nullptr) return;
  // The link went first: the box holds part of the file, and the next start says so too.
  if (!g_WriteAllWait) {
    m_writeAllMark.Leave();
    return;
  }
  // The modules are written in order, one at a time: the first still queued, or confirmed by an
  // answer that may have been another's and not read back yet, is the first not known to be on the
  // box. Once every one is confirmed surely nothing can put one in doubt any more: the mark goes.
  const std::uint32_t left = m_pCommand->BlocksNotSurelyConfirmed() | m_nWriteAllDoubt;
  if (left != 0)
    m_writeAllMark.Reached(std::countr_zero(left));
  else if (!m_pCommand->InDoubt())
    m_writeAllMark.Clear();
}

void CZorbelDlg::EndWriteAllMark() {
  // Nothing confirmed is in doubt any more once the write-all ends: the mark goes, unless a module
  // could not be settled.
  if (m_nWriteAllDoubt != 0)
    TellWriteAllDoubted();
  else if (m_writeAllMark.Following())
    m_writeAllMark.Clear();
}

void CZorbelDlg::TellWriteAllDoubted() {
  if (m_nWriteAllDoubt == 0) return;
  // The mark names the first module in doubt, also when the write-all had ended already.
  if (!m_writeAllMark.Following()) m_writeAllMark.Begin();
  m_writeAllMark.Reached(std::countr_zero(m_nWriteAllDoubt));
  m_writeAllMark.Leave();
  m_nWriteAllDoubt = 0;
  ZorbelLog("write-all: %s\n", g_UITextEnglish[13][kMayNotHoldAll].GetString());
  if (m_bFinishing || !GetSafeHwnd()) return;
  AddSentence(m_strStoppedWork, g_UIText[13][kMayNotHoldAll]);
  PostMessage(WM_SHOW_STOPPED_WORK, 0, 0);
}

void CZorbelDlg::TakeDoubt(std::uint32_t blocks) {
  // The hidden pages' write is said as the edits it carries; it leaves no write-all mark.
  const std::uint32_t hidden = blocks & m_nHiddenWrites;
  if (hidden != 0) {
    const auto said = [hidden](const CString(&texts)[kUITextGroups][kUITextItems]) {
      CString text;
      text.Format(texts[13][kEditsUnconfirmed], std::popcount(hidden), PageNames(hidden, texts).GetString());
      return text + texts[13][kFullStop];
    };
    ZorbelLog("hidden write: %s\n", said(g_UITextEnglish).GetString());
    if (!m_bFinishing && GetSafeHwnd()) {
      AddSentence(m_strStoppedWork, said(g_UIText));
      PostMessage(WM_SHOW_STOPPED_WORK, 0, 0);
    }
  }
  m_nWriteAllDoubt |= blocks & ~hidden;
  // A write-all still going says it as it ends.
  if (!g_WriteAllWait) TellWriteAllDoubted();
}

void CZorbelDlg::TellUnfinishedWriteAll() {
  const int module = m_writeAllMark.Take();
  if (module < 0) return;
  const auto said = [module](const CString(&texts)[kUITextGroups][kUITextItems]) {
    CString text;
    text.Format(texts[13][kLastWriteUnfinished], module + 1, kModuleCount);
    return text;
  };
  ZorbelLog("start: %s\n", said(g_UITextEnglish).GetString());
  m_strStoppedWork = said(g_UIText);
  PostMessage(WM_SHOW_STOPPED_WORK, 0, 0);
}

CString CZorbelDlg::UnsentEdits(const CString (&texts)[kUITextGroups][kUITextItems]) {
  if (m_pCommand == nullptr) return CString();
  const QueuedWork work = WorkOf(m_pCommand->QueuedPackets());
  const CString* t = texts[13];
  CString text, part;
  if (work.edits > 0) {
    part.Format(t[kEditsNotSent], work.edits, PageNames(work.editPages, texts).GetString());
    AddSentence(text, part + t[kFullStop]);
  }
  if (work.editsSent > 0) {
    part.Format(t[kEditsUnconfirmed], work.editsSent, PageNames(work.editPagesSent, texts).GetString());
    AddSentence(text, part + t[kFullStop]);
  }
  return text;
}

CString CZorbelDlg::NotConfirmed(const CString (&texts)[kUITextGroups][kUITextItems], StopCause cause) {
  CString text = StoppedWork(texts, cause);
  AddSentence(text, UnsentEdits(texts));
  return text;
}

void CZorbelDlg::TellNotConfirmedAtEnd(const char* said, StopCause cause) {
  const CString left = NotConfirmed(g_UITextEnglish, cause);
  if (!left.IsEmpty()) ZorbelLog("%s%s\n", said, left.GetString());
  if (StoppedWork(g_UITextEnglish, cause).IsEmpty()) TellWriteAllDoubted();
}

void CZorbelDlg::QueueUnsentEdits() {
  if (m_pAudioData == nullptr || !g_Connected) return;
  while (CSendData* next = m_pAudioData->ScanChangedParameter())
    if (!QueueCommand(next)) break;
}

void CZorbelDlg::QueueOnlyWhatIsLeftToWrite() {
  if (m_pCommand) m_pCommand->DropReads();
  QueueUnsentEdits();
}

CString CZorbelDlg::LeftToWrite() {
  if (m_pCommand == nullptr) return CString();
  const QueuedWork work = WorkOf(m_pCommand->QueuedPackets());
  CString text, part;
  auto add = [&](const CString& what) {
    if (!text.IsEmpty()) text += "; ";
    text += what;
  };
  if (const int edits = work.edits + work.editsSent; edits > 0) {
    part.Format("%d edit%s of %s", edits, edits == 1 ? "" : "s",
                PageNames(work.editPages | work.editPagesSent, g_UITextEnglish).GetString());
    add(part);
  }
  if (const int modules = std::popcount(work.blockWrites); modules > 0) {
    part.Format("%d module%s of a write-all", modules, modules == 1 ? "" : "s");
    add(part);
  }
  if (work.modeSave) add("a mode save");
  return text;
}

// What every disconnect does, after the link's own timer is stopped and before its device closes.
void CZorbelDlg::DropLink(UINT_PTR timer, StopCause cause) {
  WakePacing();
  if (GetSafeHwnd()) KillTimer(timer);
  // What the drop leaves unconfirmed goes to the log; a write-all, recall or mode save it stops is
  // said by a message too, unless the program is ending (nobody would answer it then). The edits
  // only marked so far count with the rest: the next link reads the box back over them.
  QueueUnsentEdits();
  const CString lost = NotConfirmed(g_UITextEnglish, cause);
  if (!lost.IsEmpty()) ZorbelLog("link lost: %s\n", lost.GetString());
  if (!m_bFinishing && GetSafeHwnd()) {
    m_strStoppedWork = StoppedWork(g_UIText, cause);
    if (!m_strStoppedWork.IsEmpty()) PostMessage(WM_SHOW_STOPPED_WORK, 0, 0);
  }
  ResetPacingState();
  m_bScanOwed = FALSE;
  m_nWriteAllDoubt = 0;
  m_nHiddenWrites = 0;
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

BOOL CZorbelDlg::Disconnect(const LinkPort& port, StopCause cause) {
  DropLink(port.pacingTimer, cause);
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
  // Before anything more goes out: a write-all's last confirmed module is marked before the read
  // that follows it is written.
  FollowWriteAll();
  int& idle = *link.idleTicks;
  ++idle;
  // Once the window is going nothing read is needed, whoever queued it.
  if (m_bFinishing) m_pCommand->DropReads();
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
  // A failed send drops the link at once; so does the last time-out.
  const PaceResult result = m_pCommand->PaceQueue(link.transport);
  if (result != PaceResult::kPacing) Disconnect(link, StopCauseOf(result));
}

CZorbelDlg::StopCause CZorbelDlg::StopCauseOf(PaceResult result) {
  return result == PaceResult::kNoAnswer ? StopCause::kNoAnswer : StopCause::kLinkWent;
}
