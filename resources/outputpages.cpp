/*
 * Builds and registers the four output page templates from one shared layout, then the dynamic EQ
 * page. AddOutputPage lays out, left to right, the band block, a divider, five source rows with
 * polarity buttons, the limiter and delay rows, a second divider, and the crossover with its
 * mutes. Each page's OutputPageIds decide which optional items appear: a zero hidden-static id,
 * right delay or right mute is skipped. AddDynamicEQPage repeats one band column with its own
 * controls three times, offsetting every id by the band index.
 */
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

// The page area of the main window is 960 x 220 pixels; positions below are pixels.
constexpr int kPageWidth = 549, kPageHeight = 117;  // dialog units
constexpr int kSliderWidth = 150, kLabelWidth = 60;

void AddRow(DialogTemplate& t, const SliderRowIds& row, int x, int y) {
  AddSliderRowItems(t, row.caption, x, y, kSliderWidth, kLabelWidth);
}

void AddOutputPage(const OutputPageIds& ids, int cx, int cy, bool centredTitles) {
  DialogTemplate t;
  t.id = ids.dialog;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  AddBandBlockItems(t, ids.bands, 16, 3);
  t.items.push_back(PixelItem("Static", ids.picture[0], "#237", 402, 0, 7, 220, kPicture));

  // Sources: five rows with their polarity buttons.
  const int sx = 416;
  for (int i = 0; i < 5; ++i) {
    // Rows are 42 pixels apart, so the fifth starts at 4 + 168 = 172. Its polarity button sits 14
    // lower, 6 pixels after the 150-wide slider, at x 572.
    AddRow(t, ids.source[i], sx, 4 + 42 * i);
    t.items.push_back(
        PixelItem("Button", ids.polarity[i], "+", sx + kSliderWidth + 6, 4 + 42 * i + 14, 30, 16, kFace));
  }

  // Limiter, then the delays.
  const DWORD title = (centredTitles ? SS_CENTER : SS_LEFT) | WS_VISIBLE;
  const int lx = 612;
  t.items.push_back(PixelItem("Static", ids.limiterTitle, "", lx, 2, kSliderWidth, 16, title));
  // Only the surround, centre and subwoofer pages carry this line. The main page's ids give 0
  // here, so it gets none.
  if (ids.hiddenStatic[0])
    t.items.push_back(PixelItem("Static", ids.hiddenStatic[0], "", lx, 18, kSliderWidth, 1, SS_LEFT));
  for (int r = 0; r < 4; ++r) AddRow(t, ids.limiter[r], lx, 20 + 32 * r);
  for (int side = 0; side < 2; ++side)
    if (ids.delay[side].caption) AddRow(t, ids.delay[side], lx, 148 + 34 * side);
  // The second divider stands at 772, 10 pixels after the limiter column ends at 612 + 150 = 762.
  t.items.push_back(PixelItem("Static", ids.picture[1], "#244", 772, 0, 2, 220, kPicture));

  // Crossover, then the mutes.
  const int xx = 782;
  t.items.push_back(PixelItem("Static", ids.crossoverTitle, "", xx, 2, kSliderWidth, 16, title));
  if (ids.hiddenStatic[1])
    t.items.push_back(PixelItem("Static", ids.hiddenStatic[1], "", xx, 18, kSliderWidth, 1, SS_LEFT));
  // The slope selectors take the rest of the row: the slope names are long.
  constexpr int kTypeCaptionWidth = 56, kTypeWidth = kSliderWidth - kTypeCaptionWidth;
  t.items.push_back(PixelItem("Static", ids.hpTypeCaption, "", xx, 24, kTypeCaptionWidth, 16, kText));
  t.items.push_back(
      PixelItem("Button", ids.hpCombo, "Bypass", xx + kTypeCaptionWidth, 22, kTypeWidth, 19, kPush));
  AddRow(t, ids.hpFreq, xx, 46);
  t.items.push_back(PixelItem("Static", ids.lpTypeCaption, "", xx, 86, kTypeCaptionWidth, 16, kText));
  t.items.push_back(
      PixelItem("Button", ids.lpCombo, "Bypass", xx + kTypeCaptionWidth, 84, kTypeWidth, 19, kPush));
  AddRow(t, ids.lpFreq, xx, 108);
  for (int side = 0; side < 2; ++side)
    if (ids.mute[side])
      t.items.push_back(PixelItem("Button", ids.mute[side], "", xx + 4 + 70 * side, 166, 50, 18, kFace));
  RegisterDialogTemplate(t);
}

void AddDynamicEQPage() {
  const DynamicEQIds& ids = kDynamicEQIds;
  DialogTemplate t;
  t.id = IDD_DYNAMIC_EQ;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 688;
  t.cy = 168;
  constexpr int kBandWidth = 314;
  static const char* const kNumbers[3] = {"1", "2", "3"};
  for (int b = 0; b < 3; ++b) {
    // Columns step 314 pixels: band 0 at 16, band 1 at 330, band 2 at 644. Inside each, the band
    // column starts at x + kBandCaptionWidth, the picture at x + 106 and the controls at x + 120.
    const int x = 16 + kBandWidth * b;
    const UINT k = static_cast<UINT>(b);
    AddBandCaptionItems(t, ids.bands, b, x, 3);
    AddBandColumnItems(t, ids.bands, b, x + kBandCaptionWidth, 3);
    // Sets the number text of this band's column, found by id number + b. The text can only be set
    // after AddBandColumnItems has added that item, so this scan must follow the call.
    for (DialogItemTemplate& item : t.items)
      if (item.id == ids.bands.number + k) item.text = kNumbers[b];
    t.items.push_back(PixelItem("Static", ids.picture + k, "#237", x + 106, 0, 7, 220, kPicture));
    const int lx = x + 120;
    t.items.push_back(PixelItem("Static", ids.heading + k, "", lx, 2, 170, 16, kText));
    const UINT work[3] = {ids.workBelow, ids.workAbove, ids.workOff};
    for (int w = 0; w < 3; ++w)
      t.items.push_back(PixelItem("Button", work[w] + k, "", lx + 56 * w, 20, 50, 18, kFace));
    for (int r = 0; r < 4; ++r) {
      // Rows step 36, so the fourth row's slider starts at 44 + 108 + 16 = 168.
      const int y = 44 + 36 * r;
      t.items.push_back(PixelItem("Static", ids.rowCaption[r] + k, "", lx, y, 90, 16, kText));
      t.items.push_back(PixelItem("Static", ids.rowLabel[r] + k, "", lx + 90, y, 70, 16, kText));
      t.items.push_back(PixelItem("Static", ids.rowSlider[r] + k, "", lx, y + 16, 150, 14, kSlider));
    }
  }
  RegisterDialogTemplate(t);
}
}  // namespace

void RegisterOutputPages() {
  // The main page is a pair page with left-aligned titles. Only the surround page centres its
  // titles.
  AddOutputPage(kMainOutIds, kPageWidth, kPageHeight, false);
  // The surround template is the larger one; the main window shows every page in the page area.
  AddOutputPage(kAroundIds, 800, 287, true);
  AddOutputPage(kCenIds, kPageWidth, kPageHeight, false);
  AddOutputPage(kSubIds, kPageWidth, kPageHeight, false);
  // The dynamic EQ page takes its ids from kDynamicEQIds rather than from an OutputPageIds.
  AddDynamicEQPage();
}

}  // namespace zorbel::resources
