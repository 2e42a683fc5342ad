// What the echo and reverb pages share inside the effect page: the band columns, the level rows
// with their polarity buttons, the effect rows and the crossover with its heading. They paint only
// the inner panel: the effect page around them paints the background.
#pragma once

#include "pages/input/inputpage.h"

// The effect page's children the two pages are (model/viewtable.h): echo A (echo B shows the same
// route), the reverb.
constexpr int kEchoChild = 0;
constexpr int kReverbChild = 2;

// The layout both pages share: seven bands, the crossover at 0, the crossover and the rows in one
// skin, two polarity buttons. The effect page's child, the ids and the rows are the page's own.
InputPageLayout EffectPageLayout(int child, const zorbel::resources::EffectIds& ids, const ParamRow* rows,
                                 int rowCount, const PolarityButton (&polarity)[2]);

class CEffectChildPage : public CInputPage {
 protected:
  CEffectChildPage(UINT nIDTemplate, const InputPageLayout& layout, const zorbel::resources::EffectIds& ids,
                   int headingText, CWnd* pParent);

  void SetupPage() override;
  void SetLanguageTexts() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // Every control of the unit the view state shows; `graphTwice` redraws the graph again after the
  // crossover.
  void Refresh(BOOL graphTwice);
  // The graph and the band columns only.
  void RefreshBands();

 private:
  const zorbel::resources::EffectIds& m_ids;
  const int m_nHeadingText;
  CStaticTrans m_Heading;
  CStaticTrans m_HiddenLine;
};
