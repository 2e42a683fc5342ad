/*
 * Runs the reverb page on the shared effect-page design. It has four rows: reverb and direct level
 * with a polarity button each, both with ranges up to 100, then pre-delay up to 100 and reverb
 * time up to 80, all with captions in text group 8. The layout comes from EffectPageLayout.
 * Refreshing and EQ redraws go through the CEffectChildPage helpers, and the EQ comes from route
 * module 0.
 */
#include "pages/input/reverbdlg.h"

#include "model/audiodata.h"
#include "model/viewtable.h"

using namespace zorbel::pages;
using zorbel::resources::kReverbIds;

namespace {
constexpr ParamRow kRows[] = {
    {kReverbIds.level[0], CAudioReverbData::kReverbLevel, 100, ValueFormat::kLevel, 8, 7},
    {kReverbIds.level[1], CAudioReverbData::kDirectLevel, 100, ValueFormat::kLevel, 8, 8},
    {kReverbIds.rows[0], CAudioReverbData::kPreDelay, 100, ValueFormat::kDelay2ms, 8, 9},
    {kReverbIds.rows[1], CAudioReverbData::kReverbTime, 80, ValueFormat::kReverbTime, 8, 10},
};
constexpr PolarityButton kPolarity[] = {{kReverbIds.polarity[0], CAudioReverbData::kReverbPolarity},
                                        {kReverbIds.polarity[1], CAudioReverbData::kDirectPolarity}};

const InputPageLayout kLayout = EffectPageLayout(kReverbChild, kReverbIds, kRows, 4, kPolarity);
}  // namespace

CReverbDlg::CReverbDlg(CWnd* pParent) : CEffectChildPage(IDD, kLayout, kReverbIds, 12, pParent) {}

CAudioEQModule* CReverbDlg::Module() { return RouteModule(0); }

void CReverbDlg::RefreshFromData() { Refresh(FALSE); }

void CReverbDlg::RefreshEQ(int) { RefreshBands(); }
