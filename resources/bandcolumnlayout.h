// Template items of an EQ band-column block, laid out the same way on every page that has one.
#pragma once

#include "platform/ui/dlgtemplate.h"
#include "resources/bandcolumnids.h"

namespace zorbel::resources {

// Size of the block in dialog units: row captions, then the columns.
inline constexpr int kBandCaptionWidth = 24;
inline constexpr int kBandColumnWidth = 33;
inline constexpr int kBandBlockHeight = 113;

// Column c (and, where it has one, its caption set) with its top-left corner at (x, y); the
// captions stand left of the column.
void AddBandColumnItems(DialogTemplate& t, const BandColumnIds& ids, int c, int x, int y);
void AddBandCaptionItems(DialogTemplate& t, const BandColumnIds& ids, int set, int x, int y);
// The whole block: captions at (x, y), the columns right of them, the window slider below.
void AddBandBlockItems(DialogTemplate& t, const BandColumnIds& ids, int x, int y);

}  // namespace zorbel::resources
