// The program's own resources that are not dialog templates: the string table. Icon 128 is a
// picture in resources/icons (drawn by scripts/drawicons.py); the hand cursor 139 is an outline the
// skin draws at the screen's scale (controls/skin.h).
#pragma once

#include "platform/core/types.h"

constexpr UINT IDR_MAINFRAME = 128;  // the application icon
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDP_SOCKETS_INIT_FAILED = 103;

namespace zorbel::resources {
// Fills the string table; calling it again does no harm.
void RegisterAppResources();
}  // namespace zorbel::resources
