// Template of the page bar.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_SWITCHCH = 140;
// Page buttons 0..10 (music ... user EQ limits) are IDC_PAGE_FIRST + page.
constexpr UINT IDC_PAGE_FIRST = 6200;
constexpr UINT IDC_PAGE_LAST = 6210;
constexpr UINT IDC_LINK_STATUS = 6211;
constexpr UINT IDC_CONNECT = 6212;
constexpr UINT IDC_LANGUAGE = 6214;
constexpr UINT IDC_AUX_PAGE = 6215;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterSwitchChDialog();
}  // namespace zorbel::resources
