// Message maps: each class lists the messages it handles in a static table that chains to its base
// class's table. An entry carries a small thunk that unpacks wParam/lParam into the handler's own
// arguments, so handlers keep their classic signatures and the compiler checks them.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/msgdefs.h"

class CCmdTarget;
class CWnd;
class CDC;

#ifndef afx_msg
#define afx_msg
#endif
#ifndef PASCAL
#define PASCAL
#endif

namespace zorbel {

// One message on its way into a handler.
struct MsgCall {
  UINT message;  // as received (e.g. WM_CTLCOLORSTATIC for a colour-request entry)
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
};

// Returns TRUE when the handler took the message; sets call.result.
using MsgThunk = BOOL (*)(CCmdTarget* target, MsgCall& call);

// Reflected notifications are looked up in the child's own map under these keys.
inline constexpr UINT kReflectBase = 0xBC00;

// Device contexts belong to the drawing layer; it installs the handle-to-object lookup used when
// handlers receive a CDC*.
using DcFromHandleFn = CDC* (*)(HDC);
void SetDcFromHandle(DcFromHandleFn fn);
CDC* DcFromHandle(HDC hdc);

CWnd* WndFromHandle(HWND hwnd);

}  // namespace zorbel

#define WM_REFLECT_BASE zorbel::kReflectBase

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;                    // message number (WM_COMMAND / WM_NOTIFY for control entries)
  UINT nCode;                       // notification code for control entries
  UINT nID;                         // first control id
  UINT nLastID;                     // last control id
  const UINT* pnRegisteredMessage;  // for registered messages: where the number is kept
  zorbel::MsgThunk pfn;             // nullptr ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// The root of every class that handles messages.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Offers a WM_COMMAND (code, id) to this object's map chain; TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, LRESULT* pResult);

  // Finds the first entry of this object's map chain for (message, code, id); nullptr when none.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

 protected:
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                          \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, nullptr, nullptr }                                                              \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// Handlers are named as members of the class (or a base, qualified): ON_BN_CLICKED(IDC_GO, OnGo),
// ON_COMMAND(IDOK, CDialog::OnOK). The thunk calls them on the object, so a handler's signature
// is checked where the entry is written.

// Building blocks of the entry macros.
#define ZORBEL_THUNK(body)                                  \
  [](CCmdTarget* zTarget, zorbel::MsgCall& zCall) -> BOOL { \
    ThisClass* zThis = static_cast<ThisClass*>(zTarget);    \
    (void)zThis;                                            \
    (void)zCall;                                            \
    body;                                                   \
    return TRUE;                                            \
  }
#define ZORBEL_ENTRY(msg, body) {msg, 0, 0, 0, nullptr, ZORBEL_THUNK(body)},
#define ZORBEL_W zCall.wParam
#define ZORBEL_L zCall.lParam
#define ZORBEL_R zCall.result
#define ZORBEL_POINT CPoint(GET_X_LPARAM(ZORBEL_L), GET_Y_LPARAM(ZORBEL_L))
#define ZORBEL_DC(h) zorbel::DcFromHandle(reinterpret_cast<HDC>(h))
#define ZORBEL_WND(h) zorbel::WndFromHandle(reinterpret_cast<HWND>(h))

// Standard messages; the handlers have the classic signatures.
#define ON_WM_CREATE() \
  ZORBEL_ENTRY(WM_CREATE, ZORBEL_R = zThis->OnCreate(reinterpret_cast<LPCREATESTRUCT>(ZORBEL_L)))
#define ON_WM_DESTROY() ZORBEL_ENTRY(WM_DESTROY, zThis->OnDestroy())
#define ON_WM_MOVE() ZORBEL_ENTRY(WM_MOVE, zThis->OnMove(GET_X_LPARAM(ZORBEL_L), GET_Y_LPARAM(ZORBEL_L)))
#define ON_WM_SIZE()    \
  ZORBEL_ENTRY(WM_SIZE, \
               zThis->OnSize(static_cast<UINT>(ZORBEL_W), GET_X_LPARAM(ZORBEL_L), GET_Y_LPARAM(ZORBEL_L)))
