/*
 * Builds dialog-template items for EQ band-column blocks from pixel positions and converts them to
 * dialog units at the fixed base units. A block puts caption set 0 on the left, then one column
 * per BandColumnIds column, then the optional window slider. Each column stacks a number button, a
 * gain edit and spin, a tall gain slider with four type buttons beside it, and frequency and Q
 * edits with spins. Every id is its role's first id plus the column index.
 */
#include "resources/bandcolumnlayout.h"

#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources {

namespace {
constexpr DWORD kFace = BS_OWNERDRAW | WS_VISIBLE;
constexpr DWORD kValueEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpin = UDS_ARROWKEYS | WS_VISIBLE;
constexpr DWORD kSlider = SS_NOTIFY | SS_BITMAP | WS_VISIBLE;
constexpr DWORD kCaption = SS_LEFT | WS_VISIBLE;
constexpr const char* kTypeNames[4] = {"BY", "P", "LS", "HS"};

// Rows of a column from its top, in pixels: number, gain value, gain slider with the four type
// buttons beside it, frequency, Q, then the window slider under the block.
constexpr int kGainRow = 20, kSliderRow = 39, kFreqRow = 161, kQRow = 180, kScrollerRow = 200;
constexpr int kEditWidth = 56, kEditHeight = 17;
// The pages hide their spins (the edits take the wheel and the arrow keys), so a hidden spin only
// marks its place; a spin a page shows is wide enough to be clicked, its edit giving way.
constexpr int kHiddenSpinWidth = 4, kShownSpinWidth = 14;
constexpr int kTypeX = 24, kTypeHeight = 16;

// A dialog unit is a quarter of the base unit across and an eighth of it down, so pixels convert
// as px*4/base and px*8/base.
int ToDialogX(int px) { return MulDiv(px, 4, kDialogBaseUnitX); }
int ToDialogY(int px) { return MulDiv(px, 8, kDialogBaseUnitY); }
}  // namespace

DialogItemTemplate PixelItem(LPCTSTR cls, UINT id, LPCTSTR text, int x, int y, int cx, int cy, DWORD style) {
  return {cls, id, text, ToDialogX(x), ToDialogY(y), ToDialogX(cx), ToDialogY(cy), style};
}

void AddSliderRowItems(DialogTemplate& t, UINT caption, int x, int y, int width, int labelWidth,
                       DWORD style) {
  // Only WS_VISIBLE is taken from style, so the three items keep their own static styles.
  const DWORD visible = style & WS_VISIBLE;
  // With the defaults, width 150 and labelWidth 60, the caption spans pixels 0 to 90, the label
  // spans 90 to 150, and the slider lies 16 pixels lower across the full 150.
  t.items.push_back(PixelItem("Static", caption, "", x, y, width - labelWidth, 16, SS_LEFT | visible));
  t.items.push_back(
      PixelItem("Static", caption + 1, "", x + width - labelWidth, y, labelWidth, 16, SS_LEFT | visible));
  t.items.push_back(
      PixelItem("Static", caption + 2, "", x, y + 16, width, 14, SS_NOTIFY | SS_BITMAP | visible));
}

void AddBandColumnItems(DialogTemplate& t, const BandColumnIds& ids, int c, int x, int y) {
  // Each id is the role's first id plus c, so column 2 of a role starting at 1009 gets 1011.
  const UINT k = static_cast<UINT>(c);
  t.items.push_back(PixelItem("Button", ids.number + k, "", x, y, 40, 18, kFace));
  t.items.push_back(
      PixelItem("Edit", ids.gainEdit + k, "", x, y + kGainRow, kEditWidth, kEditHeight, kValueEdit));
  t.items.push_back(PixelItem("msctls_updown32", ids.gainSpin + k, "", x + kEditWidth, y + kGainRow,
                              kHiddenSpinWidth, kEditHeight, kSpin));
  t.items.push_back(PixelItem("Static", ids.gainSlider + k, "", x, y + kSliderRow, 18, 120, kSlider));
  for (int type = 0; type < 4; ++type) {
    // The type buttons sit 28 pixels apart at y+47, y+75, y+103 and y+131, starting kTypeX right
    // of the 18-pixel slider.
    const int by = y + kSliderRow + 8 + type * (kTypeHeight + 12);
    t.items.push_back(
        PixelItem("Button", ids.type[type] + k, kTypeNames[type], x + kTypeX, by, 30, kTypeHeight, kFace));
  }
  t.items.push_back(
      PixelItem("Edit", ids.freqEdit + k, "", x, y + kFreqRow, kEditWidth, kEditHeight, kValueEdit));
  t.items.push_back(PixelItem("msctls_updown32", ids.freqSpin + k, "", x + kEditWidth, y + kFreqRow,
                              kHiddenSpinWidth, kEditHeight, kSpin));
  const int qSpinWidth = ids.qSpinShown ? kShownSpinWidth : kHiddenSpinWidth;
  // The Q edit shrinks by whatever the spin gains, so the pair always spans 60 pixels: a shown
  // spin of 14 leaves an edit of 46, with the spin at x+46.
  const int qEditWidth = kEditWidth + kHiddenSpinWidth - qSpinWidth;
  t.items.push_back(PixelItem("Edit", ids.qEdit + k, "", x, y + kQRow, qEditWidth, kEditHeight, kValueEdit));
  t.items.push_back(PixelItem("msctls_updown32", ids.qSpin + k, "", x + qEditWidth, y + kQRow, qSpinWidth,
                              kEditHeight, kSpin));
}

void AddBandCaptionItems(DialogTemplate& t, const BandColumnIds& ids, int set, int x, int y) {
  const UINT s = static_cast<UINT>(set);
  const int w = kBandCaptionWidth - 4;
  t.items.push_back(PixelItem("Static", ids.captionGain + s, "增益", x, y + kGainRow + 1, w, 16, kCaption));
  // The type caption sits level with the middle of the type buttons, not in a row of its own.
  t.items.push_back(
      PixelItem("Static", ids.captionType + s, "类型", x, y + kSliderRow + 50, w, 16, kCaption));
  t.items.push_back(PixelItem("Static", ids.captionFreq + s, "频率", x, y + kFreqRow + 1, w, 16, kCaption));
  t.items.push_back(PixelItem("Static", ids.captionQ + s, "Q值", x, y + kQRow + 1, w, 16, kCaption));
}

void AddBandBlockItems(DialogTemplate& t, const BandColumnIds& ids, int x, int y) {
  AddBandCaptionItems(t, ids, 0, x, y);
  const int x0 = x + kBandCaptionWidth;
  // The columns start after the caption strip, so column c sits at x+40+62c, and column 4 of a
  // five-column block sits at x+288.
  for (int c = 0; c < ids.columns; ++c) AddBandColumnItems(t, ids, c, x0 + c * kBandColumnWidth, y);
  // The scroller is added only when its id is nonzero. It goes under the block, 340 pixels wide.
  if (ids.scroller)
    t.items.push_back(PixelItem("Static", ids.scroller, "", x0, y + kScrollerRow, 340, 14, kSlider));
}

}  // namespace zorbel::resources
