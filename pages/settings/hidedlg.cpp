/*
 * Runs the hidden pages container. It binds four XP buttons and creates the four child dialogs
 * once, in InitControls. On a click or a ShowCurrentPage call it shows one child, records that
 * child in the view state and refreshes it, so that an EQ child points the graph, then updates the
 * tool strip. Button, Child and EQPage share one index order: music, mic A, mic B, system.
 */
#include "pages/settings/hidedlg.h"

#include "controls/drawcurve.h"
#include "model/accessstate.h"
#include "model/audiodata.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagegraph.h"
#include "pages/pagehost.h"
#include "platform/gfx/dc.h"

using namespace zorbel::pages;

namespace {
constexpr COLORREF kChosenText = RGB(16, 94, 135);
constexpr COLORREF kOtherText = RGB(89, 212, 228);
// Index of the system settings child, the one child without an EQ page.
constexpr int kSystemChild = 3;
// Children's place in the container's client area, in pixels.
constexpr int kChildX = 78, kChildWidth = 945, kChildHeight = 220;
}  // namespace

BEGIN_MESSAGE_MAP(CHideDlg, CPageDlg)
ON_WM_PAINT()
ON_BN_CLICKED(IDC_HIDE_MUSIC, OnMusicPage)
ON_BN_CLICKED(IDC_HIDE_MIC_A, OnMicAPage)
ON_BN_CLICKED(IDC_HIDE_MIC_B, OnMicBPage)
ON_BN_CLICKED(IDC_HIDE_SYSTEM, OnHideSystemPage)
END_MESSAGE_MAP()

CHideDlg::CHideDlg(CWnd* pParent) : CPageDlg(IDD, pParent) { zorbel::resources::RegisterHideDialog(); }

CHideDlg::~CHideDlg() = default;

void CHideDlg::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HIDE_MUSIC, m_btnMusic);
  DDX_Control(pDX, IDC_HIDE_MIC_A, m_btnMicA);
  DDX_Control(pDX, IDC_HIDE_MIC_B, m_btnMicB);
  DDX_Control(pDX, IDC_HIDE_SYSTEM, m_btnHideSystem);
}

BOOL CHideDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  InitControls();
  return TRUE;
}

// Expects child in 0..kChildren-1; callers keep to that range.
CXPButton* CHideDlg::Button(int child) {
  CXPButton* buttons[kChildren] = {&m_btnMusic, &m_btnMicA, &m_btnMicB, &m_btnHideSystem};
  return buttons[child];
}

CDialog* CHideDlg::Child(int child) {
  CDialog* pages[kChildren] = {&m_HideMusicDlg, &m_HideMicADlg, &m_HideMicBDlg, &m_HideSystemSettingDlg};
  return pages[child];
}

// Always reports the notice as taken, even for child 3, which has no EQ page and so drops it.
BOOL CHideDlg::TakeCurveNotice(int child, CurveNotice notice, int band) {
  if (CHideEQDlg* page = EQPage(child)) PassCurveNotice(*page, notice, band);
  return TRUE;
}

CHideEQDlg* CHideDlg::EQPage(int child) {
  CHideEQDlg* pages[kChildren] = {&m_HideMusicDlg, &m_HideMicADlg, &m_HideMicBDlg, nullptr};
  return pages[child];
}

void CHideDlg::RefreshCurrentEQ() {
  // An unset or stale index, such as -1, refreshes nothing.
  if (g_CurHidePage < 0 || g_CurHidePage >= kChildren) return;
  if (CHideEQDlg* page = EQPage(g_CurHidePage)) page->RefreshFromData();
}

