#include "controls/comboxbtn.h"

#include <algorithm>

#include "controls/skin.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

using namespace zorbel::controls;

namespace {
constexpr int kNotch = 120;
constexpr int kCaptionHeight = 14;
constexpr int kCaptionLeft = 2, kArrowRoom = 20, kArrowRight = 5;

void MakeCaptionFont(CFont& font) {
  font.CreateFont(kCaptionHeight, 0, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_CHARACTER_PRECIS,
                  CLIP_LH_ANGLES, DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}
}  // namespace

BEGIN_MESSAGE_MAP(CComboxBtn, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
ON_WM_SETCURSOR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_DROPLIST_SELCHANGE, OnDropListSelChange)
END_MESSAGE_MAP()

CComboxBtn::CComboxBtn() {
  MakeCaptionFont(m_fontNormal);
  MakeCaptionFont(m_fontHover);
  m_hHand = LoadHandCursor();
}

CComboxBtn::~CComboxBtn() = default;

void CComboxBtn::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

// ---- Set-up and list operations ----------------------------------------------------------------

void CComboxBtn::SetBitmaps(UINT nNormal, UINT nHover) {
  m_nNormalId = nNormal;
  m_nHoverId = nHover;
  CBitmap& face = m_face.For(nNormal);
  if (face.GetSafeHandle() != nullptr) ResizeToBitmap(this, face);
}

void CComboxBtn::SetTextColors(COLORREF crNormal, COLORREF crHover) {
  if (crNormal == m_crNormal && crHover == m_crHover) return;
  m_crNormal = crNormal;
  m_crHover = crHover;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

BOOL CComboxBtn::CreateDropList(CWnd* /*pPage*/, UINT nNotifyId) {
  GetClientRect(&m_rcClient);
  m_nDropWidth = m_rcClient.Width();
  auto drop = std::make_unique<CDropWnd>();
  if (!drop->Create(this, nNotifyId)) return FALSE;
  m_pDrop = std::move(drop);
  m_pDrop->m_pList->SetFont(&m_fontNormal);
  m_nNotifyId = nNotifyId;
  return TRUE;
}

int CComboxBtn::AddString(LPCTSTR lpszItem) { return List() != nullptr ? List()->AddString(lpszItem) : -1; }

void CComboxBtn::ResetContent() {
  if (List() != nullptr) List()->ResetContent();
  m_nShown = -1;
}

int CComboxBtn::GetCurSel() const { return List() != nullptr ? List()->GetCurSel() : -1; }

void CComboxBtn::ShowItemText(int nIndex) {
  CString text;
  List()->GetText(nIndex, text);
  SetWindowText(text);
  m_nShown = nIndex;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CComboxBtn::ShownItem() const {
  CDropListBox* list = List();
  CString caption, text;
  GetWindowText(caption);
  if (m_nShown >= 0 && m_nShown < list->GetCount()) {
    list->GetText(m_nShown, text);
    if (text == caption) return m_nShown;
  }
  for (int i = 0; i < list->GetCount(); ++i) {
    list->GetText(i, text);
    if (text == caption) return i;
  }
  return -1;
}

void CComboxBtn::SetCurSel(int nIndex) {
  // Values from the box or a file may name an item this list lacks.
  if (List() == nullptr || nIndex < 0 || nIndex >= List()->GetCount()) return;
  List()->SetCurSel(nIndex);
  ShowItemText(nIndex);
}

void CComboxBtn::PostSelChange(int nIndex) {
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_DROPLIST_SELCHANGE, m_nNotifyId, nIndex);
}

// ---- Painting ----------------------------------------------------------------------------------

void CComboxBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) { DrawFace(CDC::FromHandle(lpDIS->hDC), lpDIS->itemState); }

CRect CComboxBtn::CaptionRect() const {
  CRect text;
  GetClientRect(&text);
  text.left += kCaptionLeft;
  text.right -= kArrowRoom;  // the caption never covers the arrow
  return text;
}

CFont* CComboxBtn::CaptionFont(CDC* pDC) {
  CString caption;
  GetWindowText(caption);
  return CaptionFontFor(pDC, caption);
}

CFont* CComboxBtn::CaptionFontFor(CDC* pDC, const CString& caption) {
  return FittingCaptionFont(pDC, caption, CaptionRect(), m_bHover ? &m_fontHover : &m_fontNormal,
                            kCaptionHeight);
}

void CComboxBtn::DrawFace(CDC* pDC, UINT nState) {
  if (pDC == nullptr) return;
  CString caption;
  GetWindowText(caption);
  pDC->SetBkMode(TRANSPARENT);

  const BOOL disabled = (nState & ODS_DISABLED) != 0;
  CBitmap* face = nullptr;
  if (m_nNormalId != 0) {
    face = m_bHover && !disabled ? &m_hoverFace.For(m_nHoverId) : &m_face.For(m_nNormalId);
    if (face->GetSafeHandle() != nullptr) ResizeToBitmap(this, *face);
  }
  CRect client;
  GetClientRect(&client);
  CBitmap* disabledFace = disabled ? &m_disabledFace.For(kDisabledFaceId) : nullptr;
  if (disabledFace && disabledFace->GetSafeHandle() != nullptr) {
    DrawStretched(pDC, *disabledFace, client);
  } else {
    if (face && face->GetSafeHandle() != nullptr)
      DrawStretched(pDC, *face, client);
    else
      pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // The drop-down arrow, drawn at the scale over the face: nine units wide, five from the
    // right edge, five high round the middle row.
    const int right = client.right - kArrowRight, middle = client.top + client.Height() / 2;
    zorbel::DrawArrow(*pDC, CRect(right - 9, middle - 2, right, middle + 3), zorbel::ArrowWay::kDown,
                      kArrowColour);
  }

  if (caption.IsEmpty()) return;
  CFont* oldFont = pDC->SelectObject(CaptionFont(pDC));
  pDC->SetTextColor(disabled ? kDisabledCaption : m_bHover ? m_crHover : m_crNormal);
  CRect text = CaptionRect();
  pDC->DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER);
  pDC->SelectObject(oldFont);
}

