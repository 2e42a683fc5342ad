// What the input and effect pages share beyond the page frame: the EQ band columns over the
// shown module, the crossover block (two slope lists, two frequency rows), rows of a slider with
// its caption and value label that each write one parameter, and polarity buttons. A page gives
// its ids and skins in a layout and adds its own controls and rules through the hooks.
#pragma once

#include <memory>

#include "controls/bitmapslider.h"
#include "controls/comboxbtn.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/eqbandcolumns.h"
#include "pages/pagedlg.h"
#include "pages/pageslider.h"
#include "pages/valueformat.h"
#include "resources/inputpages.h"

class CAudioData;
class CAudioModule;
class CAudioEQModule;
struct ViewRoute;

// Caption, value label and slider.
struct CSliderRow {
  void Bind(CDataExchange* pDX, const SliderRowIds& ids);
  void Setup(const SliderSkin& skin, int maximum, int position);
  // The label shows `value` in `format`; the slider stays.
  void ShowLabel(zorbel::pages::ValueFormat format, int value);
  // Slider and label.
  void Show(zorbel::pages::ValueFormat format, int value);

  CStaticTrans caption;
  CStaticTrans label;
  CBitmapSlider slider;
};

// A slider row that edits one parameter of the page's row module.
struct ParamRow {
  SliderRowIds ids;
  int param;  // parameter number (CAudioModule::SetParam)
  int maximum;
  zorbel::pages::ValueFormat format;
  int textGroup, textItem;  // caption from g_UIText; textGroup -1: the template's text stays
};

// A button that toggles a polarity parameter between 1 "+" and 0 "-".
struct PolarityButton {
  UINT id;
  int param;
};

struct InputPageLayout {
  // The view table's page and child whose route the page shows (model/viewtable.h).
  int page;
  int child;
  BandColumnIds bands;
  EQBandColumnsStyle bandStyle;
  CrossoverIds crossover;
  SliderSkin crossoverSkin;
  int crossoverStart;  // slider position until the first refresh
  const ParamRow* rows;
  int rowCount;
  SliderSkin rowSkin;
  const PolarityButton* polarity;
  int polarityCount;
};

class CInputPage : public CPageDlg, protected CEQBandColumnsHost {
 public:
  CInputPage(UINT nIDTemplate, const InputPageLayout& layout, CWnd* pParent);
  ~CInputPage() override;

  // The graph moved filter `filter`: a band, or the high-pass (band count) or low-pass filter.
  virtual void UpdateFilterFromCurve(int filter);
  // The graph changed the Q or slope of band `filter`; other numbers are ignored.
  virtual void UpdateFilterQFromCurve(int filter);
  virtual void SetLanguageTexts();
  BOOL TakeCurveNotice(int child, CurveNotice notice, int band) override;

  CEQBandColumns& GetBandColumns() { return m_Bands; }
  const InputPageLayout& GetLayout() const { return m_layout; }

  CAudioData* m_pAudioData = nullptr;

 protected:
  // The module whose bands and crossover the page shows; null while there is no document.
  virtual CAudioEQModule* Module() = 0;
  // The module the slider rows and polarity buttons write.
  virtual CAudioModule* RowModule();
  // The module the crossover controls write.
  virtual CAudioEQModule* CrossoverModule() { return Module(); }

  // Hooks: the page's own set-up, captions, controls and follow-ups of a shared edit.
  virtual void SetupPage() {}
  virtual BOOL OnPageCommand(UINT /*id*/) { return FALSE; }
  virtual BOOL OnPageSlider(UINT /*id*/) { return FALSE; }
  virtual BOOL OnPageList(UINT /*id*/, int /*index*/) { return FALSE; }
  virtual void OnRowEdited(int /*row*/) {}
  // Before the graph's redraw, which then shows what the page copied.
  virtual void OnCrossoverEdited(BOOL /*highPass*/, BOOL /*type*/) {}
  // After the graph moved a crossover handle and the page showed it.
  virtual void OnCrossoverFollowed(BOOL /*highPass*/) {}

  // CEQBandColumnsHost
  CFilter* GetBandFilter(int band) override;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDropListSelChange(WPARAM wParam, LPARAM lParam);

  // The route the page shows, from the view table; null if its row names none.
  const ViewRoute* Route() const;
  // The module of channel `channel` of that route; null without a document.
  CAudioEQModule* RouteModule(int channel) const;
  // The graph shows the EQ the view state names with the page's selected band.
  void PointGraph();
  // Every column from the first shown band; the number buttons stay as they are.
  void ShowColumns();
  void ShowCrossover();
  // Slider rows and polarity captions from the row module.
  void ShowRows();
  void ShowPolarity(int i);
  CSliderRow& Row(int i) { return m_Rows[i]; }
  CSliderRow& HighPassRow() { return m_HPFreq; }
  CSliderRow& LowPassRow() { return m_LPFreq; }

  void UpdateFromSlider(UINT id);

  const InputPageLayout& m_layout;
  CEQBandColumns m_Bands;

  DECLARE_MESSAGE_MAP()

 private:
  void OnPolarity(int i);
  void SetupCrossover();

  CStaticTrans m_HPTypeCaption;
  CStaticTrans m_LPTypeCaption;
  CComboxBtn m_HPType;
  CComboxBtn m_LPType;
  CSliderRow m_HPFreq;
  CSliderRow m_LPFreq;
  std::unique_ptr<CSliderRow[]> m_Rows;
  std::unique_ptr<CXPButton[]> m_Polarity;
};

// Sets a skinned caption static to `group`.`item` of the text table.
void SetTableText(CWnd& wnd, int group, int item);
