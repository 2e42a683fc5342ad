/*
 * Shared machinery for input and effect pages: the layout supplies control ids, skins and
 * parameter rows, and the band columns get this page as host. Commands, slider notices and
 * slope-list changes are routed in a fixed order: band columns first, then crossover, rows or
 * polarity, then the page's hooks. The edit paths check Module() first, so with no document
 * nothing is written. The Show methods go the other way, copying filter and parameter values into
 * the controls.
 */
#include "pages/input/inputpage.h"

#include "model/audiodata.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagegraph.h"
#include "pages/slopelist.h"

using namespace zorbel::pages;

void SetTableText(CWnd& wnd, int group, int item) {
  // An out-of-range group or item leaves the window's text unchanged, which is how a row with
  // textGroup -1 keeps its template text.
  if (group >= 0 && group < kUITextGroups && item >= 0 && item < kUITextItems)
    wnd.SetWindowText(g_UIText[group][item]);
}

// ---- Slider rows

void CSliderRow::Bind(CDataExchange* pDX, const SliderRowIds& ids) {
  DDX_Control(pDX, static_cast<int>(ids.caption), caption);
  DDX_Control(pDX, static_cast<int>(ids.Label()), label);
  DDX_Control(pDX, static_cast<int>(ids.Slider()), slider);
}

void CSliderRow::Setup(const SliderSkin& skin, int maximum, int position) {
  caption.SetTextColor(kCaptionText);
  label.SetTextColor(kValueText);
  SetupPageSlider(slider, skin, maximum, position);
}

void CSliderRow::ShowLabel(ValueFormat format, int value) {
  // The colour is set again on every show, so any other colour a page gave the label is reset.
  label.SetTextColor(kValueText);
  label.SetWindowText(FormatValue(format, value));
}

void CSliderRow::Show(ValueFormat format, int value) {
  slider.SetPos(value);
  ShowLabel(format, value);
}

// ---- Page

BEGIN_MESSAGE_MAP(CInputPage, CPageDlg)
ON_MESSAGE(WM_SLIDER_MOVING, OnSliderMessage)
ON_MESSAGE(WM_SLIDER_MOVED, OnSliderMessage)
ON_MESSAGE(WM_DROPLIST_SELCHANGE, OnDropListSelChange)
END_MESSAGE_MAP()

CInputPage::CInputPage(UINT nIDTemplate, const InputPageLayout& layout, CWnd* pParent)
    : CPageDlg(nIDTemplate, pParent),
      m_layout(layout),
      m_Bands(layout.bands, layout.bandStyle, this),
      m_Rows(new CSliderRow[layout.rowCount]),
      m_Polarity(new CXPButton[layout.polarityCount]) {
  zorbel::resources::RegisterInputPages();
}

CInputPage::~CInputPage() = default;

CAudioModule* CInputPage::RowModule() { return Module(); }

CFilter* CInputPage::GetBandFilter(int band) {
  CAudioEQModule* m = Module();
  // Null when there is no module or when `band` lies outside 0 to GetFilterCount() - 1.
  return m && band >= 0 && band < m->GetFilterCount() ? m->GetFilter(band) : nullptr;
}

void CInputPage::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  m_Bands.DoDataExchange(pDX);
  const CrossoverIds& x = m_layout.crossover;
  DDX_Control(pDX, static_cast<int>(x.hpTypeCaption), m_HPTypeCaption);
  DDX_Control(pDX, static_cast<int>(x.lpTypeCaption), m_LPTypeCaption);
  DDX_Control(pDX, static_cast<int>(x.hpCombo), m_HPType);
  DDX_Control(pDX, static_cast<int>(x.lpCombo), m_LPType);
  m_HPFreq.Bind(pDX, x.hpFreq);
  m_LPFreq.Bind(pDX, x.lpFreq);
  for (int r = 0; r < m_layout.rowCount; ++r) m_Rows[r].Bind(pDX, m_layout.rows[r].ids);
  for (int i = 0; i < m_layout.polarityCount; ++i)
    DDX_Control(pDX, static_cast<int>(m_layout.polarity[i].id), m_Polarity[i]);
}

void CInputPage::SetupCrossover() {
  m_HPTypeCaption.SetTextColor(kCaptionText);
  m_LPTypeCaption.SetTextColor(kCaptionText);
  SetupSlopeList(m_HPType, this, m_layout.crossover.hpNotify);
  SetupSlopeList(m_LPType, this, m_layout.crossover.lpNotify);
  m_HPFreq.Setup(m_layout.crossoverSkin, kMaxFreqIndex, m_layout.crossoverStart);
  m_LPFreq.Setup(m_layout.crossoverSkin, kMaxFreqIndex, m_layout.crossoverStart);
}