// ---- The pop-up --------------------------------------------------------------------------------

void CComboxBtn::ShowDropList() {
  CRect button = m_rcClient;
  ClientToScreen(&button);
  CRect work;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);

  CDropListBox* list = List();
  // Whole rows only: a list that scrolls ends with a whole row, not half of one.
  const int rowHeight = list->GetItemHeight(0);
  int height = rowHeight > 0 ? std::max(1, kMaxDropHeight / rowHeight) * rowHeight : kMaxDropHeight;
  const int items = list->GetCount() * rowHeight;
  if (list->GetCount() > 0 && items < height) height = items;

  CRect r(button.left, button.bottom - 1, button.left + m_nDropWidth, button.bottom + height);
  if (r.bottom > work.bottom)
    r = CRect(button.left, button.top - height, button.left + m_nDropWidth, button.top);
  // Keep the whole list on the work area, whichever edge the button is near.
  if (r.top < work.top) r.OffsetRect(0, work.top - r.top);
  if (r.bottom > work.bottom) r.bottom = work.bottom;
  if (r.right > work.right) r.OffsetRect(work.right - r.right, 0);
  if (r.left < work.left) r.OffsetRect(work.left - r.left, 0);
  m_rcDrop = r;

  m_pDrop->MoveWindow(&m_rcDrop, FALSE);
  CRect listRect;
  list->GetWindowRect(&listRect);
  if (listRect.bottom != m_rcDrop.bottom) {
    listRect.bottom = m_rcDrop.bottom;
    listRect.InflateRect(1, 1);
    m_pDrop->MoveWindow(&listRect, TRUE);
  }
  m_pDrop->ShowWindow(SW_SHOWNORMAL);
}

// ---- Input -------------------------------------------------------------------------------------

void CComboxBtn::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bHover = FALSE;
  bool opened = false;
  if (m_pDrop) {
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_pDrop->TakeClosedByPress(screen)) {
      // This press took the focus from the open list and so closed it.
    } else if (m_pDrop->m_nShowStatus != 0) {
      if (!m_rcDrop.PtInRect(screen)) m_pDrop->ShowWindow(SW_HIDE);
    } else {
      ShowDropList();
      opened = true;
    }
  }
  Invalidate(TRUE);
  // Taking the focus from an open list closes it.
  CButton::OnLButtonDown(nFlags, point);
  // The list opened by this press takes the focus at once (not only once the pointer has moved
  // over the button): the next click anywhere else, Escape or a switch to another window or
  // page then closes it, so it never floats over a page it does not belong to.
  if (opened && m_pDrop->IsWindowVisible()) List()->SetFocus();
}

void CComboxBtn::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bHover) {
    m_bHover = TRUE;
    Invalidate(FALSE);
  }
  TrackMouse(this, TME_LEAVE | TME_HOVER, 1);
  if (m_bListFocusOnHover && point != m_ptLast) {
    m_ptLast = point;
    // Only a list that is really open takes the focus.
    CDropListBox* list = List();
    if (list != nullptr && m_pDrop->IsWindowVisible() && CWnd::GetFocus() != list) list->SetFocus();
  }
  CButton::OnMouseMove(nFlags, point);
}

void CComboxBtn::OnMouseLeave() {
  m_bHover = FALSE;
  Invalidate(FALSE);
}

void CComboxBtn::OnMouseHover(UINT /*nFlags*/, CPoint /*point*/) {}

BOOL CComboxBtn::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  ShowHandOrArrow(m_hHand, m_bUseHand);
  return TRUE;
}

void CComboxBtn::OnSetFocus(CWnd* pOldWnd) {
  if (m_pDrop && CWnd::GetFocus() == m_pDrop.get()) return;
  CButton::OnSetFocus(pOldWnd);
}

void CComboxBtn::OnKillFocus(CWnd* pNewWnd) {
  m_bHover = FALSE;
  CButton::OnKillFocus(pNewWnd);
}

void CComboxBtn::OnSize(UINT nType, int cx, int cy) {
  CButton::OnSize(nType, cx, cy);
  GetClientRect(&m_rcClient);
}

BOOL CComboxBtn::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  m_nWheel += zDelta;
  if (m_nWheel > kNotch) m_nWheel = kNotch;
  if (m_nWheel < -kNotch) m_nWheel = -kNotch;
  CDropListBox* list = List();
  const int count = list != nullptr ? list->GetCount() : 0;
  // A notch toward the user is the next item, away from the user the previous one, from the item
  // the caption shows: the list may still hold an item it was passed over on and closed without
  // a pick. An empty list has nothing to step to.
  if (count > 0 && (m_nWheel == kNotch || m_nWheel == -kNotch)) {
    const int shown = ShownItem();
    int index = m_nWheel == -kNotch ? shown + 1 : shown - 1;
    if (index > count - 1) index = count - 1;
    if (index < 0) index = 0;
    SetCurSel(index);
    PostSelChange(index);
    m_nWheel = 0;
  }
  return CButton::OnMouseWheel(nFlags, zDelta, pt);
}

LRESULT CComboxBtn::OnDropListSelChange(WPARAM wParam, LPARAM /*lParam*/) {
  const int index = static_cast<int>(wParam);
  if (List() == nullptr || index < 0 || index >= List()->GetCount()) return 1;
  m_bHover = TRUE;
  ShowItemText(index);
  PostSelChange(index);
  List()->SetLastSel(index);
  return 1;
}
