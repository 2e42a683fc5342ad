/*
 * Holds a process-wide hook that maps a device-context handle to its CDC, and gives CCmdTarget its
 * message-map lookup and its WM_COMMAND dispatch. FindMessageEntry walks the class's map and then
 * each base map; OnCmdMsg calls the entry it finds.
 */
#include <atomic>

#include "platform/ui/msgmap.h"
#include "platform/ui/wnd.h"

namespace zorbel {
namespace {
std::atomic<DcFromHandleFn> g_dcFromHandle{nullptr};
}

void SetDcFromHandle(DcFromHandleFn fn) { g_dcFromHandle.store(fn, std::memory_order_release); }

CDC* DcFromHandle(HDC hdc) {
  DcFromHandleFn fn = g_dcFromHandle.load(std::memory_order_acquire);
  // Gives null until SetDcFromHandle has been called, and also for a null handle.
  return fn && hdc ? fn(hdc) : nullptr;
}

CWnd* WndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }

}  // namespace zorbel

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  // The root map holds only the terminator (null pfn) and has no base map, so every lookup ends
  // here.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      const UINT message = e->pnRegisteredMessage ? *e->pnRegisteredMessage : e->nMessage;
      // A registered message whose value is still 0 never matches.
      if (e->pnRegisteredMessage && message == 0) continue;  // registration failed
      // IDs match inclusively: an entry for 100..105 matches command 103.
      if (message == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, LRESULT* pResult) {
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!e) return FALSE;
  // The handler gets the ID in the low word of wParam, the code in the high word, and lParam 0;
  // its result comes back in call.result.
  zorbel::MsgCall call{WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)), 0, 0};
  e->pfn(this, call);
  if (pResult) *pResult = call.result;
  return TRUE;
}