BOOL CInputPage::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  m_Bands.Setup();
  SetupCrossover();
  // Rows start at position 0 with their own maximum; all polarity buttons start checked.
  for (int r = 0; r < m_layout.rowCount; ++r) m_Rows[r].Setup(m_layout.rowSkin, m_layout.rows[r].maximum, 0);
  for (int i = 0; i < m_layout.polarityCount; ++i) {
    m_Polarity[i].SetBitmaps(159, 159, 159, 159, 159, 159);
    m_Polarity[i].SetTextColor(kButtonText);
    m_Polarity[i].SetCheck(1);
  }
  // The page's own set-up runs after the shared one, so it can re-skin or re-check shared
  // controls; captions come last.
  SetupPage();
  SetLanguageTexts();
  return TRUE;
}

void CInputPage::SetLanguageTexts() {
  m_Bands.SetLanguageTexts();
  m_HPTypeCaption.SetWindowText(g_UIText[2][0]);
  m_HPFreq.caption.SetWindowText(g_UIText[2][1]);
  m_LPTypeCaption.SetWindowText(g_UIText[2][2]);
  m_LPFreq.caption.SetWindowText(g_UIText[2][3]);
  for (int r = 0; r < m_layout.rowCount; ++r)
    SetTableText(m_Rows[r].caption, m_layout.rows[r].textGroup, m_layout.rows[r].textItem);
}

// ---- Showing

const ViewRoute* CInputPage::Route() const { return PageRoute(m_layout.page, m_layout.child, nullptr); }

CAudioEQModule* CInputPage::RouteModule(int channel) const {
  const ViewRoute* route = Route();
  // Null with no document, no route, or a channel outside 0 to channels - 1; the dynamic_cast also
  // gives null when that channel's module is not an EQ module.
  if (!m_pAudioData || !route || channel < 0 || channel >= route->channels) return nullptr;
  return dynamic_cast<CAudioEQModule*>(route->Module(*m_pAudioData, channel));
}

void CInputPage::PointGraph() { zorbel::pages::PointGraph(m_Bands.m_nSelBand); }

void CInputPage::ShowColumns() {
  if (!Module()) return;
  // Column c shows band m_nFirstBand + c; for example, with first band 3 and four columns, bands 3
  // to 6 are filled.
  for (int c = 0; c < m_Bands.GetColumnCount(); ++c) m_Bands.FillColumn(c, m_Bands.m_nFirstBand + c);
}

void CInputPage::ShowCrossover() {
  const CAudioEQModule* m = Module();
  if (!m) return;
  const CFilter* filters[2] = {m->GetHighPassFilter(), m->GetLowPassFilter()};
  CComboxBtn* combos[2] = {&m_HPType, &m_LPType};
  CSliderRow* rows[2] = {&m_HPFreq, &m_LPFreq};
  for (int k = 0; k < 2; ++k) {
    ShowSlopeType(*combos[k], filters[k]->GetCrossoverType());
    rows[k]->Show(ValueFormat::kFreq, filters[k]->GetCrossoverFreqIndex());
  }
}

void CInputPage::ShowPolarity(int i) {
  const CAudioModule* m = RowModule();
  // Parameter value 0 shows "-", any other value "+".
  if (m) m_Polarity[i].SetWindowText(m->GetParam(m_layout.polarity[i].param) == 0 ? "-" : "+");
}

void CInputPage::ShowRows() {
  const CAudioModule* m = RowModule();
  if (!m) return;
  for (int r = 0; r < m_layout.rowCount; ++r)
    m_Rows[r].Show(m_layout.rows[r].format, m->GetParam(m_layout.rows[r].param));
  for (int i = 0; i < m_layout.polarityCount; ++i) ShowPolarity(i);
}

// ---- Edits

BOOL CInputPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // High word 0 is the button-click notification; other notifications, and every command while no
  // module exists, go straight to the base class.
  if (HIWORD(wParam) == 0 && Module()) {
    // Band columns claim their ids first, then polarity buttons, then the page hook.
    if (m_Bands.OnCommand(id)) return TRUE;
    for (int i = 0; i < m_layout.polarityCount; ++i) {
      if (id == m_layout.polarity[i].id) {
        OnPolarity(i);
        return TRUE;
      }
    }
    if (OnPageCommand(id)) return TRUE;
  }
  return CPageDlg::OnCommand(wParam, lParam);
}

