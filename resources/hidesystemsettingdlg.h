// Dialog template of the hidden system settings page, a child of the hidden pages container: the
// second list of the box's modes and the hidden mode files.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE_SYSTEM_SETTING = 241;

namespace zorbel::resources {

inline constexpr UINT IDC_HS_MODE_LABEL = 7210;
inline constexpr UINT IDC_HS_NAME_LABEL = 7211;
inline constexpr UINT IDC_HS_RECALL = 7212;
inline constexpr UINT IDC_HS_SAVE_MODE = 7213;
inline constexpr UINT IDC_HS_MODE_NAME = 7214;
inline constexpr UINT IDC_HS_MODE_SELECT = 7215;
inline constexpr UINT IDC_HS_FILE_LIST = 7216;
inline constexpr UINT IDC_HS_FILE_LABEL = 7217;
inline constexpr UINT IDC_HS_FILE_NAME = 7218;
inline constexpr UINT IDC_HS_UPLOAD = 7219;
inline constexpr UINT IDC_HS_SAVE_FILE = 7220;
inline constexpr UINT IDC_HS_TITLE = 7221;

// Registers the template above; calling it again does no harm.
void RegisterHideSystemSettingDialog();

}  // namespace zorbel::resources
