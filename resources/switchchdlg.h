// Template of the page bar.
#pragma once

#include <iterator>

#include "platform/core/types.h"

constexpr UINT IDD_SWITCHCH = 140;
constexpr UINT IDC_LINK_STATUS = 6211;
constexpr UINT IDC_CONNECT = 6212;
constexpr UINT IDC_LANGUAGE = 6214;
constexpr UINT IDC_AUX_PAGE = 6215;
// The page buttons, left to right, are IDC_PAGE_FIRST + button; nothing follows them.
constexpr UINT IDC_PAGE_FIRST = 6220;

namespace zorbel::resources {
// Left edge of each page button (dialog units), one per button: the main window's page table
// (app/mainwindowpages.cpp) gives as many of its rows a button. The buttons are kPageButtonCx wide
// and end left of the link status label at kLinkStatusX, which the page table checks; the connect,
// Aux and language buttons follow the label.
constexpr int kPageX[] = {4, 41, 79, 116, 153, 191, 228, 265, 302, 340, 378};
constexpr int kPageButtonCx = 37;
constexpr int kLinkStatusX = 418;
static_assert(IDC_PAGE_FIRST > IDC_AUX_PAGE, "the page buttons' ids come last");

// Registers the template above; calling it again does no harm.
void RegisterSwitchChDialog();
}  // namespace zorbel::resources
