/*
 * Implements the shared hidden EQ page. OnInitDialog resolves the page's EQ module from its
 * child's route and channel. The band-column block then reads filters through GetBandFilter and
 * handles the page's buttons, sliders and curve drags. With no document or no matching module, the
 * handlers leave the model alone, and only RefreshFromData's graph pointing still runs.
 */
#include "pages/settings/hideeqdlg.h"

#include "model/audiodata.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagedocument.h"
#include "pages/pagegraph.h"
#include "resources/hideeqdlg.h"

using namespace zorbel::pages;

namespace {
// Every other style field keeps its default; only the band count is set.
EQBandColumnsStyle HideEQStyle() {
  EQBandColumnsStyle style;
  style.bands = CHideEQDlg::kBands;
  return style;
}
}  // namespace

BEGIN_MESSAGE_MAP(CHideEQDlg, CPageDlg)
ON_MESSAGE(WM_SLIDER_MOVING, OnSliderMessage)
ON_MESSAGE(WM_SLIDER_MOVED, OnSliderMessage)
END_MESSAGE_MAP()

CHideEQDlg::CHideEQDlg(UINT nIDTemplate, UINT base, int child, CWnd* pParent)
    : CPageDlg(nIDTemplate, pParent),
      m_nChild(child),
      m_Bands(zorbel::resources::HideEQBandIds(base), HideEQStyle(), this) {
  zorbel::resources::RegisterHideEQDialog(nIDTemplate, base);
  // The container places the page over the right end of its buttons; the strips at the page's
  // edges stay the container's, so the buttons show up to the inner panel.
  m_bPaintBackground = FALSE;
}

CHideEQDlg::~CHideEQDlg() = default;

CFilter* CHideEQDlg::GetBandFilter(int band) { return m_pData ? m_pData->GetFilter(band) : nullptr; }

void CHideEQDlg::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  m_Bands.DoDataExchange(pDX);
}

BOOL CHideEQDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  int channel = 0;
  const ViewRoute* route = Route(&channel);
  // dynamic_cast leaves m_pData null when the route's module is not an EQ module, and the page
  // then stays empty.
  if (m_pAudioData && route) m_pData = dynamic_cast<CAudioEQModule*>(route->Module(*m_pAudioData, channel));
  m_Bands.Setup();
  SetLanguageTexts();
  return TRUE;
}

const ViewRoute* CHideEQDlg::Route(int* channel) const { return PageRoute(kPageHidden, m_nChild, channel); }

void CHideEQDlg::SetLanguageTexts() { m_Bands.SetLanguageTexts(); }

void CHideEQDlg::RefreshFromData() {
  if (GetSafeHwnd() && IsWindowVisible()) PointGraph(m_Bands.m_nSelBand);
  if (!m_pData) return;
  for (int c = 0; c < kBands; ++c) m_Bands.FillColumn(c, c);
}

BOOL CHideEQDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // HIWORD 0 is a button click or a menu command. Any id the band block does not claim goes on to
  // the base class.
  if (HIWORD(wParam) == 0 && m_pData && m_Bands.OnCommand(LOWORD(wParam))) return TRUE;
  return CPageDlg::OnCommand(wParam, lParam);
}

LRESULT CHideEQDlg::OnSliderMessage(WPARAM wParam, LPARAM) {
  // Both slider messages land here, with the slider's id in wParam.
  return UpdateFromSlider(static_cast<UINT>(wParam));
}

LRESULT CHideEQDlg::UpdateFromSlider(UINT id) {
  if (m_pData) m_Bands.OnSlider(id);
  return 1;
}

void CHideEQDlg::UpdateFilterFromCurve(int band) {
  if (m_pData) m_Bands.FollowCurve(band, FALSE);
}

void CHideEQDlg::UpdateFilterQFromCurve(int band) {
  if (m_pData) m_Bands.FollowCurve(band, TRUE);
}
