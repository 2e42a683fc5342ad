#include "app/zorbeldlg.h"

#include <cstdlib>
#include <cstring>

#include "app/aboutdlg.h"
#include "app/mainwindowpages.h"
#include "app/spectrum.h"
#include "app/uitexts.h"
#include "app/unlockdlg.h"
#include "controls/drawcurve.h"
#include "link/clientsocket.h"
#include "link/command.h"
#include "link/connectinfodlg.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/pacingstate.h"
#include "link/serialportwnd.h"
#include "link/updatedatadlg.h"
#include "link/usbhid.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/modefolder.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagedocument.h"
#include "pages/pagepointers.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/devices/devicenotify.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/display.h"
#include "platform/ui/displaylost.h"
#include "platform/ui/endsignals.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "resources/appresources.h"

namespace {
// System menu item of the about box (string resource 101).
constexpr const char* kAboutMenuText = "关于 Zorbel(&A)...";
}  // namespace

BEGIN_MESSAGE_MAP(CZorbelDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_QUERYENDSESSION, OnEndRequest)
ON_BN_CLICKED(IDC_MAIN_MINIMIZE, OnMinimizeButton)
ON_BN_CLICKED(IDC_MAIN_MAXIMIZE, OnMaximizeButton)
ON_BN_CLICKED(IDC_MAIN_CLOSE, OnCloseButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DEVICECHANGE()
ON_REGISTERED_MESSAGE(CSerialWnd::mg_nDefaultComMsg, OnSerialEvent)
ON_MESSAGE(WM_DEVICE_ONLINE, OnDeviceOnline)
ON_MESSAGE(WM_DEVICE_DISCONNECT, OnDeviceDisconnect)
ON_MESSAGE(WM_REQUEST_DISCONNECT, OnRequestDisconnect)
ON_MESSAGE(WM_START_CONNECT, OnStartConnect)
ON_MESSAGE(WM_CURVE_FILTER_MOVED, OnCurveFilterMoved)
ON_MESSAGE(WM_CURVE_FILTER_Q_CHANGED, OnCurveFilterQChanged)
ON_MESSAGE(WM_RECALL_DEVICE_MODE, OnRecallDeviceMode)
ON_MESSAGE(WM_DEVICE_MODE_RECALLED, OnDeviceModeRecalled)
ON_MESSAGE(WM_RECALL_HIDDEN_MODE, OnRecallHiddenMode)
ON_MESSAGE(WM_HIDDEN_MODE_RECALLED, OnHiddenModeRecalled)
ON_MESSAGE(WM_UPLOAD_ALL_PARAMS, OnUploadAllParams)
ON_MESSAGE(WM_UPLOAD_ALL_DONE, OnUploadAllDone)
ON_MESSAGE(WM_DEVICE_ANSWERS_DOUBTED, OnAnswersDoubted)
ON_MESSAGE(WM_UPLOAD_HIDDEN_PARAMS, OnUploadHiddenParams)
ON_MESSAGE(WM_DEVICE_KEY_SHIFT, OnDeviceKeyShift)
ON_MESSAGE(WM_SHOW_UPDATE_WAIT, OnShowUpdateWait)
ON_MESSAGE(WM_HIDE_PROGRESS, OnHideProgress)
ON_EN_KILLFOCUS(IDC_MAIN_CODE, OnKillFocusCodeEdit)
ON_MESSAGE(WM_CHECK_ACCESS_CODE, OnCheckAccessCode)
ON_MESSAGE(WM_SHOW_CODE_ENTRY, OnShowCodeEntry)
ON_MESSAGE(WM_SHOW_HIDE_BUTTON, OnShowHideButton)
ON_MESSAGE(WM_DEVICE_NOTICES_FAILED, OnDeviceNoticesFailed)
ON_MESSAGE(WM_SHOW_STOPPED_WORK, OnShowStoppedWork)
ON_BN_CLICKED(IDC_MAIN_HIDE, OnHideButton)
END_MESSAGE_MAP()

CZorbelDlg::CZorbelDlg(CWnd* pParent) : CDialog(IDD, pParent), m_recorder(kRecorderFrames) {
  zorbel::resources::RegisterMainDialogs();
  for (const MainWindowPage& row : g_MainWindowPages) m_pages[row.page] = row.make();
}

CZorbelDlg::~CZorbelDlg() {
  Shutdown();
  delete m_pConnectInfoDlg;
  delete m_pUpdateDlg;
}

void CZorbelDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAIN_HIDE, m_btnHide);
  DDX_Control(pDX, IDC_MAIN_CODE_LABEL, m_lblCode);
  DDX_Control(pDX, IDC_MAIN_CODE, m_editCode);
  DDX_Control(pDX, IDC_MAIN_GRAPH, m_graph);
  DDX_Control(pDX, IDC_MAIN_TITLE, m_lblTitle);
  DDX_Control(pDX, IDC_MAIN_LINK, m_lblLink);
  DDX_Control(pDX, IDC_MAIN_CLOSE, m_btnClose);
  DDX_Control(pDX, IDC_MAIN_MINIMIZE, m_btnMinimize);
  DDX_Control(pDX, IDC_MAIN_MAXIMIZE, m_btnMaximize);
}

