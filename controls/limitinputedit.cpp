/*
 * Filters typed characters and paints the box in its own colours. OnChar passes a character on to
 * default handling only when IsAcceptedChar allows it: backspace always, digits alone in digits
 * mode, otherwise a nonzero ASCII code listed in g_ValidChars. Colour setters and every text
 * change call InvalidateUnderControl for the control. CtlColor rebuilds its brush on each call.
 */
#include "controls/limitinputedit.h"

#include <cstring>

#include "controls/statictrans.h"
#include "model/datadefine.h"
#include "platform/gfx/dc.h"

BEGIN_MESSAGE_MAP(CLimitInputEdit, CEdit)
ON_WM_CHAR()
ON_WM_CTLCOLOR_REFLECT()
ON_CONTROL_REFLECT(EN_CHANGE, OnTextChanged)
ON_CONTROL_REFLECT(EN_UPDATE, OnTextChanged)
END_MESSAGE_MAP()

void CLimitInputEdit::SetTextColor(COLORREF color) {
  m_crText = color;
  InvalidateParentRect();
}

void CLimitInputEdit::SetBkColor(COLORREF color) {
  m_crBk = color;
  InvalidateParentRect();
}

void CLimitInputEdit::InvalidateParentRect() { zorbel::controls::InvalidateUnderControl(this); }

bool CLimitInputEdit::IsAcceptedChar(UINT nChar, BOOL bDigitsOnly) {
  if (nChar == 8) return true;  // Backspace always works
  if (bDigitsOnly) return nChar >= '0' && nChar <= '9';
  // Lead bytes of double-byte characters and everything else above ASCII are refused with the
  // rest of what the box cannot store.
  if (nChar == 0 || nChar > 0x7F) return false;
  // The search covers strlen bytes, so the terminating zero never matches.
  return std::memchr(g_ValidChars, static_cast<int>(nChar), std::strlen(g_ValidChars)) != nullptr;
}

void CLimitInputEdit::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  if (IsAcceptedChar(nChar, m_bDigitsOnly)) Default();
}

HBRUSH CLimitInputEdit::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  // Deleting the last call's brush first keeps at most one alive; with -1 none remains.
  m_brBk.DeleteObject();
  if (pDC == nullptr) return nullptr;
  HBRUSH brush;
  if (m_crBk == static_cast<COLORREF>(-1)) {
    brush = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  } else {
    m_brBk.CreateSolidBrush(m_crBk);
    brush = m_brBk;
    pDC->SetBkColor(m_crBk);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crText);
  return brush;
}

void CLimitInputEdit::OnTextChanged() { InvalidateParentRect(); }
