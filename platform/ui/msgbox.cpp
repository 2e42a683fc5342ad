#include "platform/ui/msgbox.h"

#include <atomic>

#include "platform/ui/internal/msginternal.h"
#include "platform/ui/winapp.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

namespace zorbel {
namespace {

class DefaultAnswers final : public IMessageBoxImpl {
 public:
  int Show(const MessageBoxRequest& request) override { return DefaultMessageBoxAnswer(request.type); }
};

std::atomic<IMessageBoxImpl*> g_impl{nullptr};

// The window the user works in: the thread's active window when it can take input (a modal
// dialog is active while its owner is disabled), else the main window.
HWND DefaultOwner() {
  const HWND active = ::GetActiveWindow();
  if (active && IsWindowVisible(active) && IsWindowEnabled(active)) {
    std::shared_ptr<ThreadQueue> q = QueueOfWindow(active);
    if (q && q->thread == std::this_thread::get_id()) return active;
  }
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

void SetMessageBoxImpl(IMessageBoxImpl* impl) { g_impl.store(impl, std::memory_order_release); }

IMessageBoxImpl& MessageBoxImpl() {
  static auto* fallback = new DefaultAnswers;
  IMessageBoxImpl* impl = g_impl.load(std::memory_order_acquire);
  return impl ? *impl : *fallback;
}

int DefaultMessageBoxAnswer(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},             // MB_OK
      {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
      {IDYES, IDNO, IDNO},            // MB_YESNO
      {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
  };
  UINT kind = type & MB_TYPEMASK;
  if (kind > MB_RETRYCANCEL) kind = MB_OK;
  UINT button = (type & MB_DEFMASK) >> 8;
  if (button > 2) button = 0;
  return kButtons[kind][button];
}

}  // namespace zorbel

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType) {
  zorbel::MessageBoxRequest request;
  // A box belongs to a top-level window: a child's box is owned by the child's top-level window.
  CWnd* given = CWnd::FromHandle(hWnd);
  CWnd* top = given ? given->GetTopLevelParent() : nullptr;
  request.owner = top ? top->m_hWnd : (IsWindow(hWnd) ? hWnd : nullptr);
  request.text = lpText ? lpText : "";
  request.caption = lpCaption ? lpCaption : "Error";
  request.type = uType;
  // The owner takes no input while its box is up.
  CInputHold ownerHold(request.owner);
  return zorbel::MessageBoxImpl().Show(request);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
  return MessageBox(zorbel::DefaultOwner(), lpszText, AfxGetAppName(), nType);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}