#define ON_WM_SETFOCUS() ZORBEL_ENTRY(WM_SETFOCUS, zThis->OnSetFocus(ZORBEL_WND(ZORBEL_W)))
#define ON_WM_KILLFOCUS() ZORBEL_ENTRY(WM_KILLFOCUS, zThis->OnKillFocus(ZORBEL_WND(ZORBEL_W)))
#define ON_WM_PAINT() ZORBEL_ENTRY(WM_PAINT, zThis->OnPaint())
#define ON_WM_CLOSE() ZORBEL_ENTRY(WM_CLOSE, zThis->OnClose())
#define ON_WM_ERASEBKGND() ZORBEL_ENTRY(WM_ERASEBKGND, ZORBEL_R = zThis->OnEraseBkgnd(ZORBEL_DC(ZORBEL_W)))
#define ON_WM_SHOWWINDOW() \
  ZORBEL_ENTRY(WM_SHOWWINDOW, zThis->OnShowWindow(static_cast<BOOL>(ZORBEL_W), static_cast<UINT>(ZORBEL_L)))
#define ON_WM_SETCURSOR()    \
  ZORBEL_ENTRY(WM_SETCURSOR, \
               ZORBEL_R = zThis->OnSetCursor(ZORBEL_WND(ZORBEL_W), LOWORD(ZORBEL_L), HIWORD(ZORBEL_L)))
#define ON_WM_DRAWITEM()    \
  ZORBEL_ENTRY(WM_DRAWITEM, \
               zThis->OnDrawItem(static_cast<int>(ZORBEL_W), reinterpret_cast<LPDRAWITEMSTRUCT>(ZORBEL_L)))
#define ON_WM_MEASUREITEM()                                                     \
  ZORBEL_ENTRY(WM_MEASUREITEM, zThis->OnMeasureItem(static_cast<int>(ZORBEL_W), \
                                                    reinterpret_cast<LPMEASUREITEMSTRUCT>(ZORBEL_L)))
#define ON_WM_QUERYDRAGICON() \
  ZORBEL_ENTRY(WM_QUERYDRAGICON, ZORBEL_R = reinterpret_cast<LRESULT>(zThis->OnQueryDragIcon()))
#define ON_WM_GETDLGCODE() ZORBEL_ENTRY(WM_GETDLGCODE, ZORBEL_R = zThis->OnGetDlgCode())
#define ZORBEL_KEY_ENTRY(msg, fn) \
  ZORBEL_ENTRY(msg, zThis->fn(static_cast<UINT>(ZORBEL_W), LOWORD(ZORBEL_L), HIWORD(ZORBEL_L)))
#define ON_WM_KEYDOWN() ZORBEL_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ZORBEL_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ZORBEL_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSCOMMAND() \
  ZORBEL_ENTRY(WM_SYSCOMMAND, zThis->OnSysCommand(static_cast<UINT>(ZORBEL_W), ZORBEL_L))
#define ON_WM_TIMER() ZORBEL_ENTRY(WM_TIMER, zThis->OnTimer(static_cast<UINT_PTR>(ZORBEL_W)))
#define ON_WM_CTLCOLOR()                                               \
  ZORBEL_ENTRY(WM_CTLCOLOR,                                            \
               ZORBEL_R = reinterpret_cast<LRESULT>(zThis->OnCtlColor( \
                   ZORBEL_DC(ZORBEL_W), ZORBEL_WND(ZORBEL_L), zCall.message - WM_CTLCOLORMSGBOX)))
#define ZORBEL_MOUSE_ENTRY(msg, fn) ZORBEL_ENTRY(msg, zThis->fn(static_cast<UINT>(ZORBEL_W), ZORBEL_POINT))
#define ON_WM_MOUSEMOVE() ZORBEL_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ZORBEL_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZORBEL_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZORBEL_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZORBEL_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ZORBEL_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ZORBEL_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MOUSEHOVER() ZORBEL_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() ZORBEL_ENTRY(WM_MOUSELEAVE, zThis->OnMouseLeave())
#define ON_WM_MOUSEWHEEL()                                    \
  ZORBEL_ENTRY(WM_MOUSEWHEEL, ZORBEL_R = zThis->OnMouseWheel( \
                                  LOWORD(ZORBEL_W), static_cast<short>(HIWORD(ZORBEL_W)), ZORBEL_POINT))
