// The colours every page shares.
#pragma once

#include "platform/core/types.h"

namespace zorbel::pages {
inline constexpr COLORREF kPageBackground = RGB(35, 61, 78);
inline constexpr COLORREF kPagePanel = RGB(30, 52, 66);
// Text colours read at 4.5:1 or better on the page, panel and settings backgrounds.
inline constexpr COLORREF kCaptionText = RGB(143, 164, 172);
inline constexpr COLORREF kValueText = RGB(131, 166, 180);
inline constexpr COLORREF kButtonText = RGB(126, 157, 169);
inline constexpr COLORREF kSelectedText = RGB(255, 0, 0);
inline constexpr COLORREF kCheckedTypeText = RGB(0, 0, 0);
inline constexpr COLORREF kHiddenStaticBk = RGB(43, 50, 56);
// A red that reads on the dark backgrounds, for notes and warnings in plain text.
inline constexpr COLORREF kNoteText = RGB(255, 128, 128);
}  // namespace zorbel::pages
