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

// Rows of a column, from its top.
constexpr int kGainRow = 10, kSliderRow = 20, kTypeRow = 65, kFreqRow = 84, kQRow = 94, kScrollerRow = 104;
constexpr int kEditWidth = 30, kRowHeight = 9;
}  // namespace

void AddBandColumnItems(DialogTemplate& t, const BandColumnIds& ids, int c, int x, int y) {
  const UINT k = static_cast<UINT>(c);
  t.items.push_back({"Button", ids.number + k, "", x, y, kEditWidth, kRowHeight, kFace});
  t.items.push_back({"Edit", ids.gainEdit + k, "", x, y + kGainRow, kEditWidth, kRowHeight, kValueEdit});
  t.items.push_back(
      {"msctls_updown32", ids.gainSpin + k, "", x + kEditWidth, y + kGainRow, 3, kRowHeight, kSpin});
  t.items.push_back({"Static", ids.gainSlider + k, "", x + 10, y + kSliderRow, 10, 44, kSlider});
  for (int type = 0; type < 4; ++type) {
    const int bx = x + (type % 2) * 15, by = y + kTypeRow + (type / 2) * 9;
    t.items.push_back({"Button", ids.type[type] + k, kTypeNames[type], bx, by, 15, 8, kFace});
  }
  t.items.push_back({"Edit", ids.freqEdit + k, "", x, y + kFreqRow, kEditWidth, kRowHeight, kValueEdit});
  t.items.push_back(
      {"msctls_updown32", ids.freqSpin + k, "", x + kEditWidth, y + kFreqRow, 3, kRowHeight, kSpin});
  t.items.push_back({"Edit", ids.qEdit + k, "", x, y + kQRow, kEditWidth, kRowHeight, kValueEdit});
  t.items.push_back({"msctls_updown32", ids.qSpin + k, "", x + kEditWidth, y + kQRow, 3, kRowHeight, kSpin});
}

void AddBandCaptionItems(DialogTemplate& t, const BandColumnIds& ids, int set, int x, int y) {
  const UINT s = static_cast<UINT>(set);
  const int w = kBandCaptionWidth - 2;
  t.items.push_back({"Static", ids.captionGain + s, "增益", x, y + kGainRow + 1, w, 8, kCaption});
  t.items.push_back({"Static", ids.captionType + s, "类型", x, y + kTypeRow + 4, w, 8, kCaption});
  t.items.push_back({"Static", ids.captionFreq + s, "频率", x, y + kFreqRow + 1, w, 8, kCaption});
  t.items.push_back({"Static", ids.captionQ + s, "Q值", x, y + kQRow + 1, w, 8, kCaption});
}

void AddBandBlockItems(DialogTemplate& t, const BandColumnIds& ids, int x, int y) {
  AddBandCaptionItems(t, ids, 0, x, y);
  const int x0 = x + kBandCaptionWidth;
  for (int c = 0; c < ids.columns; ++c) AddBandColumnItems(t, ids, c, x0 + c * kBandColumnWidth, y);
  if (ids.scroller)
    t.items.push_back(
        {"Static", ids.scroller, "", x0, y + kScrollerRow, ids.columns * kBandColumnWidth - 3, 8, kSlider});
}

}  // namespace zorbel::resources
