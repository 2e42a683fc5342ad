// What the two "please wait" pop-ups share: the blinking text, the grey face, the auto-hide timer
// and the hold that keeps their owner (the main window) from taking input while one shows.
#pragma once

#include "controls/statictrans.h"
#include "platform/ui/dialog.h"
#include "resources/linkdialogs.h"

namespace zorbel::link {

// Keeps an owner window disabled while any wait pop-up of it is up. The first holder notes
// whether the owner was enabled; the last one to let go enables it again only in that case, so a
// window something else had disabled stays disabled.
class OwnerHold {
 public:
  OwnerHold() = default;
  ~OwnerHold() { Release(); }
  OwnerHold(const OwnerHold&) = delete;
  OwnerHold& operator=(const OwnerHold&) = delete;

  void Acquire(CWnd* owner);
  void Release();
  bool Held() const { return m_hwnd != nullptr; }

 private:
  HWND m_hwnd = nullptr;
};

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

  int GetBlinkCount() const { return m_nBlinkCount; }
  BOOL IsAutoHideArmed() const { return m_bAutoHide; }
  const CStaticTrans& GetTextControl() const { return m_stcText; }

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  CWnd* m_pOwner;
  CStaticTrans m_stcText;
  int m_nBlinkCount = 0;
  BOOL m_bAutoHide = FALSE;
  int m_nAutoHideMs = 0;
  zorbel::link::OwnerHold m_ownerHold;

  DECLARE_MESSAGE_MAP()
};
