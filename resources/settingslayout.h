// Styles the settings page templates share; positions in them are pixels (PixelItem).
#pragma once

#include "platform/ui/controls/edit.h"
#include "platform/ui/windefs.h"

namespace zorbel::resources::settings {
inline constexpr DWORD kFace = BS_OWNERDRAW | WS_VISIBLE;
inline constexpr DWORD kSlider = SS_NOTIFY | SS_BITMAP | WS_VISIBLE;
inline constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
inline constexpr DWORD kTitle = SS_LEFT | SS_CENTERIMAGE | WS_VISIBLE;
inline constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE;
// The volume panel's pages are 240 pixels wide.
inline constexpr int kPanelWidth = 240;
}  // namespace zorbel::resources::settings
