#include "resources/outputpages.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"

namespace zorbel::resources {

namespace {
constexpr DWORD kFace = BS_OWNERDRAW | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_VISIBLE;
constexpr DWORD kSlider = SS_NOTIFY | SS_BITMAP | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kPicture = SS_BITMAP | WS_VISIBLE;

// The page area of the main window: 960 x 220 pixels.
constexpr int kPageWidth = 549, kPageHeight = 117;

void AddRow(DialogTemplate& t, const SliderRowIds& row, int x, int y, int width) {
  t.items.push_back({"Static", row.caption, "", x, y, width - 34, 8, kText});
  t.items.push_back({"Static", row.Label(), "", x + width - 34, y, 34, 8, kText});
  t.items.push_back({"Static", row.Slider(), "", x, y + 9, width, 7, kSlider});
}

void AddOutputPage(const OutputPageIds& ids, int cx, int cy, bool centredTitles) {
  DialogTemplate t;
  t.id = ids.dialog;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  AddBandBlockItems(t, ids.bands, 12, 2);

  // Sources: five rows with their polarity buttons.
  const int sx = 210;
  for (int i = 0; i < 5; ++i) {
    AddRow(t, ids.source[i], sx, 3 + 22 * i, 84);
    t.items.push_back({"Button", ids.polarity[i], "+", sx + 88, 10 + 22 * i, 14, 10, kFace});
  }
  t.items.push_back({"Static", ids.picture[0], "#237", 203, 4, 2, 106, kPicture});

  // Limiter, then the delays.
  const DWORD title = (centredTitles ? SS_CENTER : SS_LEFT) | WS_VISIBLE;
  const int lx = 316;
  t.items.push_back({"Static", ids.limiterTitle, "", lx, 2, 100, 8, title});
  if (ids.hiddenStatic[0]) t.items.push_back({"Static", ids.hiddenStatic[0], "", lx, 10, 100, 1, SS_LEFT});
  for (int r = 0; r < 4; ++r) AddRow(t, ids.limiter[r], lx, 12 + 17 * r, 100);
  for (int side = 0; side < 2; ++side)
    if (ids.delay[side].caption) AddRow(t, ids.delay[side], lx, 81 + 17 * side, 100);
  t.items.push_back({"Static", ids.picture[1], "#244", 423, 4, 2, 106, kPicture});

  // Crossover, then the mutes.
  const int cxo = 432;
  t.items.push_back({"Static", ids.crossoverTitle, "", cxo, 2, 108, 8, title});
  if (ids.hiddenStatic[1]) t.items.push_back({"Static", ids.hiddenStatic[1], "", cxo, 10, 108, 1, SS_LEFT});
  t.items.push_back({"Static", ids.hpTypeCaption, "", cxo, 14, 40, 8, kText});
  t.items.push_back({"Button", ids.hpCombo, "Bypass", cxo + 42, 12, 66, 11, kPush});
  AddRow(t, ids.hpFreq, cxo, 26, 108);
  t.items.push_back({"Static", ids.lpTypeCaption, "", cxo, 46, 40, 8, kText});
  t.items.push_back({"Button", ids.lpCombo, "Bypass", cxo + 42, 44, 66, 11, kPush});
  AddRow(t, ids.lpFreq, cxo, 58, 108);
  for (int side = 0; side < 2; ++side)
    if (ids.mute[side]) t.items.push_back({"Button", ids.mute[side], "", cxo + 56 * side, 84, 52, 14, kFace});
  RegisterDialogTemplate(t);
}

void AddDynamicEQPage() {
  const DynamicEQIds& ids = kDynamicEQIds;
  DialogTemplate t;
  t.id = IDD_DYNAMIC_EQ;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 688;
  t.cy = 168;
  constexpr int kBandWidth = 180;
  for (int b = 0; b < 3; ++b) {
    const int x = 12 + kBandWidth * b;
    const UINT k = static_cast<UINT>(b);
    AddBandCaptionItems(t, ids.bands, b, x, 2);
    AddBandColumnItems(t, ids.bands, b, x + kBandCaptionWidth, 2);
    static const char* const kNumbers[3] = {"1", "2", "3"};
    t.items.push_back({"Static", ids.picture + k, "#237", x + 62, 4, 2, 106, kPicture});
    const int lx = x + 68;
    t.items.push_back({"Static", ids.heading + k, "", lx, 2, 100, 8, kText});
    const UINT work[3] = {ids.workBelow, ids.workAbove, ids.workOff};
    for (int w = 0; w < 3; ++w)
      t.items.push_back({"Button", work[w] + k, "", lx + 34 * w, 12, 32, 11, kFace});
    for (int r = 0; r < 4; ++r) {
      const int y = 28 + 20 * r;
      t.items.push_back({"Static", ids.rowCaption[r] + k, "", lx, y, 62, 8, kText});
      t.items.push_back({"Static", ids.rowLabel[r] + k, "", lx + 64, y, 36, 8, kText});
      t.items.push_back({"Static", ids.rowSlider[r] + k, "", lx, y + 9, 100, 7, kSlider});
    }
    for (auto& item : t.items)
      if (item.id == ids.bands.number + k) item.text = kNumbers[b];
  }
  RegisterDialogTemplate(t);
}
}  // namespace

void RegisterOutputPages() {
  AddOutputPage(kMainOutIds, kPageWidth, kPageHeight, false);
  // The surround template is the larger one; the main window shows every page in the page area.
  AddOutputPage(kAroundIds, 800, 287, true);
  AddOutputPage(kCenIds, kPageWidth, kPageHeight, false);
  AddOutputPage(kSubIds, kPageWidth, kPageHeight, false);
  AddDynamicEQPage();
}

}  // namespace zorbel::resources
