// The frame of the volume panel and its two pages: a page frame that fills all of its client area
// with the panel's own colour.
#pragma once

#include "controls/xpbutton.h"
#include "pages/pagedlg.h"
#include "platform/core/types.h"

inline constexpr COLORREF kSettingsPanelBack = RGB(33, 57, 72);
// The volumes' values on the panel: 5:1, so that a round figure such as "0", whose strokes never
// cover a whole pixel, still reaches 4.5:1 as drawn.
inline constexpr COLORREF kSettingsValueText = RGB(137, 174, 189);
// Titles on a dark band, captions, and the code boxes' two backgrounds. The titles' colour stands
// 5.5:1 on the band, so that their anti-aliased strokes still reach 4.5:1 as drawn.
inline constexpr COLORREF kSettingsTitleBack = RGB(44, 72, 91);
inline constexpr COLORREF kSettingsTitleText = RGB(89, 212, 228);
inline constexpr COLORREF kSettingsButtonText = RGB(76, 123, 144);
inline constexpr COLORREF kSettingsCheckedText = RGB(87, 203, 219);
inline constexpr COLORREF kEditEnabledBack = RGB(255, 255, 255);
inline constexpr COLORREF kEditDisabledBack = RGB(209, 209, 209);

// One face for the three unchecked states, one for the three checked ones.
void SetButtonFaces(CXPButton& button, UINT unchecked, UINT checked);

class CSettingsPanelDlg : public CPageDlg {
 public:
  explicit CSettingsPanelDlg(UINT nIDTemplate, CWnd* pParent = nullptr) : CPageDlg(nIDTemplate, pParent) {}

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