void CInputPage::OnPolarity(int i) {
  CAudioModule* m = RowModule();
  const int param = m_layout.polarity[i].param;
  // Toggles from the current model value: any non-zero value becomes 0 with caption "-", and 0
  // becomes 1 with caption "+".
  const BOOL wasPlus = m->GetParam(param) != 0;
  m_Polarity[i].SetWindowText(wasPlus ? "-" : "+");
  m->SetParam(param, wasPlus ? 0 : 1);
}

LRESULT CInputPage::OnSliderMessage(WPARAM wParam, LPARAM) {
  // Both WM_SLIDER_MOVING and WM_SLIDER_MOVED land here, so every move writes the model, not only
  // the release.
  UpdateFromSlider(static_cast<UINT>(wParam));
  return 0;
}

void CInputPage::UpdateFromSlider(UINT id) {
  // Order: band sliders, crossover rows, parameter rows, then the page hook; the first match ends
  // the search.
  if (!Module() || m_Bands.OnSlider(id)) return;
  const BOOL highPass = id == m_layout.crossover.hpFreq.Slider();
  if (highPass || id == m_layout.crossover.lpFreq.Slider()) {
    CSliderRow& row = highPass ? m_HPFreq : m_LPFreq;
    const int p = row.slider.GetPos();
    row.ShowLabel(ValueFormat::kFreq, p);
    // Crossover writes go to CrossoverModule(), which a page may point somewhere other than the
    // shown Module().
    CAudioEQModule* m = CrossoverModule();
    CFilter* f = highPass ? m->GetHighPassFilter() : m->GetLowPassFilter();
    f->SetCrossoverFreqIndex(static_cast<short>(p));
    if (highPass)
      f->UpdateHighPassFreq();
    else
      f->UpdateLowPassFreq();
    OnCrossoverEdited(highPass, FALSE);
    RedrawGraph(highPass ? m->GetHighPassIndex() : m->GetLowPassIndex());
    return;
  }
  for (int r = 0; r < m_layout.rowCount; ++r) {
    const ParamRow& row = m_layout.rows[r];
    if (id != row.ids.Slider()) continue;
    const int p = m_Rows[r].slider.GetPos();
    m_Rows[r].ShowLabel(row.format, p);
    // The slider position is written truncated to short, so a row's maximum must fit a short.
    RowModule()->SetParam(row.param, static_cast<short>(p));
    OnRowEdited(r);
    return;
  }
  OnPageSlider(id);
}

LRESULT CInputPage::OnDropListSelChange(WPARAM wParam, LPARAM lParam) {
  const UINT id = static_cast<UINT>(wParam);
  // wParam carries the list's notify id and lParam the chosen index.
  const int index = static_cast<int>(lParam);
  if (!Module()) return 0;
  const BOOL highPass = id == m_layout.crossover.hpNotify;
  if (!highPass && id != m_layout.crossover.lpNotify) {
    OnPageList(id, index);
    return 0;
  }
  // An index outside the crossover type table is ignored, with no write or redraw.
  if (index < 0 || index >= kCrossoverTypeCount) return 0;
  CAudioEQModule* m = CrossoverModule();
  CFilter* f = highPass ? m->GetHighPassFilter() : m->GetLowPassFilter();
  f->SetCrossoverType(static_cast<short>(index));
  OnCrossoverEdited(highPass, TRUE);
  RedrawGraph(highPass ? m->GetHighPassIndex() : m->GetLowPassIndex());
  return 0;
}

// ---- Graph follow-up

BOOL CInputPage::TakeCurveNotice(int, CurveNotice notice, int band) {
  // The child number is ignored.
  return PassCurveNotice(*this, notice, band);
}

void CInputPage::UpdateFilterFromCurve(int filter) {
  const CAudioEQModule* m = Module();
  // A band number is handled entirely by the columns; anything else is taken as a crossover
  // filter.
  if (!m || filter < 0 || m_Bands.FollowCurve(filter, FALSE)) return;
  // Any number that is neither a band nor the high-pass index lands on the low-pass row.
  const BOOL highPass = filter == m->GetHighPassIndex();
  const CFilter* f = highPass ? m->GetHighPassFilter() : m->GetLowPassFilter();
  (highPass ? m_HPFreq : m_LPFreq).Show(ValueFormat::kFreq, f->GetCrossoverFreqIndex());
  OnCrossoverFollowed(highPass);
}

void CInputPage::UpdateFilterQFromCurve(int filter) {
  // Crossover indexes fall through FollowCurve, which returns FALSE for non-bands, and its result
  // is not used here.
  if (Module()) m_Bands.FollowCurve(filter, TRUE);
}
