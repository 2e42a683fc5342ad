// Dialog templates of the three hidden EQ pages (music, mic A, mic B), children of the hidden
// pages container. The three are one layout: a five-column band block from the page's first id.
#pragma once

#include "platform/core/types.h"
#include "resources/bandcolumnids.h"

constexpr UINT IDD_HIDE_MUSIC = 154;
constexpr UINT IDD_HIDE_MIC_A = 155;
constexpr UINT IDD_HIDE_MIC_B = 156;

namespace zorbel::resources {

inline constexpr UINT kHideMusicBase = 5300;
inline constexpr UINT kHideMicABase = 5600;
inline constexpr UINT kHideMicBBase = 5900;
inline constexpr int kHideEQBands = 5;

// The band block of a hidden EQ page and the picture after it.
constexpr BandColumnIds HideEQBandIds(UINT base) {
  return BandColumnIds::FromBase(base, kHideEQBands, false);
}
constexpr UINT HideEQPictureId(UINT base) { return base + 64; }

// Registers the template of the page with first id `base` under `dialog`; calling it again does
// no harm.
void RegisterHideEQDialog(UINT dialog, UINT base);

}  // namespace zorbel::resources
