// Dialog templates of the device-link windows: the "please wait" pop-ups and the search window.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_CONNECT = 147;
constexpr UINT IDC_CONNECT_PROGRESS = 6521;
constexpr UINT IDC_CONNECT_STATUS = 6522;
constexpr UINT IDD_CONNECT_INFO = 148;
constexpr UINT IDC_CONNECT_INFO_TEXT = 6523;
constexpr UINT IDD_UPDATE_DATA = 150;
constexpr UINT IDC_UPDATE_DATA_TEXT = 6527;

namespace zorbel::resources {
// Registers the templates above; calling it again does no harm.
void RegisterLinkDialogs();
}  // namespace zorbel::resources
