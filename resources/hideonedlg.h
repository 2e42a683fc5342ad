// Dialog template of the hidden general page: the music and mic user EQs as two three-column
// band blocks, the initial volumes, the music-to-main high-pass and two switches.
#pragma once

#include "platform/core/types.h"
#include "resources/bandcolumnids.h"

constexpr UINT IDD_HIDE_ONE = 271;

namespace zorbel::resources {

// The music block's row captions start at 4454; the mic block has none (4494 is the picture).
inline constexpr BandColumnIds kUserMusicBandIds = BandColumnIds::FromBase(4454, 3, false);
constexpr BandColumnIds UserMicBandIds() {
  BandColumnIds ids = BandColumnIds::FromBase(4491, 3, false);
  ids.captionSets = 0;
  return ids;
}
inline constexpr BandColumnIds kUserMicBandIds = UserMicBandIds();

inline constexpr UINT IDC_HIDEONE_PICTURE = 4494;
inline constexpr UINT IDC_HIDEONE_MUSIC_TITLE = 4531;
inline constexpr UINT IDC_HIDEONE_MIC_TITLE = 4532;
inline constexpr UINT IDC_HIDEONE_HP_TYPE_LABEL = 7400;
inline constexpr UINT IDC_HIDEONE_HP_TYPE = 7401;
inline constexpr UINT IDC_HIDEONE_HP_FREQ_LABEL = 7402;
inline constexpr UINT IDC_HIDEONE_HP_FREQ_VALUE = 7403;
inline constexpr UINT IDC_HIDEONE_HP_FREQ = 7404;
inline constexpr UINT IDC_HIDEONE_VOLUME_TITLE = 7406;
// Initial volume row r (0 music, 1 mic, 2 effect): label, value label, slider.
constexpr UINT InitVolumeLabelId(int r) { return 7407 + 3 * static_cast<UINT>(r); }
constexpr UINT InitVolumeValueId(int r) { return 7408 + 3 * static_cast<UINT>(r); }
constexpr UINT InitVolumeSliderId(int r) { return 7409 + 3 * static_cast<UINT>(r); }
inline constexpr UINT IDC_HIDEONE_LR_SWITCH = 7416;
inline constexpr UINT IDC_HIDEONE_MODE_SWITCH = 7417;
inline constexpr UINT IDC_HIDEONE_LR_LABEL = 7418;
inline constexpr UINT IDC_HIDEONE_LR_NOTE = 7419;
inline constexpr UINT IDC_HIDEONE_MODE_LABEL = 7420;
inline constexpr UINT IDC_HIDEONE_MODE_NOTE = 7421;
inline constexpr UINT IDC_HIDEONE_LR_STATE = 7422;
inline constexpr UINT IDC_HIDEONE_MODE_STATE = 7423;
inline constexpr UINT kHideOneHPNotify = 1238;

// Registers the template above; calling it again does no harm.
void RegisterHideOneDialog();

}  // namespace zorbel::resources