void CHideDlg::InitControls() {
  for (int i = 0; i < kChildren; ++i) {
    CXPButton* b = Button(i);
    b->SetBitmaps(194, 194, 194, 291, 291, 291);  // the chosen one light: its caption is dark blue
    b->SetTextColor(i == 0 ? kChosenText : kOtherText);
    b->SetCheck(i == 0);
  }
  // The children are created only once. A second InitControls resets the buttons but leaves the
  // existing child windows as they are.
  if (m_HideMusicDlg.GetSafeHwnd() == nullptr) {
    const UINT templates[kChildren] = {CHideMusicDlg::IDD, CHideMicADlg::IDD, CHideMicBDlg::IDD,
                                       CHideSystemSettingDlg::IDD};
    for (int i = 0; i < kChildren; ++i) {
      CDialog* page = Child(i);
      page->Create(templates[i], this);
      // Every child gets the same rectangle, so switching between them needs only ShowWindow.
      page->SetWindowPos(&CWnd::wndTop, kChildX, 0, kChildWidth, kChildHeight, 0);
      page->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
    }
  }
  SetLanguageTexts();
}

void CHideDlg::SetLanguageTexts() {
  m_btnMusic.SetWindowText(g_UIText[0][0]);
  m_btnMicA.SetWindowText(g_UIText[0][2]);
  m_btnMicB.SetWindowText(g_UIText[0][3]);
  m_btnHideSystem.SetWindowText(g_UIText[0][21]);
}

void CHideDlg::ShowChild(int child, BOOL colours) {
  for (int i = 0; i < kChildren; ++i) {
    // One child is shown and one button checked. An out-of-range child hides and unchecks them
    // all.
    Child(i)->ShowWindow(i == child ? SW_SHOW : SW_HIDE);
    if (colours) Button(i)->SetTextColor(i == child ? kChosenText : kOtherText);
    Button(i)->SetCheck(i == child);
  }
}

void CHideDlg::PointAndRefresh(int child) {
  // Set first, because the refresh below points the graph at whatever the view state names as
  // shown.
  ShowPageChild(kPageHidden, child);
  if (CHideEQDlg* page = EQPage(child)) {
    // The page points the graph at its EQ as it refreshes.
    page->RefreshFromData();
    return;
  }
  // With no EQ to show, the graph is redrawn with filter 0 highlighted, and no tracked band is
  // dropped.
  if (g_pDrawCurve) g_pDrawCurve->DrawCurve(0);
  m_HideSystemSettingDlg.RefreshFromData();
}

void CHideDlg::ShowToolStripButtons(int child) {
  int channel = 0;
  // A null route makes the strip hide both buttons; channel stays 0 unless PageRoute fills it.
  const ViewRoute* route = PageRoute(kPageHidden, child, &channel);
  if (CPageToolStrip* strip = ToolStrip()) strip->ShowEQButtonsFor(route, channel);
}

void CHideDlg::SelectChild(int child) {
  // The child must be visible before PointAndRefresh, since an EQ page points the graph only while
  // on screen. The channel is set before the graph draws on it.
  ShowChild(child, TRUE);
  ShowPageChannel(kPageHidden, child);
  PointAndRefresh(child);
  ShowToolStripButtons(child);
}

void CHideDlg::OnMusicPage() { SelectChild(0); }
void CHideDlg::OnMicAPage() { SelectChild(1); }
void CHideDlg::OnMicBPage() { SelectChild(2); }
void CHideDlg::OnHideSystemPage() { SelectChild(kSystemChild); }

void CHideDlg::ShowCurrentPage() {
  if (g_HiddenAccessLevel == 2) {
    for (int i = 0; i < kChildren; ++i) Button(i)->ShowWindow(SW_SHOW);
    // The buttons are already shown, so an unknown g_CurHidePage leaves them visible and the
    // children as they were.
    if (g_CurHidePage < 0 || g_CurHidePage >= kChildren) return;
    ShowChild(g_CurHidePage, FALSE);
    PointAndRefresh(g_CurHidePage);
  } else if (g_HiddenAccessLevel == 3) {
    // Only the music EQ is offered here, so the tool strip's reset and bypass must act on it too.
    ShowPageChannel(kPageHidden, 0);
    ShowChild(0, FALSE);
    for (int i = 1; i < kChildren; ++i) Button(i)->ShowWindow(SW_HIDE);
    m_btnMusic.ShowWindow(SW_SHOW);
    PointAndRefresh(0);
  } else {
    // Not offered below level 2: never left on screen with what an earlier level showed.
    ShowWindow(SW_HIDE);
  }
}

void CHideDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kPageBackground);
}
