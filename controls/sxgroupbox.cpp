/*
 * Paints a group box itself. PreSubclassWindow records the caption, its alignment, and the frame
 * rectangle inside any edge styles, once. OnPaint draws a frame that leaves a gap for the caption
 * in the configured colours, switching to the system shadow and highlight while disabled. The
 * setters store values and optionally invalidate; the frame rectangle is never recomputed.
 */
#include "controls/sxgroupbox.h"

#include <cstring>

#include "platform/core/trace.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"

CSXLogFont::CSXLogFont(int nHeightTenths, int nWeight, BYTE bItalic, LPCTSTR lpszFace) : LOGFONT{} {
  lfHeight = nHeightTenths;
  lfWeight = nWeight;
  lfItalic = bItalic;
  // The zero-initialised base, plus copying at most size − 1 characters, keeps the face name
  // terminated.
  ASSERT(std::strlen(lpszFace) < sizeof lfFaceName);
  std::strncpy(lfFaceName, lpszFace, sizeof lfFaceName - 1);
  lfOutPrecision = OUT_STROKE_PRECIS;
  lfClipPrecision = CLIP_STROKE_PRECIS;
  lfQuality = PROOF_QUALITY;
  lfPitchAndFamily = 0;
}

namespace {
// Extended styles that hide the caption.
constexpr DWORD kNoCaptionStyles = 0x40 /* WS_EX_MDICHILD */ | WS_EX_TOOLWINDOW;
}  // namespace

BEGIN_MESSAGE_MAP(CSXGroupBox, CButton)
ON_WM_PAINT()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CSXGroupBox::CSXGroupBox()
    : m_crFrame1(::GetSysColor(COLOR_BTNSHADOW)),
      m_crFrame2(::GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crSysShadow(::GetSysColor(COLOR_BTNSHADOW)),
      m_crSysHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)) {
  // CreatePointFontIndirect reads lfHeight in tenths of a point, so 90 gives a 9-point font.
  const CSXLogFont lf(90, 100, FALSE, "Arial");
  m_font.CreatePointFontIndirect(&lf);
}

void CSXGroupBox::PreSubclassWindow() {
  GetWindowText(m_strCaption);
  const DWORD style = GetStyle();
  const DWORD align = style & BS_CENTER;
  // BS_CENTER covers both the left and the right bit, so the mask yields left, right, centre or
  // neither. Neither is treated as left.
  m_nAlign = align == BS_RIGHT ? BS_RIGHT : (align == BS_CENTER ? BS_CENTER : BS_LEFT);

  GetWindowRect(&m_rcFrame);
  ScreenToClient(&m_rcFrame);
  const DWORD ex = GetExStyle();
  if (ex & WS_EX_DLGMODALFRAME) {
    m_rcFrame.DeflateRect(2 * ::GetSystemMetrics(SM_CXEDGE), 2 * ::GetSystemMetrics(SM_CYEDGE));
    // Example with 2-pixel edges: a modal frame shrinks each side by 4, then the left side moves
    // back out by 1.
    m_rcFrame.left--;
  }
  if (ex & WS_EX_CLIENTEDGE) {
    m_rcFrame.DeflateRect(::GetSystemMetrics(SM_CXEDGE) + 1, ::GetSystemMetrics(SM_CYEDGE) + 1);
    m_rcFrame.left--;
    if (ex & WS_EX_DLGMODALFRAME) m_rcFrame.right++;
  }
  if (ex & WS_EX_STATICEDGE) {
    m_rcFrame.DeflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
    m_rcFrame.left--;
  }
  m_bHideCaption = (ex & kNoCaptionStyles) != 0;
  CButton::PreSubclassWindow();
}

void CSXGroupBox::SetTextColor(COLORREF color, BOOL bRedraw) {
  m_crText = color;
  if (bRedraw && GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CSXGroupBox::SetBorderColor(COLORREF color, BOOL bRedraw) {
  // Because 0 is the reset value, pure black cannot be chosen as a border colour.
  m_crFrame1 = color != 0 ? color : m_crSysShadow;
  m_crFrame2 = color != 0 ? color : m_crSysHighlight;
  if (bRedraw && GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CSXGroupBox::SetText(const CString& text, BOOL bRedraw) {
  m_strCaption = text;
  if (GetSafeHwnd() == nullptr) return;
  SetWindowText(text);
  if (bRedraw) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CSXGroupBox::OnPaint() {
  CPaintDC dc(this);
  const int saved = dc.SaveDC();
  // The top line sits half a line of the DC's own font down, whatever the caption font.
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const int h0 = tm.tmHeight;
  CFont* oldFont = dc.SelectObject(&m_font);
  const int w = m_strCaption.IsEmpty() ? 0 : dc.GetTextExtent(m_strCaption).cx;

  // The right and bottom sides on the last column and row inside the control, so all four show.
  const CRect f(m_rcFrame.left, m_rcFrame.top, m_rcFrame.right - 1, m_rcFrame.bottom - 1);
  const int y = f.top + h0 / 2 - 1;
  int x1 = f.left + m_nMargin;
  if (m_nAlign == BS_RIGHT) x1 = f.right - m_nMargin - w;
  if (m_nAlign == BS_CENTER) x1 = (f.Width() - w) / 2;
  // Example: left-aligned, with f.left 0 and a 40-pixel caption, gives x1 = 8 and x2 = 48. The
  // frame path starts at x1 and ends at x2, leaving that span of the top line open for the
  // caption.
  const int x2 = x1 + w;

  const BOOL enabled = IsWindowEnabled();
  CPen pen1(PS_SOLID, 0, enabled ? m_crFrame1 : m_crSysShadow);
  CPen pen2(PS_SOLID, 0, enabled ? m_crFrame2 : m_crSysHighlight);
  CPen* oldPen = dc.SelectObject(&pen1);
  for (CPen* pen : {&pen1, &pen2}) {
    dc.SelectObject(pen);
    dc.MoveTo(x1, y);
    dc.LineTo(f.left, y);
    dc.LineTo(f.left, f.bottom);
    dc.LineTo(f.right, f.bottom);
    dc.LineTo(f.right, y);
    dc.LineTo(x2, y);
  }

  const COLORREF oldColor = dc.SetTextColor(m_crText);
  dc.SetBkMode(TRANSPARENT);
  // The caption is drawn only while the control is enabled and no hiding extended style is set.
  if (!m_strCaption.IsEmpty() && !m_bHideCaption && enabled) {
    // A zero-height rectangle on the top line, with DT_VCENTER and DT_NOCLIP, centres the text
    // vertically on that line.
    CRect text(x1, y, x2, y);
    dc.DrawText(m_strCaption, &text, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  }
  dc.SelectObject(oldFont);
  dc.SetTextColor(oldColor);
  dc.SelectObject(oldPen);
  // Also undoes the transparent background mode, which has no explicit restore above.
  dc.RestoreDC(saved);
}

// No brush and no repaint of the parent: the parent's own colours apply, and a request that
// arrives while the parent paints cannot start another paint.
HBRUSH CSXGroupBox::CtlColor(CDC* /*pDC*/, UINT /*nCtlColor*/) { return nullptr; }
