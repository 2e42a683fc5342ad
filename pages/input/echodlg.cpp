/*
 * Echo page over the effect route. A seven-row parameter table and two polarity buttons feed the
 * shared effect layout, and the module is the route channel the view state shows for the effect
 * page. Both entry points first make the requested unit that shown channel, then re-read
 * everything or only the graph and the bands.
 */
#include "pages/input/echodlg.h"

#include "model/audiodata.h"
#include "model/viewtable.h"

using namespace zorbel::pages;
using zorbel::resources::kEchoIds;

namespace {
// Each row holds ids, parameter, slider maximum and value format, then caption text group 8 with
// items 0 to 6 in row order.
constexpr ParamRow kRows[] = {
    {kEchoIds.level[0], CAudioEchoData::kEchoLevel, 100, ValueFormat::kLevel, 8, 0},
    {kEchoIds.level[1], CAudioEchoData::kDirectLevel, 100, ValueFormat::kLevel, 8, 1},
    {kEchoIds.rows[0], CAudioEchoData::kPreDelay, 250, ValueFormat::kEchoPreDelay, 8, 2},
    {kEchoIds.rows[1], CAudioEchoData::kDelay, 250, ValueFormat::kDelay2ms, 8, 3},
    {kEchoIds.rows[2], CAudioEchoData::kRepeat, 90, ValueFormat::kLevel, 8, 4},
    {kEchoIds.rows[3], CAudioEchoData::kRightPreDelay, 50, ValueFormat::kLevel, 8, 5},
    {kEchoIds.rows[4], CAudioEchoData::kRightDelay, 100, ValueFormat::kRightDelay, 8, 6},
};
constexpr PolarityButton kPolarity[] = {{kEchoIds.polarity[0], CAudioEchoData::kEchoPolarity},
                                        {kEchoIds.polarity[1], CAudioEchoData::kDirectPolarity}};

const InputPageLayout kLayout = EffectPageLayout(kEchoChild, kEchoIds, kRows, 7, kPolarity);
}  // namespace

CEchoDlg::CEchoDlg(CWnd* pParent) : CEffectChildPage(IDD, kLayout, kEchoIds, 11, pParent) {}

CAudioEQModule* CEchoDlg::Module() { return RouteModule(PageChannel(GetLayout().page)); }

void CEchoDlg::RefreshFromData(int unit) {
  if (unit < 0 || unit > 1) return;
  ShowPageChannel(GetLayout().page, unit);
  Refresh(TRUE);
}

void CEchoDlg::SelectChannel(int unit) {
  if (unit < 0 || unit > 1) return;
  ShowPageChannel(GetLayout().page, unit);
  RefreshBands();
}
