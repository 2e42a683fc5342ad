/*
 * Runs the dynamic EQ output page. It has kBands band columns, and each band has three work-type
 * buttons and four rows (threshold, attack, release, ratio) made of a caption, a value label and a
 * slider. OnInitDialog binds the page to the document's dynamic EQ data, and most handlers do
 * nothing when that data is absent. Button commands go first to the band columns and then to the
 * work-type buttons. Slider messages go first to the band columns and then to the row sliders.
 * Graph curve notices are passed on and end in the band columns' FollowCurve.
 */
#include "pages/output/dynamiceqdlg.h"

#include "model/audiodata.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagegraph.h"
#include "pages/pageslider.h"
#include "pages/valueformat.h"

using namespace zorbel::pages;

namespace {
// Row r's label format and slider maximum, in the order threshold, attack, release, ratio.
constexpr ValueFormat kRowFormat[4] = {ValueFormat::kDynamicLevel, ValueFormat::kAttack,
                                       ValueFormat::kRelease, ValueFormat::kRatio};
constexpr int kRowMax[4] = {60, 19, 7, 40};
constexpr COLORREF kWorkText = RGB(76, 123, 144);
// Work types 0 off, 1 below, 2 above; the same numbers index m_Work.
constexpr int kWorkTypes = 3;

// The band columns cannot be selected; the face and channel fields are bitmap numbers used as they
// stand.
EQBandColumnsStyle DynamicBandStyle() {
  EQBandColumnsStyle style;
  style.bands = CDynamicEQDlg::kBands;
  style.numberFace = 243;
  style.numberFaceChecked = 242;
  style.gainChannel = 230;
  style.gainChannelActive = 229;
  style.selectable = FALSE;
  return style;
}
}  // namespace

// Moving and moved messages share one handler, so labels and data follow the slider while it is
// dragged as well as on release.
BEGIN_MESSAGE_MAP(CDynamicEQDlg, CPageDlg)
ON_MESSAGE(WM_SLIDER_MOVING, OnSliderMessage)
ON_MESSAGE(WM_SLIDER_MOVED, OnSliderMessage)
END_MESSAGE_MAP()

CDynamicEQDlg::CDynamicEQDlg(CWnd* pParent)
    : CPageDlg(IDD, pParent),
      m_ids(zorbel::resources::kDynamicEQIds),
      m_Bands(zorbel::resources::kDynamicEQIds.bands, DynamicBandStyle(), this) {
  zorbel::resources::RegisterOutputPages();
}

CDynamicEQDlg::~CDynamicEQDlg() = default;

// Null without dynamic EQ data.
CFilter* CDynamicEQDlg::GetBandFilter(int band) {
  return m_pDynamicEQData ? m_pDynamicEQData->GetFilter(band) : nullptr;
}

// Work-type buttons by work type: 0 off, 1 below, 2 above.
static UINT WorkId(const zorbel::resources::DynamicEQIds& ids, int type, int band) {
  // Each work type's buttons must have consecutive ids over the bands; type 2 on band 1 is
  // workAbove + 1.
  const UINT first[kWorkTypes] = {ids.workOff, ids.workBelow, ids.workAbove};
  return first[type] + static_cast<UINT>(band);
}

void CDynamicEQDlg::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  m_Bands.DoDataExchange(pDX);
  for (int b = 0; b < kBands; ++b) {
    // Headings and row controls, like the work buttons, use a base id plus the band number.
    DDX_Control(pDX, static_cast<int>(m_ids.heading + b), m_Heading[b]);
    for (int t = 0; t < kWorkTypes; ++t)
      DDX_Control(pDX, static_cast<int>(WorkId(m_ids, t, b)), m_Work[t][b]);
    for (int r = 0; r < kRows; ++r) {
      DDX_Control(pDX, static_cast<int>(m_ids.rowCaption[r] + b), m_RowCaption[r][b]);
      DDX_Control(pDX, static_cast<int>(m_ids.rowLabel[r] + b), m_RowLabel[r][b]);
      DDX_Control(pDX, static_cast<int>(m_ids.rowSlider[r] + b), m_RowSlider[r][b]);
    }
  }
}

BOOL CDynamicEQDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  // The data pointer stays null without a document, and each later handler tests it.
  m_pDynamicEQData = m_pAudioData ? &m_pAudioData->m_DynamicEQData : nullptr;
  m_nSelBand = 0;
  for (CStaticTrans& heading : m_Heading) heading.SetTextColor(kCaptionText);
  m_Bands.Setup();
  for (int b = 0; b < kBands; ++b) {
    for (int t = 0; t < kWorkTypes; ++t) {
      CXPButton& button = m_Work[t][b];
      button.SetBitmaps(190, 190, 190, 189, 189, 189);
      button.SetTextColor(kWorkText);
      // Every button starts checked; RefreshFromData leaves exactly one checked per band.
      button.SetCheck(1);
    }
    for (int r = 0; r < kRows; ++r) {
      m_RowCaption[r][b].SetTextColor(kCaptionText);
      m_RowLabel[r][b].SetTextColor(kValueText);
      SetupPageSlider(m_RowSlider[r][b], {176, 175, 246, 245}, kRowMax[r], 0);
    }
  }
  SetLanguageTexts();
  return TRUE;
}