#define ON_WM_DEVICECHANGE()                                                                  \
  ZORBEL_ENTRY(WM_DEVICECHANGE, ZORBEL_R = zThis->OnDeviceChange(static_cast<UINT>(ZORBEL_W), \
                                                                 static_cast<DWORD_PTR>(ZORBEL_L)))

// Private and registered messages: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) ZORBEL_ENTRY(msg, ZORBEL_R = zThis->fn(ZORBEL_W, ZORBEL_L))
#define ON_REGISTERED_MESSAGE(nVar, fn) \
  {0xC000, 0, 0, 0, &(nVar), ZORBEL_THUNK(ZORBEL_R = zThis->fn(ZORBEL_W, ZORBEL_L))},

// WM_COMMAND from controls, by (notification code, control id): void fn().
#define ON_CONTROL(code, id, fn)                                                       \
  {WM_COMMAND, static_cast<UINT>(code),  static_cast<UINT>(id), static_cast<UINT>(id), \
   nullptr,    ZORBEL_THUNK(zThis->fn())},
#define ON_COMMAND(id, fn) ON_CONTROL(0, id, fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)

// The same for a range of ids (first and last included): void fn(UINT nID).
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
  {WM_COMMAND,                                 \
   static_cast<UINT>(code),                    \
   static_cast<UINT>(id),                      \
   static_cast<UINT>(idLast),                  \
   nullptr,                                    \
   ZORBEL_THUNK(zThis->fn(static_cast<UINT>(LOWORD(ZORBEL_W))))},
#define ON_COMMAND_RANGE(id, idLast, fn) ON_CONTROL_RANGE(0, id, idLast, fn)

// WM_NOTIFY by (code, id): void fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, fn) \
  {WM_NOTIFY,                   \
   static_cast<UINT>(code),     \
   static_cast<UINT>(id),       \
   static_cast<UINT>(id),       \
   nullptr,                     \
   ZORBEL_THUNK(zThis->fn(reinterpret_cast<NMHDR*>(ZORBEL_L), &ZORBEL_R))},

// Notifications a parent reflects back to the child that sent them; the child sees them first.
#define ON_CONTROL_REFLECT(code, fn) \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, ZORBEL_THUNK(zThis->fn())},
#define ON_NOTIFY_REFLECT(code, fn) \
  {WM_REFLECT_BASE + WM_NOTIFY,     \
   static_cast<UINT>(code),         \
   0,                               \
   0,                               \
   nullptr,                         \
   ZORBEL_THUNK(zThis->fn(reinterpret_cast<NMHDR*>(ZORBEL_L), &ZORBEL_R))},
// HBRUSH CtlColor(CDC*, UINT nCtlColor); a null brush leaves the request to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                      \
  {WM_REFLECT_BASE + WM_CTLCOLOR,                     \
   0,                                                 \
   0,                                                 \
   0,                                                 \
   nullptr,                                           \
   ZORBEL_THUNK(ZORBEL_R = reinterpret_cast<LRESULT>( \
                    zThis->CtlColor(ZORBEL_DC(ZORBEL_W), zCall.message - WM_CTLCOLORMSGBOX)))},
#define ON_WM_DRAWITEM_REFLECT()  \
  {WM_REFLECT_BASE + WM_DRAWITEM, \
   0,                             \
   0,                             \
   0,                             \
   nullptr,                       \
   ZORBEL_THUNK(zThis->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(ZORBEL_L)))},
#define ON_WM_MEASUREITEM_REFLECT()  \
  {WM_REFLECT_BASE + WM_MEASUREITEM, \
   0,                                \
   0,                                \
   0,                                \
   nullptr,                          \
   ZORBEL_THUNK(zThis->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(ZORBEL_L)))},
