// Control ids of the volume panel, the main control page, the system settings page and the user
// EQ limits page; rows of like controls have ids in arithmetic series.
#pragma once

#include "platform/core/types.h"

namespace zorbel::resources {

// Volume panel.
inline constexpr UINT IDC_VOLUME_MAIN_CONTROL = 6519;
inline constexpr UINT IDC_VOLUME_SYSTEM_SETTING = 6520;

// Main control page: per volume group (music, mic, effect) a title, the current value text and
// slider, the maximum value text and slider.
struct VolumeGroupIds {
  UINT title, currentText, currentSlider, maxText, maxSlider;
};
inline constexpr VolumeGroupIds kMainControlGroups[3] = {
    {4700, 4701, 4702, 4703, 4704}, {4705, 4706, 4707, 4708, 4709}, {4710, 4711, 4712, 4713, 4714}};
inline constexpr UINT IDC_MC_MODE_FIRST = 4715;  // modes 1..6, then "..." (4721)
inline constexpr UINT IDC_MC_MODE_MORE = 4721;
inline constexpr UINT IDC_MC_LOCK_ON = 4722;
inline constexpr UINT IDC_MC_LOCK_OFF = 4723;
inline constexpr UINT IDC_MC_OLD_LABEL = 4724;
inline constexpr UINT IDC_MC_NEW_LABEL = 4725;
inline constexpr UINT IDC_MC_CODE_TITLE = 4726;
inline constexpr UINT IDC_MC_OLD_CODE = 4727;
inline constexpr UINT IDC_MC_NEW_CODE = 4728;
inline constexpr UINT IDC_MC_ADDRESS_TITLE = 4729;
inline constexpr UINT IDC_MC_ADDRESS = 4730;
inline constexpr UINT IDC_MC_PORT = 4731;
inline constexpr UINT IDC_MC_MODE_TITLE = 4732;
inline constexpr UINT IDC_MC_LOCK_TITLE = 4733;
inline constexpr UINT IDC_MC_CHECK_OLD = 4734;
inline constexpr UINT IDC_MC_CHANGE_CODE = 4735;
inline constexpr UINT IDC_MC_APPLY_ADDRESS = 4736;

// System settings page: per maximum volume (music, mic, effect) a label, value text and slider.
struct MaxVolumeIds {
  UINT label, text, slider;
};
inline constexpr UINT IDC_SS_VOLUME_TITLE = 5000;
inline constexpr MaxVolumeIds kSystemMaxVolumes[3] = {
    {5001, 5002, 5003}, {5004, 5005, 5006}, {5007, 5008, 5009}};
inline constexpr UINT IDC_SS_MODE_LABEL = 5010;
inline constexpr UINT IDC_SS_NAME_LABEL = 5011;
inline constexpr UINT IDC_SS_RECALL = 5012;
inline constexpr UINT IDC_SS_SAVE_MODE = 5013;
inline constexpr UINT IDC_SS_MODE_NAME = 5014;
inline constexpr UINT IDC_SS_MODE_SELECT = 5015;
inline constexpr UINT IDC_SS_FILE_LIST = 5016;
inline constexpr UINT IDC_SS_FILE_LABEL = 5017;
inline constexpr UINT IDC_SS_FILE_NAME = 5018;
inline constexpr UINT IDC_SS_UPLOAD = 5019;
inline constexpr UINT IDC_SS_SAVE_FILE = 5020;
inline constexpr UINT IDC_SS_MODE_TITLE = 5021;

// User EQ limits page. Row r (0..5): maximum gain 4409 + 3r, current 4410 + 3r, maximum cut
// 4411 + 3r; their spins 18 ids later.
inline constexpr UINT IDC_SE_ROW_CAPTION = 4400;   // 4400..4405
inline constexpr UINT IDC_SE_MUSIC_COLUMN = 4406;  // 4406..4408
inline constexpr UINT IDC_SE_EDIT = 4409;
inline constexpr UINT IDC_SE_SPIN = 4427;
inline constexpr UINT IDC_SE_MUSIC_HEADER = 4445;
inline constexpr UINT IDC_SE_MIC_HEADER = 4446;
inline constexpr UINT IDC_SE_GROUP = 4447;
inline constexpr UINT IDC_SE_MIC_COLUMN = 4448;  // 4448..4450
inline constexpr UINT IDC_SE_STEP_CAPTION = 4451;
inline constexpr UINT IDC_SE_STEP = 4452;
inline constexpr UINT IDC_SE_STEP_LIST = 4453;
inline constexpr UINT IDC_SE_MODE_TITLE = 4533;
inline constexpr UINT IDC_SE_MODE_LABEL = 4534;
inline constexpr UINT IDC_SE_MODE_SELECT = 4535;
inline constexpr UINT IDC_SE_RECALL = 4536;

}  // namespace zorbel::resources
