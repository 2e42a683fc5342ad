// The program's own resources that are not dialog templates: the string table, and where the tip
// of the program's hand cursor lies. Icon 128 and cursor 139 are pictures in resources/icons and
// resources/cursors (drawn by scripts/drawicons.py).
#pragma once

#include "platform/core/types.h"

constexpr UINT IDR_MAINFRAME = 128;  // the application icon
constexpr UINT IDC_HAND_CURSOR = 139;
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDP_SOCKETS_INIT_FAILED = 103;

namespace zorbel::resources {
// Fills the string table and registers the cursor's hot spot; calling it again does no harm.
void RegisterAppResources();
}  // namespace zorbel::resources