BOOL CZorbelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWinApp* app = AfxGetApp()) {
    const HICON icon = app->LoadIcon(IDR_MAINFRAME);
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }

  if (CMenu* menu = GetSystemMenu(FALSE)) {
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kAboutCommand, kAboutMenuText);
  }
  ModifyStyle(0, WS_SYSMENU);

  // Made now so the first save finds it.
  GetModeFolder();

  if (CLinkApp* app = GetLinkApp()) {
    m_pAudioData = app->m_pAudioData;
    m_pCommand = app->m_pCommand;
    m_pClientSocket = app->m_pClientSocket;
    m_pUSBHid = app->m_pUSBHid;
  }
  zorbel::ui::SetDisplayLostHook(&CZorbelDlg::CloseLinkForLostDisplay, this);
  g_pDrawCurve = &m_graph;
  m_recorder.SetCallback(&m_pGraph, SpectrumCallback);
  g_RecorderOpen = m_recorder.IsOpen();
  g_Recording = m_recorder.IsRecording();
  g_pRecorder = &m_recorder;
  if (m_pAudioData) g_LRIndependent = m_pAudioData->m_SystemData.GetLRIndependent();
  SetPagesDocument(m_pAudioData);
  SetPageHost(this);

  m_lblTitle.SetTextColor(0xFFFFFF);
  m_lblTitle.SetBkColor(kBackColor);
  m_btnMinimize.SetBitmaps(IDB_MAIN_MINIMIZE, IDB_MAIN_MINIMIZE, IDB_MAIN_MINIMIZE, IDB_MAIN_MINIMIZE,
                           IDB_MAIN_MINIMIZE, IDB_MAIN_MINIMIZE);
  m_btnMaximize.SetBitmaps(IDB_MAIN_MAXIMIZE, IDB_MAIN_MAXIMIZE, IDB_MAIN_MAXIMIZE, IDB_MAIN_MAXIMIZE,
                           IDB_MAIN_MAXIMIZE, IDB_MAIN_MAXIMIZE);
  m_btnClose.SetBitmaps(IDB_MAIN_CLOSE, IDB_MAIN_CLOSE, IDB_MAIN_CLOSE, IDB_MAIN_CLOSE, IDB_MAIN_CLOSE,
                        IDB_MAIN_CLOSE);
  // A close is never dropped: while a question or a wait pop-up holds the window, the close
  // button still ends the program as the desktop's close does.
  zorbel::ui::KeepLiveWhileHeld(m_btnClose.GetSafeHwnd());
  m_lblLink.SetTextColor(kOfflineColor);
  m_lblLink.SetBkColor(kBackColor);
  m_lblLink.SetWindowText(g_UIText[13][24]);
  m_btnHide.SetBitmaps(IDB_MAIN_HIDE, IDB_MAIN_HIDE, IDB_MAIN_HIDE, IDB_MAIN_HIDE_CHECKED,
                       IDB_MAIN_HIDE_CHECKED, IDB_MAIN_HIDE_CHECKED);
  m_btnHide.SetTextColor(0);
  m_btnHide.SetCheck(0);
  m_btnHide.ShowWindow(SW_HIDE);
  m_lblCode.SetTextColor(0xFFFFFF);
  m_lblCode.SetBkColor(kBackColor);
  m_lblCode.ShowWindow(SW_HIDE);
  m_editCode.ShowWindow(SW_HIDE);

  m_titleDrag = TitleDrag::None;
  m_bButtonDown = FALSE;
  ResetLinkSequences();
  ResetPacingState();
  SetTexts();

  DEV_BROADCAST_DEVICEINTERFACE filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_HID;
  m_hDeviceNotify = RegisterDeviceNotification(GetSafeHwnd(), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  // Said after the start, so the pages and the search do not wait for the user's answer.
  if (m_hDeviceNotify == nullptr) PostMessage(WM_DEVICE_NOTICES_FAILED);
  TellUnfinishedWriteAll();

  BOOL usbOpen = FALSE;
  if (m_pUSBHid) {
    m_pUSBHid->EnumDevices();
    usbOpen = m_pCommand && m_pCommand->OpenUsb();
    TRACE(usbOpen ? "USB HID box opened\n" : "USB HID box not present\n");
  }
  g_LinkStage.StartAt(usbOpen);
  std::memset(g_ModeNames, 0, sizeof(g_ModeNames));

  LayoutPages();
  SetWindowText(g_UIText[0][14]);
  SetTimer(kTimerCreatePages, kCreatePagesMs);
  m_bPagesPending = TRUE;
  m_lblLink.SetWindowText(g_UIText[14][7]);
  m_lblLink.ShowWindow(SW_SHOW);
  m_btnHide.SetWindowText(g_UIText[0][22]);
  return TRUE;
}

