// The sequences the pages ask the main window for (mode recalls, write-all, hidden write), their
// ends as the answer decoders report them, and the response graph's band notices.
#include "app/zorbeldlg.h"
#include "link/command.h"
#include "link/connectinfodlg.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/updatedatadlg.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/input/musicdlg.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/hideonedlg.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int kModuleCount = kBlockModuleCount;
constexpr int kModeCount = 16;
// Modules of the hidden EQs and of the volumes.
constexpr int kHiddenModules[] = {kModuleHideMusic, kModuleHideMic, kModuleHideMicB};
constexpr int kVolumeModule = kModuleVolumes;
// System items the two recalls write.
constexpr BYTE kItemRecallMode = kCurrentModeItem;
constexpr BYTE kItemRecallHiddenMode = kCurrentHideModeItem;
// Pop-up times of the sequences, and the short one after a hidden recall has been answered.
constexpr int kRecallPopupMs = 3000;
constexpr int kHiddenWritePopupMs = 1000;
constexpr int kHiddenRecalledPopupMs = 200;

}  // namespace

// ---- Response graph notices ---------------------------------------------------------------------

void CZorbelDlg::DispatchCurveNotice(int notice, WPARAM wParam, LPARAM lParam) {
  int ch = 0;
  const ViewRoute* route = RouteOfNumber(static_cast<int>(lParam), &ch);
  if (route == nullptr || m_pAudioData == nullptr || !PagesCreated()) return;
  const CEQ& eq = route->Module(*m_pAudioData, ch)->GetBandSet(route->set).m_EQ;
  if (wParam >= static_cast<WPARAM>(eq.GetSize())) return;
  const int band = static_cast<int>(wParam);
  const auto kind = static_cast<CurveNotice>(notice);
  // The page that owns the route channel, as the view table gives it: by page, and by child on the
  // pages that have children. The page on screen first: of two pages that show one EQ, it is the
  // one the graph edits for.
  for (const bool shownOnly : {true, false}) {
    for (int page = 0; page < kViewPages; ++page) {
      int child = 0;
      if ((!shownOnly || page == g_CurPage) && PageOwns(page, *route, ch, &child) &&
          Page(page).TakeCurveNotice(child, kind, band))
        return;
    }
  }
}

void CZorbelDlg::DeliverGraphNoticesBefore(const MSG& msg) {
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      break;
    default:
      return;
  }
  // The page takes the graph's edit while it still shows the page, channel and link the edit was
  // made on: a click may change them, and the copies the page makes follow what it shows. On the
  // graph itself the edits go on and the timer keeps gathering their notices.
  if (msg.hwnd != m_graph.GetSafeHwnd()) m_graph.DeliverNotices();
}

LRESULT CZorbelDlg::OnCurveFilterMoved(WPARAM wParam, LPARAM lParam) {
  DispatchCurveNotice(static_cast<int>(CurveNotice::kMoved), wParam, lParam);
  return 0;
}

LRESULT CZorbelDlg::OnCurveFilterQChanged(WPARAM wParam, LPARAM lParam) {
  DispatchCurveNotice(static_cast<int>(CurveNotice::kQChanged), wParam, lParam);
  return 0;
}

// ---- Mode recalls -------------------------------------------------------------------------------

namespace {
// A mode number from a page: 1..16, else 0.
int ValidMode(LPARAM lParam) { return lParam >= 1 && lParam <= kModeCount ? static_cast<int>(lParam) : 0; }
}  // namespace

BOOL CZorbelDlg::RefuseUnlinked() {
  if (g_Connected) return FALSE;
  AfxMessageBox(g_UIText[13][2]);
  return TRUE;
}

void CZorbelDlg::QueueDeviceModeRecall(int mode) {
  if (m_pAudioData == nullptr) return;
  if (mode >= 1)
    QueueCommand(
        m_pAudioData->BuildShortPacket(kCmdWrite, kAddrSystem, kItemRecallMode, static_cast<WORD>(mode - 1)));
  const BOOL pieces = LinkPortInUse().readsInPieces;
  for (int module = 0; module < kModuleCount; ++module) QueueModuleRead(module, pieces);
}

void CZorbelDlg::QueueHiddenModeRecall(int mode) {
  if (m_pAudioData == nullptr) return;
  if (mode >= 1)
    QueueCommand(m_pAudioData->BuildShortPacket(kCmdWrite, kAddrSystem, kItemRecallHiddenMode,
                                                static_cast<WORD>(mode - 1)));
  const BOOL pieces = LinkPortInUse().readsInPieces;
  for (int module : kHiddenModules) QueueModuleRead(module, pieces);
  // Over USB HID the volumes' first piece follows, so the last answer is a piece of its own.
  if (pieces) QueueCommand(m_pAudioData->BuildReadModulePartPacket(kVolumeModule, 0));
}

LRESULT CZorbelDlg::OnRecallDeviceMode(WPARAM, LPARAM lParam) {
  const int mode = ValidMode(lParam);
  if (mode == 0 || RefuseUnlinked()) return 0;
  // The recall's read-back replaces the document and settles its marks.
  SendEditsFirst();
  g_ParamImage[kWordCurrentMode] = static_cast<short>(mode - 1);
  QueueDeviceModeRecall(mode);
  g_RecallModeWait = TRUE;
  ShowConnectPopup(kRecallPopupMs);
  // However slow the box, the page is not the user's until the recall has been read back.
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->HoldUntilEnded();
  return 0;
}

LRESULT CZorbelDlg::OnDeviceModeRecalled(WPARAM, LPARAM) {
  g_RecallModeWait = FALSE;
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->Hide();
  LoadDocumentFromImage();
  SelectMusicPage();
  if (m_pAudioData) m_pAudioData->SetAllChanged(FALSE);
  RefreshVolumePanel();
  return 0;
}

