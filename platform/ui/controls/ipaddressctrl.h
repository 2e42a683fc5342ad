// The IP address control: four fields of 0..255, each of which may be blank. Typing digits fills
// the field with the caret (a fourth digit, '.' or space moves on to the next field), values above
// 255 become 255, Backspace goes back. The window text is the dotted address ("" when blank);
// setting it fills the fields from dotted text, leaving a missing or malformed field blank.
#pragma once

#include "platform/ui/wnd.h"

#define IPM_CLEARADDRESS (WM_USER + 100)
#define IPM_GETADDRESS (WM_USER + 102)
#define IPM_SETFOCUS (WM_USER + 104)
#define IPM_ISBLANK (WM_USER + 105)
#define WC_IPADDRESS "SysIPAddress32"

#define MAKEIPADDRESS(b1, b2, b3, b4)                                                                \
  ((static_cast<DWORD>(b1) << 24) + (static_cast<DWORD>(b2) << 16) + (static_cast<DWORD>(b3) << 8) + \
   static_cast<DWORD>(b4))
#define FIRST_IPADDRESS(x) ((static_cast<DWORD>(x) >> 24) & 0xff)
#define SECOND_IPADDRESS(x) ((static_cast<DWORD>(x) >> 16) & 0xff)
#define THIRD_IPADDRESS(x) ((static_cast<DWORD>(x) >> 8) & 0xff)
#define FOURTH_IPADDRESS(x) (static_cast<DWORD>(x) & 0xff)

class CIPAddressCtrl : public CWnd {
  DECLARE_DYNAMIC(CIPAddressCtrl)

 public:
  CIPAddressCtrl() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;  // the general form stays reachable
  BOOL IsBlank() const;
  void ClearAddress();
  // The number of filled fields; blank fields read as 0.
  int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const;
  int GetAddress(DWORD& dwAddress) const;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};
