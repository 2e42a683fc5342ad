// The EQ band columns every EQ page carries: M columns, each showing one band of the page's
// shown channel (number, gain edit and vertical slider, four type buttons, frequency and Q
// edits), and, when the module has more bands than columns, a band window slider.
//
// The block writes only through the band's CFilter setters and repaints the response graph; a
// page plugs in where the block needs it (the shown channel's filters, the channel rule of the
// input pages, the link copy) through CEQBandColumnsHost.
#pragma once

#include <memory>

#include "controls/bitmapslider.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "resources/bandcolumnids.h"

class CDataExchange;
class CFilter;

// What a band edit changed, for the link copy.
enum class BandEdit { kGain, kFreq, kQ, kType };

class CEQBandColumnsHost {
 public:
  // Filter `band` of the shown channel.
  virtual CFilter* GetBandFilter(int band) = 0;
  // Runs before every edit: a page whose channel depends on its link settles it here.
  virtual void SettleBandChannel() {}
  // Runs after every edit and graph follow-up of `band`: the page's link copy, if any.
  virtual void MirrorBand(int /*band*/, BandEdit /*edit*/) {}
  // The gain index a gain edit or slider of `band` may store; the controls follow a correction.
  virtual int LimitBandGain(int /*band*/, int gain) { return gain; }

 protected:
  ~CEQBandColumnsHost() = default;
};

// What differs between the pages that carry the block.
struct EQBandColumnsStyle {
  int bands = 10;
  UINT numberFace = 242, numberFaceChecked = 243;
  UINT gainChannel = 238, gainChannelActive = 239;
  UINT scrollerChannel = 202, scrollerChannelActive = 201;
  UINT scrollerThumb = 165, scrollerThumbActive = 162;
  // FALSE: every band has a column of its own whose number button stays as the template made it
  // (checked, fixed caption); edits select nothing.
  BOOL selectable = TRUE;
  // Number text of the selected band and of the others once a band was selected.
  COLORREF selectedNumberText = RGB(255, 0, 0);
  COLORREF numberText = RGB(126, 157, 169);
  // FALSE: the number buttons keep the check the set-up gave column 0; only colours mark the band.
  BOOL checkSelectedNumber = TRUE;
  BOOL smallTypeFont = TRUE;
  BOOL hideQSpins = TRUE;
  int gainSliderStart = 100;  // gain slider position until the first refresh
};

// Copies what `edit` changed of band `src` into `dst` (setter and curve update); with `keepFlag`
// FALSE the copy's changed flag is cleared again, so only the source is sent.
void CopyBandEdit(const CFilter& src, CFilter& dst, BandEdit edit, BOOL keepFlag);
// The same for a crossover filter's type or frequency.
void CopyCrossoverEdit(const CFilter& src, CFilter& dst, BOOL highPass, BOOL type, BOOL keepFlag);

class CEQBandColumns {
 public:
  CEQBandColumns(const BandColumnIds& ids, const EQBandColumnsStyle& style, CEQBandColumnsHost* host);
  ~CEQBandColumns();
  CEQBandColumns(const CEQBandColumns&) = delete;
  CEQBandColumns& operator=(const CEQBandColumns&) = delete;

  void DoDataExchange(CDataExchange* pDX);
  // Skins, ranges and set-up states; m_nFirstBand = m_nSelBand = 0.
  void Setup();
  // Row captions from text group 1.
  void SetLanguageTexts();

  // Fills every column from band `first` on, band numbers included; m_nFirstBand is the caller's.
  void ShowBandColumns(int first);
  // Fills column c from band `band` (values, type buttons, Q field); numbers untouched.
  void FillColumn(int c, int band);
  void HighlightBand(int column);

  void ApplyBandGain(int column);
  void ApplyBandFreq(int column);
  void ApplyBandQ(int column);
  void ApplyBandType(int column, int type);

  // WM_COMMAND from the block's edits, spins and type buttons; FALSE when `id` is not the block's.
  BOOL OnCommand(UINT id);
  // A slider notice; FALSE when `id` is neither a gain slider nor the band window slider.
  BOOL OnSlider(UINT id);
  // The graph moved band `band` (or changed its Q / slope when `qChanged`); FALSE when `band` is
  // not an EQ band of the block.
  BOOL FollowCurve(int band, BOOL qChanged);

  int GetBandCount() const { return m_style.bands; }
  int GetColumnCount() const { return m_ids.columns; }

  int m_nFirstBand = 0;
  int m_nSelBand = 0;

 private:
  struct Column;

  // The band's type buttons and Q field for type t, and the Q field's value.
  void ShowType(int c, int type, const CFilter* filter);
  void SetQRange(int c, int type);
  void SetNumber(int c, BOOL selected);
  // Band of column c; -1 when the column shows no band.
  int BandOf(int c) const;
  // First steps of every edit: the host's channel rule, the band, the highlight; null when the
  // column shows no band.
  CFilter* BeginEdit(int column, int* band);
  void WriteGain(CFilter* filter, int band, int gain);
  // Last step of every edit: graph selection and the link copy.
  void FinishEdit(int band, BandEdit edit);

  BandColumnIds m_ids;
  EQBandColumnsStyle m_style;
  CEQBandColumnsHost* m_pHost;
  std::unique_ptr<Column[]> m_cols;
  std::unique_ptr<CStaticTrans[]> m_captions;  // 4 per caption set: type, gain, frequency, Q
  CBitmapSlider m_scroller;
};
