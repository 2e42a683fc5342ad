/*
 * Builds the shared effect layout and gives the echo and reverb pages their heading, hidden line,
 * background rule and refresh order. Refresh always runs graph, band columns, crossover, then
 * rows, with an optional second graph pass before the rows.
 */
#include "pages/input/effectchildpage.h"

#include "model/viewtable.h"
#include "pages/pagecolors.h"

using namespace zorbel::pages;

InputPageLayout EffectPageLayout(int child, const zorbel::resources::EffectIds& ids, const ParamRow* rows,
                                 int rowCount, const PolarityButton (&polarity)[2]) {
  EQBandColumnsStyle bandStyle;
  bandStyle.bands = 7;
  const SliderSkin skin = {180, 179, 250, 249};
  // Fields follow the layout's order: crossover start 0, and one skin shared by crossover and
  // rows. The polarity count is fixed at 2, matching the two-entry array parameter.
  return {kPageEffect, child, ids.bands, bandStyle, ids.crossover, skin,
          0,           rows,  rowCount,  skin,      polarity,      2};
}

CEffectChildPage::CEffectChildPage(UINT nIDTemplate, const InputPageLayout& layout,
                                   const zorbel::resources::EffectIds& ids, int headingText, CWnd* pParent)
    : CInputPage(nIDTemplate, layout, pParent), m_ids(ids), m_nHeadingText(headingText) {
  m_bPaintBackground = FALSE;
}

void CEffectChildPage::DoDataExchange(CDataExchange* pDX) {
  CInputPage::DoDataExchange(pDX);
  DDX_Control(pDX, static_cast<int>(m_ids.heading), m_Heading);
  DDX_Control(pDX, static_cast<int>(m_ids.hiddenLine), m_HiddenLine);
}

void CEffectChildPage::SetupPage() {
  m_Heading.SetTextColor(kCaptionText);
  m_HiddenLine.SetBkColor(kHiddenStaticBk);
}

void CEffectChildPage::SetLanguageTexts() {
  CInputPage::SetLanguageTexts();
  SetTableText(m_Heading, 8, m_nHeadingText);
}

void CEffectChildPage::RefreshBands() {
  PointGraph();
  ShowColumns();
}

void CEffectChildPage::Refresh(BOOL graphTwice) {
  RefreshBands();
  ShowCrossover();
  if (graphTwice) PointGraph();
  ShowRows();
}
