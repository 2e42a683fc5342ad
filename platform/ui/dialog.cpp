/*
 * Runs dialogs built from templates: CreateFromTemplate makes the window and its controls, sends
 * WM_INITDIALOG, then places, shows and focuses it. Create uses it modeless; DoModal uses it
 * modally, runs RunModalLoop while the owner's input is held, then hides and destroys the window.
 * EndDialog ends that loop, or, when called before the loop has started, records the result so
 * DoModal skips the loop. Keyboard messages go from PreTranslateMessage to IsDialogMessage, which
 * turns Enter, Escape and Tab into button commands and focus moves.
 */
#include "platform/ui/dialog.h"

#include "platform/core/trace.h"
#include "platform/ui/internal/uiinternal.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/winapp.h"
#include "platform/ui/window.h"
#include "platform/ui/wndclass.h"

namespace {

// Class name every dialog window made here is created with.
constexpr LPCTSTR kDialogClass = "#32770";

// Needs both a push-button type (plain, default or owner-drawn) and a WM_GETDLGCODE answer with a
// button bit; a handle with no CWnd counts as no button.
bool IsPushButton(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return false;
  const DWORD type = w->GetStyle() & BS_TYPEMASK;
  return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW) &&
         (SendMessage(h, WM_GETDLGCODE, 0, 0) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
             0;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Does nothing once the control object has a window, so repeated UpdateData calls attach it only
  // the first time; a missing id is only traced.
  if (!pDX || !pDX->m_pDlgWnd || rControl.m_hWnd) return;
  if (!rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd))
    TRACE("DDX_Control: dialog has no control %d\n", nIDC);
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  // Destroying the object also destroys a window that is still open.
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  // The template id, help id and parent are stored even when no template is then found.
  m_nIDTemplate = nIDTemplate;
  m_nIDHelp = nIDTemplate;
  m_pParentWnd = pParentWnd;
  const zorbel::DialogTemplate* t = zorbel::FindDialogTemplate(nIDTemplate);
  if (!t) {
    TRACE("CDialog::Create: no dialog template %u\n", nIDTemplate);
    return FALSE;
  }
  m_bModal = false;
  return CreateFromTemplate(*t, pParentWnd, false);
}

