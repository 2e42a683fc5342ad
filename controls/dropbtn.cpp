#include "controls/dropbtn.h"

#include <cstdlib>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"
#include "platform/ui/wndclass.h"

namespace {
constexpr COLORREF kListBk = CDropListBox::kBackColor;
constexpr COLORREF kHighlight = CDropListBox::kHighlightColor;
constexpr int kDefaultItemHeight = 16;
// While the list is open it looks after its owner this often: a page switch, a modal box or a
// minimised window hides or disables the owner without telling the list.
constexpr UINT_PTR kOwnerWatchTimer = 1;
constexpr UINT kOwnerWatchMs = 50;
}  // namespace

// ---- CDropListBox --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDropListBox, CListBox)
ON_WM_CREATE()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

int CDropListBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CListBox::OnCreate(lpCreateStruct) == -1) return -1;
  m_penFrame.CreatePen(PS_SOLID, 1, kListBk);
  m_brBk.CreateSolidBrush(kListBk);
  m_brHighlight.CreateSolidBrush(kHighlight);
  SetItemHeight(0, kDefaultItemHeight);
  return 0;
}

int CDropListBox::AddString(LPCTSTR lpszItem) {
  // Filling an emptied list: the second item brings back the remembered selection.
  if (GetCount() == 1) SetCurSel(m_nLastSel);
  m_items.push_back(ItemColors{});
  return CListBox::AddString(lpszItem);
}

void CDropListBox::ResetContent() {
  m_items.clear();
  m_nLastSel = 0;
  CListBox::ResetContent();
}

void CDropListBox::SetFont(CFont* pFont) {
  if (m_pFont != nullptr || pFont == nullptr) return;
  m_pFont = pFont;
  CWnd::SetFont(pFont, TRUE);
  LOGFONT lf{};
  pFont->GetLogFont(&lf);
  SetItemHeight(0, static_cast<UINT>(std::abs(lf.lfHeight)));
}

void CDropListBox::MeasureItem(LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) {}

void CDropListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  const int item = static_cast<int>(lpDIS->itemID);
  if (item < 0 || item >= GetCount()) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  GetText(item, m_strDraw);
  const ItemColors colors = item < static_cast<int>(m_items.size()) ? m_items[item] : ItemColors{};
  CRect rc(lpDIS->rcItem);
  rc.InflateRect(1, 1);
  const bool highlighted = (lpDIS->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
  CPen* oldPen = pDC->SelectObject(&m_penFrame);
  CBrush* oldBrush = pDC->SelectObject(highlighted ? &m_brHighlight : &m_brBk);
  const COLORREF oldText = pDC->SetTextColor(highlighted ? colors.highlightText : colors.text);
  pDC->Rectangle(&rc);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CRect text(lpDIS->rcItem);
  text.left = 4;
  text.right -= 5;
  CFont* oldFont = m_pFont != nullptr ? pDC->SelectObject(m_pFont) : nullptr;
  pDC->DrawText(m_strDraw, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

HBRUSH CDropListBox::CtlColor(CDC* /*pDC*/, UINT /*nCtlColor*/) { return m_brBk; }

void CDropListBox::OnKillFocus(CWnd* pNewWnd) {
  CListBox::OnKillFocus(pNewWnd);
  auto* popup = static_cast<CDropWnd*>(GetParent());
  if (popup == nullptr) return;
  popup->ShowWindow(SW_HIDE);
  // A press elsewhere activates its own window before the press itself arrives; remember it so
  // that a press on the combo button that closed the list does not open it again.
  if (::GetKeyState(VK_LBUTTON) < 0) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    popup->NoteClosedByPress(cursor);
  }
}

void CDropListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) {
    if (CWnd* popup = GetParent()) popup->ShowWindow(SW_HIDE);
    return;
  }
  CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDropListBox::OnMouseMove(UINT nFlags, CPoint point) {
  // Hot tracking: the item under the mouse is the selection (no notice). Only the first: a row
  // shown in part scrolls into view as it is selected, and the next row would then lie under the
  // mouse as well, and so on to the end of the list.
  for (int i = 0; i < GetCount(); ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    if (rc.PtInRect(point)) {
      SetCurSel(i);
      break;
    }
  }
  CListBox::OnMouseMove(nFlags, point);
}

