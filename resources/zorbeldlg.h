// Dialog templates of the main window and its about box.
#pragma once

#include "platform/core/types.h"
#include "resources/appresources.h"  // the icon id

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_ZORBEL_DIALOG = 102;

// Main window controls.
constexpr UINT IDC_MAIN_LOGO = 6505;
constexpr UINT IDC_MAIN_TITLE = 6500;
constexpr UINT IDC_MAIN_LINK = 6501;
constexpr UINT IDC_MAIN_HIDE = 6213;
constexpr UINT IDC_MAIN_CODE_LABEL = 6529;
constexpr UINT IDC_MAIN_CODE = 6528;
constexpr UINT IDC_MAIN_MINIMIZE = 6502;
constexpr UINT IDC_MAIN_MAXIMIZE = 6503;
constexpr UINT IDC_MAIN_CLOSE = 6504;
constexpr UINT IDC_MAIN_GRAPH = 6506;

// About box.
constexpr UINT IDC_ABOUT_ICON = 6507;
constexpr UINT IDC_ABOUT_VERSION = 6508;
constexpr UINT IDC_ABOUT_RIGHTS = 6509;

// Bitmaps of the title strip.
constexpr UINT IDB_MAIN_LOGO = 233;
constexpr UINT IDB_MAIN_MINIMIZE = 234;
constexpr UINT IDB_MAIN_CLOSE = 235;
constexpr UINT IDB_MAIN_MAXIMIZE = 236;
constexpr UINT IDB_MAIN_HIDE_CHECKED = 265;
constexpr UINT IDB_MAIN_HIDE = 266;

namespace zorbel::resources {
// Registers the two templates above; calling it again does no harm.
void RegisterMainDialogs();
}  // namespace zorbel::resources
