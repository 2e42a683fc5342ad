// What the two "please wait" pop-ups share: the blinking text, the grey face, the auto-hide timer
// and the hold that keeps their owner (the main window) from taking input while one shows.
#pragma once

#include "controls/statictrans.h"
#include "platform/ui/dialog.h"
#include "resources/linkdialogs.h"

namespace zorbel::link {

// Timers of the wait pop-ups.
constexpr UINT_PTR kBlinkTimer = 8;
constexpr UINT_PTR kAutoHideTimer = 9;
constexpr UINT kBlinkMs = 200;
constexpr COLORREF kWaitBackColor = RGB(100, 100, 100);
// The blink's dim phase still reads at 4.5:1 on the background.
constexpr COLORREF kWaitDimTextColor = RGB(228, 228, 228);
constexpr COLORREF kWaitBrightTextColor = RGB(255, 255, 255);

}  // namespace zorbel::link

class CWaitPopupDlg : public CDialog {
 public:
  CWaitPopupDlg(UINT nIDTemplate, CWnd* pOwner);

  using CDialog::Create;
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;

  void Show();
  void Hide();
  void OnAutoHide();
  // For the showing under way: its auto-hide time becomes its shortest, so a box slower than that
  // time keeps the owner held until the wait is ended (EndWait) or the pop-up hidden.
  void HoldUntilEnded();
  // The wait is over: the pop-up goes at its auto-hide time, or `ms` from now once that has passed.
  void EndWait(int ms);

  int GetBlinkCount() const { return m_nBlinkCount; }
  BOOL IsAutoHideArmed() const { return m_bAutoHide; }
  const CStaticTrans& GetTextControl() const { return m_stcText; }

 protected:
  // Only the main window hides a wait pop-up: the desktop's close, Enter and Escape do not.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  CWnd* m_pOwner;
  CStaticTrans m_stcText;
  int m_nBlinkCount = 0;
  BOOL m_bAutoHide = FALSE;
  int m_nAutoHideMs = 0;
  BOOL m_bWaitOwed = FALSE;  // HoldUntilEnded and no EndWait yet
  BOOL m_bTimeUp = FALSE;    // the auto-hide time passed while the wait was owed
  // Holds the owner while shown, counted with the modal windows that may hold it too.
  CInputHold m_ownerHold;

  DECLARE_MESSAGE_MAP()
};