void CDynamicEQDlg::SetLanguageTexts() {
  m_Bands.SetLanguageTexts();
  for (int b = 0; b < kBands; ++b) {
    // Work-type captions come from text group 6: item 1 off, item 2 below, item 3 above. Row
    // captions come from group 3, items 0 to 3.
    m_Heading[b].SetWindowText(g_UIText[6][0]);
    m_Work[1][b].SetWindowText(g_UIText[6][2]);
    m_Work[2][b].SetWindowText(g_UIText[6][3]);
    m_Work[0][b].SetWindowText(g_UIText[6][1]);
    for (int r = 0; r < kRows; ++r) m_RowCaption[r][b].SetWindowText(g_UIText[3][r]);
  }
}

void CDynamicEQDlg::RefreshEQ() {
  // The graph is pointed even without data; band b fills column b.
  PointGraph(m_nSelBand);
  if (!m_pDynamicEQData) return;
  for (int b = 0; b < kBands; ++b) m_Bands.FillColumn(b, b);
}

void CDynamicEQDlg::RefreshFromData() {
  RefreshEQ();
  if (!m_pDynamicEQData) return;
  for (int b = 0; b < kBands; ++b) {
    ShowWorkType(b, m_pDynamicEQData->GetWorkType(b));
    // Row values in the order of kRowFormat, so index r matches slider r and its format.
    const int values[kRows] = {m_pDynamicEQData->GetThreshold(b), m_pDynamicEQData->GetAttack(b),
                               m_pDynamicEQData->GetRelease(b), m_pDynamicEQData->GetRatio(b)};
    for (int r = 0; r < kRows; ++r) {
      m_RowSlider[r][b].SetPos(values[r]);
      ShowLevelRow(r, b, values[r]);
    }
  }
}

void CDynamicEQDlg::ShowWorkType(int band, int type) {
  // Another work type word leaves the buttons as they are.
  if (type < 0 || type >= kWorkTypes) return;
  // Exactly one button per band ends checked.
  for (int t = 0; t < kWorkTypes; ++t) m_Work[t][band].SetCheck(t == type ? 1 : 0);
}

void CDynamicEQDlg::ShowLevelRow(int row, int band, int value) {
  m_RowLabel[row][band].SetTextColor(kValueText);
  m_RowLabel[row][band].SetWindowText(FormatValue(kRowFormat[row], value));
}

void CDynamicEQDlg::ApplyWorkType(int type, int band) {
  // Bad types or bands change nothing; the buttons are updated before the data.
  if (!m_pDynamicEQData || type < 0 || type >= kWorkTypes || band < 0 || band >= kBands) return;
  ShowWorkType(band, type);
  m_pDynamicEQData->SetWorkType(static_cast<short>(type), band);
}

BOOL CDynamicEQDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Only a notification code of 0 (a button click or a menu command) with data present is looked
  // at here; anything else goes to the base class.
  if (HIWORD(wParam) == 0 && m_pDynamicEQData) {
    if (m_Bands.OnCommand(id)) return TRUE;
    for (int t = 0; t < kWorkTypes; ++t) {
      for (int b = 0; b < kBands; ++b) {
        if (id == WorkId(m_ids, t, b)) {
          ApplyWorkType(t, b);
          return TRUE;
        }
      }
    }
  }
  return CPageDlg::OnCommand(wParam, lParam);
}

LRESULT CDynamicEQDlg::OnSliderMessage(WPARAM wParam, LPARAM) {
  // The message's WPARAM carries the slider's control id.
  UpdateFromSlider(static_cast<UINT>(wParam));
  return 0;
}

void CDynamicEQDlg::UpdateFromSlider(UINT id) {
  // Sliders that belong to the band columns are handled there and stop here.
  if (!m_pDynamicEQData || m_Bands.OnSlider(id)) return;
  for (int r = 0; r < kRows; ++r) {
    for (int b = 0; b < kBands; ++b) {
      if (id != m_ids.rowSlider[r] + b) continue;
      // The label is shown from the slider position first, and that position is then stored in the
      // data as a short.
      const int p = m_RowSlider[r][b].GetPos();
      ShowLevelRow(r, b, p);
      const short v = static_cast<short>(p);
      switch (r) {
        case 0:
          m_pDynamicEQData->SetThreshold(v, b);
          break;
        case 1:
          m_pDynamicEQData->SetAttack(v, b);
          break;
        case 2:
          m_pDynamicEQData->SetRelease(v, b);
          break;
        default:
          m_pDynamicEQData->SetRatio(v, b);
          break;
      }
      return;
    }
  }
}

void CDynamicEQDlg::AfterEQReset() {
  // The view state is set to this page before the EQ is redrawn.
  SetViewPage(kPageDynamicEQ);
  RefreshEQ();
}

// The first argument is not used; the notice and band go to PassCurveNotice.
BOOL CDynamicEQDlg::TakeCurveNotice(int, CurveNotice notice, int band) {
  return PassCurveNotice(*this, notice, band);
}

void CDynamicEQDlg::UpdateFilterFromCurve(int band) {
  // FALSE for this follow-up and TRUE in the Q follow-up below; nothing is followed without data.
  if (m_pDynamicEQData) m_Bands.FollowCurve(band, FALSE);
}

void CDynamicEQDlg::UpdateFilterQFromCurve(int band) {
  if (m_pDynamicEQData) m_Bands.FollowCurve(band, TRUE);
}
