/*
 * Runs the page bar: one button per module page, an Aux button, the connect and language buttons,
 * and a link status label. SelectPage is the path for every page change. It checks the chosen bar
 * button and shows that page's window alone. It shows or hides the Aux button and g_pHideButton by
 * the hidden-access level and flags. It then points the view at the page, has the page read the
 * model and updates the tool strip. The connect button, a hold timer and clicks on the status
 * label send requests to the main window.
 */
#include "app/switchchdlg.h"

#include "app/barstyle.h"
#include "app/otherdlg.h"
#include "link/command.h"
#include "link/linkapp.h"
#include "link/linkstate.h"
#include "link/usbhid.h"
#include "model/accessstate.h"
#include "model/appmessages.h"
#include "model/datadefine.h"
#include "model/viewstate.h"
#include "pages/pagedlg.h"
#include "pages/pagehost.h"
#include "pages/pagepointers.h"
#include "platform/gfx/dc.h"

namespace {

// Faces of the bar's buttons: unchecked, checked.
constexpr UINT kPageFace = 167, kPageFaceChecked = 166;
constexpr UINT kConnectFace = 205, kConnectFaceChecked = 206;
constexpr UINT kLanguageFace = 208;
constexpr UINT kAuxFace = 266, kAuxFaceChecked = 265;
constexpr COLORREF kConnectTextColor = 0x000000;
constexpr COLORREF kLanguageTextColor = 0xC8C8C8;

// Indexes into g_UIText[0] for the label and for the buttons that stand for no page.
constexpr int kStatusTextItem = 15, kAuxTextItem = 16, kConnectTextItem = 17, kLanguageTextItem = 18;

}  // namespace

namespace {

// Does nothing for a null pointer or one with no window yet, so it can run before every page has
// been made.
void ShowPageWindow(CWnd* page, BOOL show) {
  if (page && page->GetSafeHwnd()) page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Shows the window of page `nPage` (none for -1) and hides every other page of the page table,
// whether or not it has a button: a page opened by an access code stays under no other.
void ShowOnlyPage(int nPage) {
  for (const MainWindowPage& row : g_MainWindowPages) ShowPageWindow(PageWindow(row.page), row.page == nPage);
}

// Shows the page with its page-bar route and has it read the model; the route comes first, so the
// page points the graph at it.
void RefreshModulePage(int nPage) {
  SetViewPage(nPage);
  if (CPageDlg* page = PageWindow(nPage)) page->ShowFromData();
}

bool BothAccessFlags() { return g_HiddenAccess1 && g_HiddenAccess2; }

// Nothing happens when the tool strip is not a COtherDlg, and that includes a null pointer.
void UpdateToolStrip() {
  if (auto* strip = dynamic_cast<COtherDlg*>(g_pOtherDlg)) strip->UpdateButtons();
}

}  // namespace

// The ID of any page button in the range goes to OnPageButton with the ID that was clicked.
BEGIN_MESSAGE_MAP(CSwitchChDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PAGE_FIRST, IDC_PAGE_FIRST + kPageButtons - 1, CSwitchChDlg::OnPageButton)
ON_BN_CLICKED(IDC_AUX_PAGE, CSwitchChDlg::OnAuxPage)
ON_BN_CLICKED(IDC_CONNECT, CSwitchChDlg::OnConnect)
ON_STN_CLICKED(IDC_LINK_STATUS, CSwitchChDlg::OnStatusLabelClick)
ON_WM_TIMER()
ON_WM_PAINT()
ON_MESSAGE(WM_SELECT_MIC_PAGE, CSwitchChDlg::OnSelectMicPage)
ON_MESSAGE(WM_SHOW_AUX_BUTTON, CSwitchChDlg::OnShowAuxButton)
ON_MESSAGE(WM_SHOW_HIDDEN_PAGES, CSwitchChDlg::OnShowHiddenPages)
END_MESSAGE_MAP()

CSwitchChDlg::CSwitchChDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterSwitchChDialog();
}

void CSwitchChDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int k = 0; k < kPageButtons; ++k) DDX_Control(pDX, IDC_PAGE_FIRST + k, m_btnPage[k]);
  DDX_Control(pDX, IDC_LINK_STATUS, m_stcStatus);
  DDX_Control(pDX, IDC_CONNECT, m_btnConnect);
  DDX_Control(pDX, IDC_LANGUAGE, m_btnLanguage);
  DDX_Control(pDX, IDC_AUX_PAGE, m_btnAux);
}

