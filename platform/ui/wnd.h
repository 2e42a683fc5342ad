// CWnd: a window object bound to a window handle, with its message map, timers and modal loop.
// The window tree proper (geometry, painting, input, focus) is added by the windows layer; this
// header is grouped so that those members slot in beside the ones here.
#pragma once

#include "platform/core/cstring.h"
#include "platform/ui/msgdefs.h"
#include "platform/ui/msgmap.h"

class CFont;
class CMenu;
class CRgn;
struct PAINTSTRUCT;

class CWnd;

namespace zorbel {
// Runs a window's procedure on the calling thread (nothing for a stale handle).
LRESULT CallWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The handling every window has when its class adds none (CWnd::DefWindowProc): a standard
// control's behaviour object hands it the messages it leaves alone.
LRESULT BaseWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace zorbel

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  ~CWnd() override;

  // ---- Handle and lifetime ----------------------------------------------------------------
  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  // Every window of this layer has a permanent object; an unknown or stale handle gives nullptr.
  static CWnd* PASCAL FromHandle(HWND hWnd);
  static CWnd* PASCAL FromHandlePermanent(HWND hWnd);

  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                        int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                        LPVOID lpParam = nullptr);
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  // Sends WM_DESTROY, destroys the children and owned windows, sends WM_NCDESTROY, releases the
  // handle and then calls PostNcDestroy.
  virtual BOOL DestroyWindow();
  virtual void PostNcDestroy();

  // Binds this object to an existing window that has none (or replaces the one it has).
  BOOL Attach(HWND hWnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hWnd);
  virtual void PreSubclassWindow();

  // ---- Links and state the message layer needs ---------------------------------------------
  // Parent for a child window, owner for a top-level one (as GetParent on the original platform).
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  BOOL IsChild(const CWnd* pWnd) const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  // The program's own choice: the last call wins (no counting), and the window takes input only
  // while no CInputHold holds it either. Returns TRUE when the window was disabled before.
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;

  // ---- Window tree (platform/ui): geometry, z-order, painting, focus, capture -----------------
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  // pWndInsertAfter may also be &CWnd::wndTop, &wndBottom, &wndTopMost or &wndNoTopMost.
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  // Over the owner (a child: over its parent), or over the work area when there is none.
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  BOOL IsIconic() const;
  BOOL IsZoomed() const;

  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = 0x0001 | 0x0100 | 0x0004);  // invalidate, update now, erase
  CDC* BeginPaint(PAINTSTRUCT* lpPaint);
  void EndPaint(PAINTSTRUCT* lpPaint);
  // A DC on the client area, usable from any thread.
  CDC* GetDC();
  int ReleaseDC(CDC* pDC);

  CWnd* SetFocus();
  static CWnd* PASCAL GetFocus();
  CWnd* SetCapture();
  static CWnd* PASCAL GetCapture();
  static CWnd* PASCAL GetActiveWindow();
  static CWnd* PASCAL WindowFromPoint(POINT point);

  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  HICON GetIcon(BOOL bBigIcon) const;
  // The window's system menu (items the program appends, then minimise and close).
  CMenu* GetSystemMenu(BOOL bRevert) const;
  // Binds this object to the parent's control with that id.
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // The next (previous) visible, enabled control with WS_TABSTOP after pWndCtl, wrapping round.
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  int GetDlgItemText(int nID, CString& rString) const;

  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // ---- Messages ----------------------------------------------------------------------------
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Offered every message before it is dispatched, first by its target and then by each parent.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Walks from pMsg->hwnd up the parent chain (stopping after hWndStop); TRUE when one took it.
  static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // ---- Timers (ids are per window) ---------------------------------------------------------
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // ---- Modal loop --------------------------------------------------------------------------
  // Dispatches for every window of the thread until EndModalLoop (checked after each handler
  // returns), until the window is destroyed (-1) or on WM_QUIT (re-posted; -1).
  int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);
  // What the log calls this window (closed for an end request by zorbel::ui::CloseModalWindows,
  // refused by the display): its caption, or its kind (its class) where it has none.
  virtual CString ModalDescription() const;

  // ---- Message boxes -----------------------------------------------------------------------
  // A null caption means the application's name.
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

 protected:
  // ---- Message processing ------------------------------------------------------------------
  friend LRESULT zorbel::CallWindow(HWND, UINT, WPARAM, LPARAM);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Default handling of the message being handled now.
  LRESULT Default();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The parent offers a child its own notification first; TRUE when the child took it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // ---- Standard handlers: the defaults pass the message to default handling ----------------
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

  // Modal state.
  enum : UINT { WF_MODALLOOP = 0x0001, WF_CONTINUEMODAL = 0x0002 };
  UINT m_nFlags = 0;
  int m_nModalResult = -1;

  DECLARE_MESSAGE_MAP()
};

// RunModalLoop flags.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// Keeps a window from taking input while held: a modal window or a message box over its owner, a
// wait pop-up over the main window. Holds of any kind count together, so the window takes input
// again only when the last of them has let go (and the program has not disabled it itself),
// whatever order they come and go in. One window per hold; a stale handle is let go quietly.
class CInputHold {
 public:
  CInputHold() = default;
  explicit CInputHold(HWND hWnd) { Hold(hWnd); }
  ~CInputHold() { Release(); }
  CInputHold(const CInputHold&) = delete;
  CInputHold& operator=(const CInputHold&) = delete;

  // Ignored while this hold holds a window already.
  void Hold(HWND hWnd);
  void Release();
  bool Held() const { return m_hwnd != nullptr; }

 private:
  HWND m_hwnd = nullptr;
};

namespace zorbel::ui {
// Closes every modal window the calling thread runs (dialogs, message boxes), innermost first, as
// its close button would: a dialog as its Cancel, a message box as its Cancel or, a Yes/No box, as
// No; never a Yes or an OK that starts work. The loop of `keep` stays. From then on a window that
// runs modally on this thread is closed so as soon as its loop starts. The log names each. An end
// request (platform/ui/endsignals.h) calls it.
void CloseModalWindows(HWND keep);
// The close command (SC_CLOSE: a window's own close button, the desktop's close, the system
// menu's): the window gets WM_CLOSE. The application's main window's close is an end request, as
// a signal is: while modal windows are open it closes them first (CloseModalWindows) and comes
// again once their loops are left.
void CloseByCommand(CWnd* wnd);
}  // namespace zorbel::ui

// Handle-level counterparts.
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