void CZorbelDlg::SetTexts() {
  m_lblTitle.SetWindowText(g_UIText[m_bFinishing ? 13 : 0][m_bFinishing ? 20 : 14]);
  m_lblCode.SetWindowText(g_UIText[0][19]);
}

void CZorbelDlg::CreatePage(CPageDlg& page, UINT id, BOOL show) {
  page.Create(id, this);
  page.MoveWindow(&m_layout.page);
  page.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CZorbelDlg::LayoutPages() {
  // The work area of the pointer's monitor, else the primary's: a desktop's may span several.
  const CRect first = FirstPlacement(CRect(zorbel::ui::OpeningWorkArea()));
  SetWindowPos(nullptr, first.left, first.top, first.Width(), first.Height(), SWP_NOZORDER);
  CRect client;
  GetClientRect(&client);
  m_layout = ComputeMainLayout(client.Width(), client.Height());
  m_rcTitle = m_layout.title;

  m_volumePanel.Create(CVolumeDlg::IDD, this);
  m_volumePanel.ShowWindow(SW_SHOW);
  m_pageBar.Create(CSwitchChDlg::IDD, this);
  m_pageBar.ShowWindow(SW_SHOW);
  for (const MainWindowPage& row : g_MainWindowPages) {
    if (row.made != PageMade::kAtStart) continue;
    Page(row.page).Create(row.idd, this);
    Page(row.page).ShowWindow(SW_SHOW);
  }
  m_toolStrip.Create(COtherDlg::IDD, this);
  m_toolStrip.ShowWindow(SW_SHOW);
  // The bars act on the pages, which exist only from the first tick of timer 15 on.
  m_pageBar.EnableWindow(FALSE);
  m_toolStrip.EnableWindow(FALSE);
  ApplyLayout();

  m_graph.SetAudioData(m_pAudioData);
  m_graph.InitLayout();
  m_graph.SetMainDlg(this);
  SetViewPage(kPageMusic);
  ShowPageChannel(kPageMusic, 0);
  Page(kPageMusic).ShowFromData();
  RefreshVolumePanel();
  m_toolStrip.UpdateButtons();  // the strip's buttons for the music page shown

  m_pConnectInfoDlg = new CConnectInfoDlg(this);
  m_pConnectInfoDlg->Create(CConnectInfoDlg::IDD, this);
  m_pConnectInfoDlg->ShowWindow(SW_HIDE);
  m_pUpdateDlg = new CUpdateDataDlg(this);
  m_pUpdateDlg->Create(CUpdateDataDlg::IDD, this);
  m_pUpdateDlg->ShowWindow(SW_HIDE);
}

void CZorbelDlg::RefreshVolumePanel() {
  m_volumePanel.ShowMainControlPage();
  m_volumePanel.m_mainControlDlg.RefreshFromData();
  m_volumePanel.m_systemSettingDlg.RefreshFromData();
}

void CZorbelDlg::ApplyLayout() {
  const MainLayout& l = m_layout;
  m_rcTitle = l.title;
  if (m_btnClose.GetSafeHwnd()) {
    m_btnClose.MoveWindow(&l.closeButton);
    m_btnMaximize.MoveWindow(&l.maximizeButton);
    m_btnMinimize.MoveWindow(&l.minimizeButton);
  }
  if (m_volumePanel.GetSafeHwnd()) m_volumePanel.MoveWindow(&l.volumePanel);
  if (m_pageBar.GetSafeHwnd()) m_pageBar.MoveWindow(&l.pageBar);
  for (const std::unique_ptr<CPageDlg>& page : m_pages) {
    if (page->GetSafeHwnd() == nullptr) continue;
    page->MoveWindow(&l.page);
    page->Invalidate();
  }
  if (m_toolStrip.GetSafeHwnd()) m_toolStrip.MoveWindow(&l.toolStrip);
  if (m_graph.GetSafeHwnd()) {
    m_graph.MoveWindow(&l.graph);
    if (m_graph.m_pAudioData) m_graph.RecalcLayout();
    m_graph.Invalidate();
  }
}

void CZorbelDlg::CreatePages() {
  if (!m_bPagesPending) return;
  m_bPagesPending = FALSE;
  for (const MainWindowPage& row : g_MainWindowPages) {
    if (row.made != PageMade::kOnFirstTick) continue;
    CreatePage(Page(row.page), row.idd, FALSE);
    Page(row.page).AfterCreate();
  }

  // Published only once every page exists.
  g_pMainDlg = this;
  for (int page = 0; page < kViewPages; ++page) g_pPages[page] = m_pages[page].get();
  g_pHideButton = &m_btnHide;
  g_pOtherDlg = &m_toolStrip;
  g_pSwitchChDlg = &m_pageBar;
  g_pVolumeDlg = &m_volumePanel;
  SetViewPage(kPageMusic);
  m_graph.DropTrackedBand();

  m_pageBar.EnableWindow(TRUE);
  m_toolStrip.EnableWindow(TRUE);
  m_lblLink.ShowWindow(SW_HIDE);
  SetTimer(kTimerStartSearch, kStartSearchMs);
}

LRESULT CZorbelDlg::OnDeviceNoticesFailed(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  TRACE("device notices unavailable: HID arrival and removal are not seen\n");
  MessageBox("RegisterDeviceNotification failed", "");
  return 0;
}

void CZorbelDlg::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerCreatePages:
      // The pages are made on the first tick whatever else happened at start-up.
      KillTimer(kTimerCreatePages);
      CreatePages();
      break;
    case kTimerStartSearch:
      KillTimer(kTimerStartSearch);
      if (!m_bSearchStarted) {
        m_bSearchStarted = TRUE;
        StartConnect();
      }
      break;
    default:
      if (const LinkPort* link = LinkPortOfTimer(nIDEvent)) PacingTick(*link);
      break;
  }
  CDialog::OnTimer(nIDEvent);
}

void CZorbelDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (Page(kPageMusic).GetSafeHwnd() == nullptr) return;
  if (nType != SIZE_RESTORED && nType != SIZE_MAXIMIZED) return;
  m_layout = ComputeMainLayout(cx, cy);
  ApplyLayout();
}

void CZorbelDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kBackColor);
}

BOOL CZorbelDlg::OnEraseBkgnd(CDC*) { return TRUE; }

HCURSOR CZorbelDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }

void CZorbelDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == kAboutCommand) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  CDialog::OnSysCommand(nID, lParam);
}

void CZorbelDlg::OnMinimizeButton() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void CZorbelDlg::OnMaximizeButton() {
  // The window's real state decides, so a maximise or restore from elsewhere is followed.
  SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void CZorbelDlg::OnCloseButton() { SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }

void CZorbelDlg::OnClose() {
  // Every close of the window (its close button, the desktop's, the system menu's) lets what is
  // queued for the box and the edits not yet sent go out first; a close while that runs (the
  // user's second, or the pacing's once nothing is left) ends at once. A value still being typed
  // counts as sent for.
  TakeTypedValue();
  if (!m_bFinishing && g_Connected && m_pCommand) {
    BeginFinishing("close");
    return;
  }
  if (m_bFinishing && g_Connected) {
    QueueUnsentEdits();
    TellNotConfirmedAtEnd("closed again: ending before the box confirmed it all. ", StopCause::kEnded);
  }
  if (m_strEndBy.IsEmpty()) m_strEndBy = "close";
  Shutdown();
  EndDialog(IDCANCEL);
}

LRESULT CZorbelDlg::OnEndRequest(WPARAM wParam, LPARAM lParam) {
  // SIGTERM and SIGHUP come together at a logout: the first one begins the end, the rest wait for
  // it. Ctrl+C pressed again is a person insisting: it ends as a second close does.
  TakeTypedValue();
  if (m_bFinishing) {
    if (lParam == zorbel::ui::kEndAtOnce) PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
  }
  CString who;
  who.Format("signal %d", static_cast<int>(wParam));
  if (!g_Connected) {
    m_strEndBy = who;
    // Posted: the modal windows the request closed leave their loops first.
    PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
  }
  BeginFinishing(who);
  return TRUE;
}

void CZorbelDlg::TakeTypedValue() {
  if (GetSafeHwnd() == nullptr) return;
  const HWND focus = ::GetFocus();
  if (focus == nullptr || !IsChild(CWnd::FromHandle(focus))) return;
  // The access code is nothing for the box, and a wrong one would only hold the ending with its
  // message.
  if (focus == m_editCode.GetSafeHwnd()) return;
  SetFocus();
}

void CZorbelDlg::SendEditsFirst() {
  TakeTypedValue();
  QueueUnsentEdits();
}

void CZorbelDlg::BeginFinishing(const CString& who) {
  // The pacing closes the window when its scan finds nothing left to send: the writes queued (a
  // write-all, a mode save, an unlink) and the edits not yet sent go out first, or the link gives
  // up on its own time-outs. Nothing read is needed any more.
  m_bFinishing = TRUE;
  QueueOnlyWhatIsLeftToWrite();
  const CString left = LeftToWrite();
  if (left.IsEmpty())
    ZorbelLog("%s: nothing is left to write to the box: ending\n", who.GetString());
  else
    ZorbelLog("%s: finishing what is left to write to the box (%s), then ending\n", who.GetString(),
              left.GetString());
  if (m_lblTitle.GetSafeHwnd()) {
    SetTexts();
    m_lblTitle.InvalidateParentRect();
  }
  WakePacing();
}

void CZorbelDlg::EndWhenWritten() {
  if (!m_bFinishing || m_bEndPosted || GetSafeHwnd() == nullptr) return;
  if (m_pCommand && m_pCommand->InDoubt()) return;
  m_bEndPosted = TRUE;
  PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CZorbelDlg::OnDestroy() {
  Shutdown();
  CDialog::OnDestroy();
}

void CZorbelDlg::Shutdown() {
  if (m_bShutDown) return;
  m_bShutDown = TRUE;
  // A finishing said that the program ends as it began; every other end is said here.
  if (!m_bFinishing)
    ZorbelLog("%s: %sending\n",
              m_strEndBy.IsEmpty() ? "the main window is destroyed" : m_strEndBy.GetString(),
              g_Connected ? "" : "no box is linked: ");
  zorbel::ui::SetDisplayLostHook(nullptr, nullptr);
  WakePacing();
  if (GetSafeHwnd()) {
    for (const LinkPort& port : LinkPorts()) KillTimer(port.pacingTimer);
    for (UINT_PTR timer : {kTimerStartSearch, kTimerCreatePages}) KillTimer(timer);
  }
  if (m_hDeviceNotify) {
    UnregisterDeviceNotification(m_hDeviceNotify);
    m_hDeviceNotify = nullptr;
  }
  // The recorder's worker draws on the graph: it stops before any window goes.
  m_recorder.Close();
  ResetRecorderState();
  CloseLinkDevices();
  if (m_pCommand) m_pCommand->ResetLink();
  // The page pointers must not outlive the pages.
  if (g_pDrawCurve == &m_graph) g_pDrawCurve = nullptr;
  if (GetPageHost() == this) SetPageHost(nullptr);
  ClearPagePointers();
}

// Closes the three links' devices, touching no window.
void CZorbelDlg::CloseLinkDevices() {
  if (m_pUSBHid) {
    m_pUSBHid->PauseRead();
    m_pUSBHid->CloseDevice();
  }
  if (m_pCommand) m_pCommand->CloseSerialPort();
  if (m_pClientSocket) m_pClientSocket->Close();
  g_Connected = 0;
}

void CZorbelDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bButtonDown = TRUE;
  if (m_rcTitle.PtInRect(point)) {
    // A click until the pointer goes past the drag threshold: a click to raise the window moves
    // nothing.
    SetCapture();
    m_ptGrab = point;
    m_ptPressed = MessagePoint();
    m_titleDrag = TitleDrag::Pressed;
  }
  CDialog::OnLButtonDown(nFlags, point);
}

void CZorbelDlg::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_titleDrag != TitleDrag::None && m_bButtonDown) {
    FollowTitleDrag();
  } else if (g_bCurveMouseLeave && g_pDrawCurve && g_pDrawCurve->m_pCurFilter) {
    // The mouse left the graph with a handle hot: let it go, as the pages do.
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
      g_pDrawCurve->m_pCurFilter->ClearMouseState();
      g_pDrawCurve->m_bOverFilter = FALSE;
    }
  }
  CDialog::OnMouseMove(nFlags, point);
}

