// Dialogs built from templates (platform/ui/dlgtemplate.h), modal and modeless, with data
// exchange and the dialog manager's keys.
//
// DoModal: the owner (the parent's top-level window, else the main window) is held (CInputHold)
// for the run and let go at its end; the dialog shows at the first idle moment of its loop.
// Create: a modeless dialog, shown at once when its template is visible. EndDialog on a
// modeless dialog only hides it.
// Dialog manager (CDialog::PreTranslateMessage, for dialogs that pass key-downs to the base):
// Enter clicks the default button (the focused push button, else the DM_GETDEFID id, IDOK by
// default), Escape sends IDCANCEL, Tab / Shift+Tab move the focus between WS_TABSTOP controls;
// a control that asks for those keys through WM_GETDLGCODE gets them instead.
#pragma once

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "platform/ui/wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};

// Binds a member control object to the dialog's control with that id (once; later calls keep the
// binding). A template without the id leaves the member unbound.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  using CWnd::Create;
  // Modeless. A null parent makes a top-level dialog owned by the main window.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // IDOK / IDCANCEL / the EndDialog value; -1 when the dialog could not be made or was destroyed.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL IsDialogMessage(LPMSG lpMsg);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  DWORD GetDefID() const;

  UINT m_nIDHelp = 0;

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

 private:
  BOOL CreateFromTemplate(const zorbel::DialogTemplate& t, CWnd* pParentWnd, bool modal);

  bool m_bModal = false;
  bool m_bEndedEarly = false;
  UINT m_nDefId = 0;

  DECLARE_MESSAGE_MAP()
};