BOOL CSwitchChDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int k = 0; k < kPageButtons; ++k) {
    SetFaces(m_btnPage[k], kPageFace, kPageFaceChecked);
    // The first bar button starts checked, before any page has been chosen.
    SetButtonState(&m_btnPage[k], k == 0 ? kSelectedColor : kTextColor, k == 0);
  }
  m_stcStatus.SetTextColor(kOfflineColor);
  m_stcStatus.SetBkColor(kBackColor);
  SetFaces(m_btnConnect, kConnectFace, kConnectFaceChecked);
  SetButtonState(&m_btnConnect, kConnectTextColor, FALSE);
  SetFaces(m_btnLanguage, kLanguageFace, kLanguageFace);
  SetButtonState(&m_btnLanguage, kLanguageTextColor, FALSE);
  SetFaces(m_btnAux, kAuxFace, kAuxFaceChecked);
  SetButtonState(&m_btnAux, kTextColor, FALSE, FALSE);
  m_nClickCount = 0;
  m_nTickCount = 0;
  SetTexts();
  return TRUE;
}

void CSwitchChDlg::SetTexts() {
  // Each button gets the bar text of the page that PageOfBarButton gives for it.
  for (int k = 0; k < kPageButtons; ++k)
    m_btnPage[k].SetWindowText(g_UIText[0][g_MainWindowPages[PageOfBarButton(k)].barText]);
  m_stcStatus.SetWindowText(g_UIText[0][kStatusTextItem]);
  m_btnConnect.SetWindowText(g_UIText[0][kConnectTextItem]);
  m_btnLanguage.SetWindowText(g_UIText[0][kLanguageTextItem]);
  m_btnAux.SetWindowText(g_UIText[0][kAuxTextItem]);
}

void CSwitchChDlg::PressPage(int nPage) { SelectPage(nPage); }

void CSwitchChDlg::OnPageButton(UINT id) {
  // The offset from IDC_PAGE_FIRST is the button index; for example, the third button gives 2.
  PressPage(PageOfBarButton(static_cast<int>(id - IDC_PAGE_FIRST)));
}
void CSwitchChDlg::OnMusicPage() { PressPage(kPageMusic); }

void CSwitchChDlg::OnAuxPage() {
  g_HiddenAccessLevel = 1;  // so the Aux page always shows the hidden general page
  SelectPage(kAuxPage);
}

void CSwitchChDlg::SelectPage(int nPage) {
  // A page with a bar button goes first, then the two hidden entries; any other page changes no
  // window but still updates the tool strip.
  if (BarButtonOfPage(nPage) >= 0)
    SelectModulePage(nPage);
  else if (nPage == kAuxPage || nPage == kHiddenPages)
    SelectHiddenPage(nPage);
  UpdateToolStrip();
}

void CSwitchChDlg::SelectModulePage(int nPage) {
  for (int k = 0; k < kPageButtons; ++k) {
    const bool shown = PageOfBarButton(k) == nPage;
    SetButtonState(&m_btnPage[k], shown ? kSelectedColor : kTextColor, shown);
  }
  ShowOnlyPage(nPage);
  // Both flags show both buttons, level 2 or 3 shows only the hide button, and level 1 shows only
  // Aux; any other level leaves both buttons as they were.
  if (BothAccessFlags()) {
    SetButtonState(g_pHideButton, kTextColor, FALSE, TRUE);
    SetButtonState(&m_btnAux, kTextColor, FALSE, TRUE);
  } else if (g_HiddenAccessLevel == 2 || g_HiddenAccessLevel == 3) {
    SetButtonState(g_pHideButton, kTextColor, FALSE, TRUE);
    SetButtonState(&m_btnAux, kTextColor, FALSE, FALSE);
  } else if (g_HiddenAccessLevel == 1) {
    SetButtonState(g_pHideButton, kTextColor, FALSE, FALSE);
    SetButtonState(&m_btnAux, kTextColor, FALSE, TRUE);
  }
  RefreshModulePage(nPage);
}