// The screen place of the input being handled: a move that was queued while the window moved
// carries a point relative to where the window was, and a brisk one may lie outside the strip.
CPoint CZorbelDlg::MessagePoint() {
  const LPARAM at = static_cast<LPARAM>(GetMessagePos());
  return CPoint(GET_X_LPARAM(at), GET_Y_LPARAM(at));
}

// Past the drag threshold, where the desktop's window manager moves windows for programs, the
// title strip hands it the move from the press, so its rules for moves (screen edges, snapping,
// monitors) hold; the release then comes at once and the window follows what the manager does
// (or, should the button come up before the manager has the move, goes where it came up).
// Elsewhere the window follows the pointer.
void CZorbelDlg::FollowTitleDrag() {
  const CPoint at = MessagePoint();
  if (m_titleDrag == TitleDrag::Pressed) {
    if (std::abs(at.x - m_ptPressed.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(at.y - m_ptPressed.y) <= GetSystemMetrics(SM_CYDRAG))
      return;
    if (zorbel::ui::MoveByDesktop(m_hWnd, m_ptPressed)) {
      m_titleDrag = TitleDrag::None;
      return;
    }
    m_titleDrag = TitleDrag::Moving;
  }
  MoveWithPointer(at);
}

void CZorbelDlg::MoveWithPointer(CPoint screen) {
  SetWindowPos(nullptr, screen.x - m_ptGrab.x, screen.y - m_ptGrab.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CZorbelDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  // The drag ends where the button came up, whatever the pointer did since: a last move made
  // while the window already followed the pointer can reach the window at the point it had in it
  // before, and count as no move.
  if (m_titleDrag == TitleDrag::Moving && m_bButtonDown) MoveWithPointer(MessagePoint());
  m_titleDrag = TitleDrag::None;
  m_bButtonDown = FALSE;
  ReleaseCapture();
  CDialog::OnLButtonUp(nFlags, point);
}

void CZorbelDlg::ShowLinkStatus(BOOL online) {
  CStaticTrans& label = m_pageBar.m_stcStatus;
  if (label.GetSafeHwnd() == nullptr) return;
  label.SetTextColor(online ? kOnlineColor : kOfflineColor);
  label.SetWindowText(online ? g_UIText[0][20] : g_UIText[0][15]);
  label.InvalidateParentRect();
}

void CZorbelDlg::EnableUnlessLocked() {
  if (CUnlockDlg::Current() == nullptr) EnableWindow(TRUE);
}

void CZorbelDlg::ShowConnectPopup(int autoHideMs) {
  if (m_pConnectInfoDlg == nullptr) return;
  m_pConnectInfoDlg->CenterWindow(this);
  m_pConnectInfoDlg->SetAutoHide(autoHideMs);
  m_pConnectInfoDlg->Show();
}

void CZorbelDlg::SelectMusicPage() { m_pageBar.OnMusicPage(); }

void CZorbelDlg::LoadDocumentFromImage() {
  if (m_pAudioData == nullptr) return;
  m_pAudioData->LoadFromImage(g_ParamImage);
  ShowOutputGroupChannels();
}

LRESULT CZorbelDlg::SendToMain(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(message, wParam, lParam);
}

CPageToolStrip* CZorbelDlg::GetToolStrip() { return &m_toolStrip; }

void CZorbelDlg::ShowUnlockDialog() {
  // The window takes no input until the right code is in; one dialog at a time.
  EnableWindow(FALSE);
  CUnlockDlg::ShowFor(this);
}
