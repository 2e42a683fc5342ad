// Test scaffolding: a small dialog for trying the window layer on a real display: statics and buttons in the
// program's dark palette, with Chinese and Latin text.
#pragma once

#include "platform/core/types.h"

namespace guitest {

inline constexpr UINT IDD_DEMO = 60001;
inline constexpr UINT IDC_DEMO_TITLE = 60010;
inline constexpr UINT IDC_DEMO_STATUS = 60011;
inline constexpr UINT IDC_DEMO_CONNECT = 60020;
inline constexpr UINT IDC_DEMO_HIDE = 60021;

// The dark palette (colour values with blue in the high byte).
inline constexpr COLORREF kDemoBackground = 0x4E3D23;
inline constexpr COLORREF kDemoButtonFace = 0x8A850D;
inline constexpr COLORREF kDemoText = 0xFFFFFF;

void RegisterDemoDialog();

}  // namespace guitest