// ---- CDropWnd ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDropWnd, CWnd)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_LBN_SELCHANGE(CDropListBox::kListId, OnSelChange)
END_MESSAGE_MAP()

CDropWnd::~CDropWnd() {
  if (m_list && m_list->GetSafeHwnd() != nullptr) m_list->DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CDropWnd::Create(CWnd* pOwner, UINT /*nNotifyId*/) {
  LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS, nullptr, nullptr, nullptr);
  // An owned top-level window, hidden until the combo button places and shows it.
  if (!CreateEx(WS_EX_TOPMOST, cls, "", WS_POPUP, 0, 0, 0, 0,
                pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  m_list = std::make_unique<CDropListBox>();
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS |
                      LBS_OWNERDRAWFIXED | LBS_NOTIFY;
  if (!m_list->Create(style, CRect(0, 0, 0, 0), this, CDropListBox::kListId)) {
    m_list.reset();
    return FALSE;
  }
  m_pList = m_list.get();
  m_pOwner = pOwner;
  return TRUE;
}

BOOL CDropWnd::TakeClosedByPress(CPoint screen) {
  const BOOL closed = m_bClosedByPress && screen == m_ptClosedAt;
  m_bClosedByPress = FALSE;
  return closed;
}

void CDropWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) {
    CRect rc;
    GetClientRect(&rc);
    m_pList->MoveWindow(&rc, TRUE);
  }
}

void CDropWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  m_nShowStatus = nStatus;
  CWnd::OnShowWindow(bShow, nStatus);
  if (bShow) {
    m_rcOwnerWindow = OwnerWindowRect();
    SetTimer(kOwnerWatchTimer, kOwnerWatchMs, nullptr);
  } else
    KillTimer(kOwnerWatchTimer);
}

void CDropWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kOwnerWatchTimer) return CWnd::OnTimer(nIDEvent);
  // Also a list shown again with its restored owner: it no longer has the focus, so no click
  // elsewhere would close it.
  // A window that moved (the desktop's move too) leaves the list where it no longer belongs.
  if (!OwnerTakesPicks() || CWnd::GetFocus() != m_pList || OwnerWindowRect() != m_rcOwnerWindow)
    ShowWindow(SW_HIDE);
}

CRect CDropWnd::OwnerWindowRect() const {
  CRect rc;
  CWnd* top =
      m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr ? m_pOwner->GetTopLevelParent() : nullptr;
  if (top != nullptr) top->GetWindowRect(&rc);
  return rc;
}

BOOL CDropWnd::OwnerTakesPicks() const {
  if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr || !m_pOwner->IsWindowVisible()) return FALSE;
  CWnd* top = m_pOwner->GetTopLevelParent();
  for (HWND h = m_pOwner->GetSafeHwnd(); h != nullptr;
       h = top && h == top->GetSafeHwnd() ? nullptr : ::GetParent(h))
    if (!::IsWindowEnabled(h)) return FALSE;
  return top == nullptr || !top->IsIconic();
}

void CDropWnd::OnSelChange() {
  ShowWindow(SW_HIDE);
  CRect rc;
  GetWindowRect(&rc);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  if (rc.PtInRect(cursor)) {
    if (OwnerTakesPicks()) m_pOwner->SendMessage(WM_DROPLIST_SELCHANGE, m_pList->GetCurSel(), 0);
  } else {
    // A keyboard change while the mouse is elsewhere is no pick.
    m_pList->SetCurSel(m_pList->GetLastSel());
  }
}
