// Template items of an EQ band-column block, laid out the same way on every page that has one.
// Positions here are pixels at the templates' fixed dialog base units; the items are stored in
// dialog units.
#pragma once

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnids.h"

namespace zorbel::resources {

// An item placed in pixels.
DialogItemTemplate PixelItem(LPCTSTR cls, UINT id, LPCTSTR text, int x, int y, int cx, int cy, DWORD style);

// Sizes of the block in pixels: the row captions, then the columns, then the window slider.
inline constexpr int kBandCaptionWidth = 40;
inline constexpr int kBandColumnWidth = 62;
inline constexpr int kBandBlockHeight = 214;

// A slider row: caption and value label on one line (the label in the last `labelWidth` pixels),
// the slider under them, `width` pixels wide.
void AddSliderRowItems(DialogTemplate& t, UINT caption, int x, int y, int width = 150, int labelWidth = 60,
                       DWORD style = WS_VISIBLE);

// Column c with its top-left corner at (x, y); its captions (set `set`) stand left of it.
void AddBandColumnItems(DialogTemplate& t, const BandColumnIds& ids, int c, int x, int y);
void AddBandCaptionItems(DialogTemplate& t, const BandColumnIds& ids, int set, int x, int y);
// The whole block: captions at (x, y), the columns right of them, the window slider below.
void AddBandBlockItems(DialogTemplate& t, const BandColumnIds& ids, int x, int y);

}  // namespace zorbel::resources
