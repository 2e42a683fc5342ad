/*
 * Hosts the echo and reverb child pages in one rectangle and switches between them. A button press
 * or the view state picks child 0, 1 or 2, which shows the matching page and hides the other. The
 * effect page's shown channel and child are then set in the view state, and the shown page
 * re-reads the model. Children exist only after OnInitDialog, so the entry points check their
 * pointers first.
 */
#include "pages/input/effectdlg.h"

#include "model/datadefine.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagehost.h"

using namespace zorbel::pages;

namespace {
constexpr int kChildX = 78, kChildWidth = 945, kChildHeight = 220;
// Button index equals child number: 0 echo A, 1 echo B, 2 reverb.
constexpr UINT kButtonIds[3] = {zorbel::resources::IDC_EFFECT_ECHO_A, zorbel::resources::IDC_EFFECT_ECHO_B,
                                zorbel::resources::IDC_EFFECT_REVERB};
}  // namespace

BEGIN_MESSAGE_MAP(CEffectDlg, CPageDlg)
ON_BN_CLICKED(zorbel::resources::IDC_EFFECT_ECHO_A, OnEchoA)
ON_BN_CLICKED(zorbel::resources::IDC_EFFECT_ECHO_B, OnEchoB)
ON_BN_CLICKED(zorbel::resources::IDC_EFFECT_REVERB, OnReverb)
END_MESSAGE_MAP()

CEffectDlg::CEffectDlg(CWnd* pParent) : CPageDlg(IDD, pParent) {
  zorbel::resources::RegisterInputPages();
  m_bPaintPanel = FALSE;
}

CEffectDlg::~CEffectDlg() {
  delete m_pEchoDlg;
  delete m_pReverbDlg;
}

void CEffectDlg::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  for (int i = 0; i < 3; ++i) DDX_Control(pDX, static_cast<int>(kButtonIds[i]), m_Button[i]);
}

BOOL CEffectDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  CreateChildPages();
  SetLanguageTexts();
  return TRUE;
}

void CEffectDlg::CreateChildPages() {
  // A second call keeps the pages already made.
  if (m_pEchoDlg != nullptr) return;
  for (int i = 0; i < 3; ++i) {
    m_Button[i].SetBitmaps(194, 194, 194, 193, 193, 193);
    m_Button[i].SetTextColor(kButtonText);
    // Echo A starts checked, matching the echo page shown and the reverb page hidden below.
    m_Button[i].SetCheck(i == 0);
  }
  m_pEchoDlg = new CEchoDlg;
  m_pEchoDlg->Create(CEchoDlg::IDD, this);
  m_pEchoDlg->MoveWindow(kChildX, 0, kChildWidth, kChildHeight);
  m_pEchoDlg->ShowWindow(SW_SHOW);
  m_pReverbDlg = new CReverbDlg;
  m_pReverbDlg->Create(CReverbDlg::IDD, this);
  m_pReverbDlg->MoveWindow(kChildX, 0, kChildWidth, kChildHeight);
  m_pReverbDlg->ShowWindow(SW_HIDE);
}

void CEffectDlg::SetLanguageTexts() {
  // Captions come from text group 0, items 5 to 7.
  for (int i = 0; i < 3; ++i) m_Button[i].SetWindowText(g_UIText[0][5 + i]);
}

void CEffectDlg::ShowChild(int page) {
  if (page < 0 || page > 2 || !m_pEchoDlg) return;
  const BOOL reverb = page == kReverbChild;
  // Echo A and echo B share the echo page, so it stays visible for both 0 and 1.
  m_pEchoDlg->ShowWindow(reverb ? SW_HIDE : SW_SHOW);
  m_pReverbDlg->ShowWindow(reverb ? SW_SHOW : SW_HIDE);
  for (int i = 0; i < 3; ++i) m_Button[i].SetCheck(i == page);
  ShowPageChannel(kPageEffect, page);
  ShowPageChild(kPageEffect, page);
  // The child's refresh binds the graph to the route kind and its unit.
  if (reverb)
    m_pReverbDlg->RefreshFromData();
  else
    m_pEchoDlg->RefreshFromData(page);
}

CInputPage* CEffectDlg::ChildPage(int child) const {
  if (child == kReverbChild) return m_pReverbDlg;
  // Both pointers are null before creation, so this yields null then; a negative or larger index
  // yields null too.
  return child >= 0 && child < kReverbChild ? m_pEchoDlg : nullptr;
}

void CEffectDlg::PickChild(int page) {
  ShowChild(page);
  // The strip's EQ reset and bypass act on the unit now shown.
  if (CPageToolStrip* strip = ToolStrip()) strip->ShowPageButtons();
}

void CEffectDlg::OnEchoA() { PickChild(0); }
void CEffectDlg::OnEchoB() { PickChild(1); }
void CEffectDlg::OnReverb() { PickChild(2); }

void CEffectDlg::ShowCurrentPage() { ShowChild(g_CurEffectPage); }

void CEffectDlg::AfterCreate() {
  if (m_pEchoDlg) m_pEchoDlg->RefreshFromData(0);
}

void CEffectDlg::AfterEQBypass() {
  int unit = 0;
  // The shown route's kind decides which child re-reads; for echo the same call also supplies the
  // unit to select.
  const bool reverb = ShownRoute(kPageEffect, &unit)->kind == kRouteReverb;
  if (reverb && m_pReverbDlg) m_pReverbDlg->RefreshEQ(0);
  if (!reverb && m_pEchoDlg) m_pEchoDlg->SelectChannel(unit);
}

BOOL CEffectDlg::TakeCurveNotice(int child, CurveNotice notice, int band) {
  if (CInputPage* page = ChildPage(child)) PassCurveNotice(*page, notice, band);
  // TRUE even when `child` names no page.
  return TRUE;
}