LRESULT CZorbelDlg::OnRecallHiddenMode(WPARAM, LPARAM lParam) {
  const int mode = ValidMode(lParam);
  if (mode == 0 || RefuseUnlinked()) return 0;
  SendEditsFirst();
  g_ParamImage[kWordHideCurrentMode] = static_cast<short>(mode - 1);
  QueueHiddenModeRecall(mode);
  g_RecallHideModeWait = TRUE;
  ShowConnectPopup(kRecallPopupMs);
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->HoldUntilEnded();
  return 0;
}

LRESULT CZorbelDlg::OnHiddenModeRecalled(WPARAM, LPARAM) {
  g_RecallHideModeWait = FALSE;
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->EndWait(kHiddenRecalledPopupMs);
  if (m_pAudioData) m_pAudioData->LoadHideFromImage(g_ParamImage);
  RefreshHiddenEQPages();
  return 0;
}

void CZorbelDlg::RefreshHiddenEQPages() {
  CHideDlg& hidden = PageAs<CHideDlg>(kPageHidden);
  if (hidden.GetSafeHwnd() == nullptr) return;
  hidden.m_HideMusicDlg.RefreshFromData();
  hidden.m_HideMicADlg.RefreshFromData();
  hidden.m_HideMicBDlg.RefreshFromData();
}

// ---- Writes -------------------------------------------------------------------------------------

LRESULT CZorbelDlg::OnUploadAllParams(WPARAM, LPARAM) {
  if (m_pAudioData == nullptr || RefuseUnlinked()) return 0;
  m_pAudioData->StoreToImage(g_ParamImage);
  // The block writes carry modules 0..25; pending system items (lock, code, a mode save) still go.
  for (int module = 0; module < kModuleCount; ++module) m_pAudioData->SetModuleChanged(module, FALSE);
  SelectMusicPage();
  m_volumePanel.m_systemSettingDlg.RefreshFromData();
  m_volumePanel.m_mainControlDlg.RefreshFromData();
  m_graph.Invalidate();
  const BOOL pieces = LinkPortInUse().readsInPieces;
  // Marked before the first module goes: a kill from here on leaves the box with part of the file.
  m_writeAllMark.Begin();
  m_nHiddenWrites = 0;
  for (int module = 0; module < kModuleCount; ++module) QueueModuleWrite(module, pieces);
  // Only the answer to this read ends the write-all and hides the pop-up, however long a slow link
  // takes: a pop-up gone early would say the box holds the file while writes are still to come. A
  // link that gives up hides it with the rest of the link's state.
  g_WriteAllWait = TRUE;
  QueueCommand(m_pAudioData->BuildReadModulePacket(kVolumeModule));
  ShowConnectPopup(0);
  return 0;
}

LRESULT CZorbelDlg::OnUploadAllDone(WPARAM, LPARAM) {
  // The decoder that sent it has ended the write-all's wait (CCommand::NoteBlockStored).
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->Hide();
  EndWriteAllMark();
  if (m_pAudioData) {
    m_pAudioData->m_VolSettingData.LoadFromImage(g_ParamImage);
    m_pAudioData->m_VolSettingData.SetAllChanged(FALSE);
  }
  m_volumePanel.m_mainControlDlg.RefreshFromData();
  m_volumePanel.m_systemSettingDlg.RefreshFromData();
  if (CHideOneDlg& aux = PageAs<CHideOneDlg>(kPageAux); aux.GetSafeHwnd()) aux.RefreshFromData();
  return 0;
}

LRESULT CZorbelDlg::OnAnswersDoubted(WPARAM wParam, LPARAM) {
  TakeDoubt(static_cast<std::uint32_t>(wParam));
  return 0;
}

LRESULT CZorbelDlg::OnUploadHiddenParams(WPARAM, LPARAM) {
  if (m_pAudioData == nullptr || RefuseUnlinked()) return 0;
  m_pAudioData->StoreToImage(g_ParamImage);
  // Only the written modules are settled: unsent edits of the others still go out.
  for (int module : kHiddenModules) m_pAudioData->SetModuleChanged(module, FALSE);
  m_volumePanel.m_systemSettingDlg.RefreshFromData();
  m_volumePanel.m_mainControlDlg.RefreshFromData();
  m_graph.Invalidate();
  ShowConnectPopup(kHiddenWritePopupMs);
  const BOOL pieces = LinkPortInUse().readsInPieces;
  for (int module : kHiddenModules) {
    m_nHiddenWrites |= 1u << module;
    QueueModuleWrite(module, pieces);
  }
  return 0;
}

// ---- Status and pop-ups -------------------------------------------------------------------------

LRESULT CZorbelDlg::OnDeviceKeyShift(WPARAM wParam, LPARAM) {
  if (!PagesCreated() || wParam > static_cast<WPARAM>(kMaxKeyShift)) return 0;
  PageAs<CMusicDlg>(kPageMusic).ShowKeyShift(static_cast<int>(wParam));
  return 0;
}

LRESULT CZorbelDlg::OnShowUpdateWait(WPARAM, LPARAM lParam) {
  if (m_pUpdateDlg == nullptr) return 0;
  m_pUpdateDlg->CenterWindow(this);
  m_pUpdateDlg->SetAutoHide(static_cast<int>(lParam));
  m_pUpdateDlg->Show();
  return 0;
}

LRESULT CZorbelDlg::OnHideProgress(WPARAM, LPARAM) {
  if (m_pConnectInfoDlg) m_pConnectInfoDlg->Hide();
  return 0;
}
