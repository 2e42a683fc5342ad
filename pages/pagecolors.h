// The colours every page shares.
#pragma once

#include "platform/core/types.h"

namespace zorbel::pages {
inline constexpr COLORREF kPageBackground = RGB(35, 61, 78);
inline constexpr COLORREF kPagePanel = RGB(30, 52, 66);
inline constexpr COLORREF kCaptionText = RGB(109, 136, 147);
inline constexpr COLORREF kValueText = RGB(131, 166, 180);
inline constexpr COLORREF kButtonText = RGB(126, 157, 169);
inline constexpr COLORREF kSelectedText = RGB(255, 0, 0);
inline constexpr COLORREF kCheckedTypeText = RGB(0, 0, 0);
inline constexpr COLORREF kHiddenStaticBk = RGB(43, 50, 56);
}  // namespace zorbel::pages