BOOL CDialog::CreateFromTemplate(const zorbel::DialogTemplate& t, CWnd* pParentWnd, bool modal) {
  if (m_hWnd) return FALSE;
  const bool child = zorbel::IsChildStyle(t.style);
  HWND parent = nullptr;
  POINT origin{0, 0};
  if (child) {
    // A child-style dialog needs a parent with a window; top-level dialogs fall back to the main
    // window as owner, or to none.
    if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
    parent = pParentWnd->m_hWnd;
  } else {
    CWnd* owner = pParentWnd ? pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    // A dialog never owns itself, and an owner object without a window is dropped.
    if (owner == this || (owner && !owner->m_hWnd)) owner = nullptr;
    if (owner) {
      parent = owner->m_hWnd;
      // Unless DS_ABSALIGN, template positions are relative to the owner's client area: a template
      // origin of (10,10) pixels with the owner's client origin at screen (200,150) places the
      // dialog at (210,160).
      if (!(t.style & DS_ABSALIGN)) ::ClientToScreen(parent, &origin);
    }
  }
  const CRect px = zorbel::DialogRectToPixels(t.x, t.y, t.cx, t.cy);
  // Created hidden; whether it shows is decided after WM_INITDIALOG.
  if (!CreateEx(t.exStyle, kDialogClass, t.caption, t.style & ~static_cast<DWORD>(WS_VISIBLE),
                px.left + origin.x, px.top + origin.y, px.Width(), px.Height(), parent, nullptr))
    return FALSE;

  const HFONT font = zorbel::ui::DialogFont();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // A control that can't be created is traced, its object released and skipped; the rest of the
  // dialog is still built.
  for (const zorbel::DialogItemTemplate& item : t.items) {
    CWnd* control = zorbel::ui::NewClassObject(item.className);
    const CRect r = zorbel::DialogRectToPixels(item.x, item.y, item.cx, item.cy);
    if (!control->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top,
                           r.Width(), r.Height(), m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)))) {
      TRACE("dialog %u: control %u could not be made\n", t.id, item.id);
      zorbel::ui::ReleaseLayerObject(control);
      continue;
    }
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }

  // The first tab stop goes in WPARAM as the suggested focus; the rectangle taken before
  // WM_INITDIALOG shows later whether the dialog moved itself.
  CWnd* first = GetNextDlgTabItem(nullptr);
  CRect made;
  GetWindowRect(&made);
  const LRESULT setFocus =
      SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), 0);
  if (!m_hWnd) return FALSE;  // destroyed by its own initialisation
  // A modal dialog that did not place itself while it initialised opens centred over its owner.
  CRect placed;
  GetWindowRect(&placed);
  // Centres when DS_CENTER is set, or for a modal dialog that neither moved nor became visible
  // during WM_INITDIALOG.
  if (!child && ((t.style & DS_CENTER) || (modal && placed == made && !IsWindowVisible()))) CenterWindow();
  if (!modal && (t.style & WS_VISIBLE)) ShowWindow(SW_SHOW);
  // A non-zero WM_INITDIALOG answer asks for the default focus: the first tab stop, or the dialog
  // itself when there is none; child dialogs and hidden modeless ones take no focus.
  if (setFocus && !child && (modal || (t.style & WS_VISIBLE))) {
    if (CWnd* f = GetNextDlgTabItem(nullptr))
      f->SetFocus();
    else
      SetFocus();
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  const zorbel::DialogTemplate* t = zorbel::FindDialogTemplate(m_nIDTemplate);
  // Returns -1 without a template or when the window already exists; otherwise the result
  // EndDialog set, still -1 when the dialog ended without one.
  if (!t || m_hWnd) return -1;
  CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
  if (owner == this || (owner && !owner->m_hWnd)) owner = nullptr;
  const HWND hOwner = owner ? owner->m_hWnd : nullptr;
  // Holds the owner's input for the dialog's lifetime; it is released before the owner is
  // reactivated.
  CInputHold ownerHold(hOwner);
  m_nModalResult = -1;
  m_bModal = true;
  m_bEndedEarly = false;
  if (CreateFromTemplate(*t, owner, true)) {
    if (!m_bEndedEarly) RunModalLoop(MLF_SHOWONIDLE);
    // Hidden first, so the owner is reactivated before the window is destroyed.
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  }
  ownerHold.Release();
  if (hOwner && ::IsWindow(hOwner)) ::SetActiveWindow(hOwner);
  if (m_hWnd) DestroyWindow();
  m_bModal = false;
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  if (!m_bModal) {
    // A modeless dialog stays; it only goes out of sight.
    if (m_hWnd) ShowWindow(SW_HIDE);
    return;
  }
  // WF_MODALLOOP tells whether RunModalLoop is running; before it runs, the result is kept and
  // m_bEndedEarly makes DoModal skip the loop.
  if (m_nFlags & WF_MODALLOOP) {
    EndModalLoop(nResult);
  } else {
    m_nModalResult = nResult;
    m_bEndedEarly = true;
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Returns TRUE whatever DoDataExchange does, so OnOK always goes on to EndDialog.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Only keyboard messages reach IsDialogMessage, and only after the base class has declined them.
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  return IsDialogMessage(pMsg);
}

BOOL CDialog::IsDialogMessage(LPMSG lpMsg) {
  if (!lpMsg || !m_hWnd) return FALSE;
  // Takes only key presses aimed at the dialog or one of its descendants; a control answering
  // DLGC_WANTALLKEYS keeps every key.
  if (lpMsg->hwnd != m_hWnd && !IsChild(FromHandle(lpMsg->hwnd))) return FALSE;
  if (lpMsg->message != WM_KEYDOWN) return FALSE;
  const HWND target = lpMsg->hwnd;
  const LRESULT code = ::SendMessage(target, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
  if (code & DLGC_WANTALLKEYS) return FALSE;
  switch (lpMsg->wParam) {
    // Enter on a focused push button clicks that button; elsewhere it clicks the id from
    // DM_GETDEFID. A disabled target swallows the key without a command.
    case VK_RETURN: {
      UINT id = 0;
      HWND button = nullptr;
      if (target != m_hWnd && IsPushButton(target)) {
        button = target;
        id = static_cast<UINT>(::GetDlgCtrlID(target));
      } else {
        id = LOWORD(GetDefID());
        if (CWnd* w = GetDlgItem(static_cast<int>(id))) button = w->m_hWnd;
      }
      if (button && !::IsWindowEnabled(button)) return TRUE;
      SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(button));
      return TRUE;
    }
    // Escape sends IDCANCEL even without a Cancel control (with a null handle), unless that
    // control exists and is disabled.
    case VK_ESCAPE: {
      CWnd* cancel = GetDlgItem(IDCANCEL);
      if (cancel && !cancel->IsWindowEnabled()) return TRUE;
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
      return TRUE;
    }
    case VK_TAB:
      // A control wanting Tab keeps it; with Shift held, whose key state is then negative, focus
      // moves backwards.
      if (code & DLGC_WANTTAB) return FALSE;
      if (GetKeyState(VK_SHIFT) < 0)
        PrevDlgCtrl();
      else
        NextDlgCtrl();
      return TRUE;
    default:
      return FALSE;
  }
}

void CDialog::NextDlgCtrl() const {
  if (CWnd* next = GetNextDlgTabItem(GetFocus(), FALSE)) next->SetFocus();
}

void CDialog::PrevDlgCtrl() const {
  if (CWnd* prev = GetNextDlgTabItem(GetFocus(), TRUE)) prev->SetFocus();
}

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing a dialog is its Cancel.
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case DM_GETDEFID: {
      // With no default set, IDOK is reported; DC_HASDEFID in the high word marks the low word as
      // a default id.
      const UINT id = m_nDefId ? m_nDefId : static_cast<UINT>(IDOK);
      return MAKELONG(static_cast<WORD>(id), DC_HASDEFID);
    }
    case DM_SETDEFID:
      m_nDefId = static_cast<UINT>(wParam);
      return TRUE;
    case WM_ERASEBKGND:
      return zorbel::ui::EraseDialogBackground(m_hWnd, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