void CSwitchChDlg::SelectHiddenPage(int nPage) {
  for (int k = 0; k < kPageButtons; ++k) SetButtonState(&m_btnPage[k], kTextColor, FALSE);
  const bool both = BothAccessFlags();
  // Level 1 with the Aux entry shows the Aux page under a checked Aux button; g_pHideButton shows
  // only when both flags are set.
  if (g_HiddenAccessLevel == 1 && nPage == kAuxPage) {
    SetButtonState(&m_btnAux, kSelectedColor, TRUE, TRUE);
    SetButtonState(g_pHideButton, kTextColor, FALSE, both);
    ShowOnlyPage(kPageAux);
    RefreshModulePage(kPageAux);
    return;
  }
  if (g_HiddenAccessLevel == 1) {  // the hidden pages
    // Level 1 on the hidden pages: with both flags the hide button is checked and Aux is not;
    // otherwise Aux is checked and the hide button is hidden.
    SetButtonState(g_pHideButton, both ? kSelectedColor : kTextColor, both, both);
    SetButtonState(&m_btnAux, both ? kTextColor : kSelectedColor, !both, TRUE);
  } else if (g_HiddenAccessLevel == 2 || g_HiddenAccessLevel == 3) {
    SetButtonState(g_pHideButton, kSelectedColor, TRUE, TRUE);
    SetButtonState(&m_btnAux, kTextColor, FALSE, both);
  } else {
    // At any other level both buttons and every page are hidden, and no page reads the model.
    ShowPageWindow(&m_btnAux, FALSE);
    ShowPageWindow(g_pHideButton, FALSE);
    ShowOnlyPage(-1);
    return;
  }
  ShowOnlyPage(kPageHidden);
  RefreshModulePage(kPageHidden);  // the container sets the route of the hidden page it shows
}

LRESULT CSwitchChDlg::OnSelectMicPage(WPARAM wParam, LPARAM) {
  // wParam 1 selects mic B; any other value selects mic A.
  SelectPage(wParam == 1 ? kPageMicB : kPageMicA);
  return 0;
}

LRESULT CSwitchChDlg::OnShowAuxButton(WPARAM, LPARAM) {
  g_HiddenAccessLevel = 1;
  // The second flag also brings back the hide button and shows Aux checked.
  if (g_HiddenAccess2) {
    ShowPageWindow(g_pHideButton, TRUE);
    SetButtonState(&m_btnAux, kSelectedColor, TRUE, TRUE);
  } else {
    ShowPageWindow(g_pHideButton, FALSE);
    SetButtonState(&m_btnAux, kTextColor, FALSE, TRUE);
  }
  return 0;
}

void CSwitchChDlg::FollowAccessLevel() {
  // Acts only while the hidden pages are current: a level of 2 or more shows them again, and a
  // lower level falls back to the music page.
  if (g_CurPage != kHiddenPages) return;
  if (g_HiddenAccessLevel >= 2)
    SelectPage(kHiddenPages);
  else
    OnMusicPage();
}

LRESULT CSwitchChDlg::OnShowHiddenPages(WPARAM, LPARAM) {
  // Recorded also where the access level shows nothing yet, so a higher level shows the pages.
  g_CurPage = kHiddenPages;
  SelectPage(kHiddenPages);
  return 0;
}

void CSwitchChDlg::OnConnect() {
  // While connected, the button asks for a disconnect and stays disabled until OnTimer enables it
  // again.
  if (g_Connected) {
    zorbel::pages::SendToMain(WM_REQUEST_DISCONNECT, 0, 0);
    SetTimer(kConnectTimer, kConnectTimerMs, nullptr);
    m_nTickCount = 0;
    m_btnConnect.EnableWindow(FALSE);
    return;
  }
  CLinkApp* app = GetLinkApp();
  CUSBHid* hid = app ? app->m_pUSBHid : nullptr;
  BOOL usbOpen = FALSE;
  // With a HID read thread present, the device's open state is taken as it stands and reading
  // resumes; otherwise one attempt is made to open USB.
  if (hid && hid->ReadThread()) {
    usbOpen = hid->IsOpen();
    if (usbOpen) hid->ResumeRead();
  } else {
    usbOpen = app && app->m_pCommand && app->m_pCommand->OpenUsb();
  }
  g_LinkStage.StartAt(usbOpen);  // without the device the search skips USB
  zorbel::pages::SendToMain(WM_START_CONNECT, 0, 0);
}

void CSwitchChDlg::OnTimer(UINT_PTR nIDEvent) {
  // The button comes back on the tick after kConnectHoldTicks: with a hold of 3, the fourth tick
  // enables it and stops the timer.
  if (nIDEvent == kConnectTimer && ++m_nTickCount > kConnectHoldTicks) {
    m_nTickCount = 0;
    m_btnConnect.EnableWindow(TRUE);
    KillTimer(kConnectTimer);
  }
  CDialog::OnTimer(nIDEvent);
}

void CSwitchChDlg::OnStatusLabelClick() {
  // Every second click opens code entry; the count has no time limit, so any two clicks do it.
  if (++m_nClickCount < 2) return;
  m_nClickCount = 0;
  zorbel::pages::SendToMain(WM_SHOW_CODE_ENTRY, 0, 0);
}

void CSwitchChDlg::OnPaint() { PaintBackground(*this, kBackColor); }
