#include "platform/ui/wnd.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/display.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/winapp.h"
#include "platform/ui/wndclass.h"
#include "platform/ui/wndtree.h"

namespace zorbel {
namespace {

struct WindowTable {
  std::mutex m;
  std::unordered_map<HWND, WindowRecord> records;
  std::uintptr_t next = 0;
};

// Never destroyed: windows may outlive static destruction order.
WindowTable& Table() {
  static auto* table = new WindowTable;
  return *table;
}

// The message each thread is handling now, for CWnd::Default().
struct CurrentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
thread_local std::vector<CurrentMessage> t_current;

void Unlink(std::vector<HWND>& list, HWND hwnd) { std::erase(list, hwnd); }

// Moves on, under the table lock, whenever what a WindowRoute holds may have changed for some
// window: a record erased, an object attached or detached, a window's kind changed.
std::atomic<std::uint64_t> g_routeGeneration{1};
void RoutesChanged() { g_routeGeneration.fetch_add(1, std::memory_order_acq_rel); }

// What GetParent answers: the parent of a child window, the owner of a pop-up.
HWND UpLinkOf(const WindowRecord& rec) {
  if (IsChildStyle(rec.style)) return rec.parent;
  return (rec.style & WS_POPUP) ? rec.owner : nullptr;
}

// Each thread's last looked-up routes, one slot per handle's low bits (handles are sequential).
// A slot holds while the table's generation has not moved since it was filled.
struct RouteCache {
  static constexpr std::size_t kSlots = 16;
  WindowRoute slots[kSlots];
};
thread_local RouteCache t_routes;

// Fills the calling thread's slot for `hwnd` from the table; nullptr for a stale handle.
[[gnu::noinline]] const WindowRoute* FillRoute(WindowRoute& slot, HWND hwnd) {
  std::lock_guard<std::mutex> lk(Table().m);
  WindowRecord* rec = FindWindowRecord(hwnd);
  if (!rec) return nullptr;
  slot.hwnd = hwnd;
  slot.wnd = rec->wnd;
  slot.up = UpLinkOf(*rec);
  slot.queue = rec->queue;
  slot.generation = g_routeGeneration.load(std::memory_order_relaxed);
  return &slot;
}

}  // namespace

std::mutex& WindowTableMutex() { return Table().m; }

WindowRecord* FindWindowRecord(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& records = Table().records;
  auto it = records.find(hwnd);
  return it == records.end() ? nullptr : &it->second;
}

// Handles are multiples of 0x10000, so the low 16 bits of a handle (which some controls send in
// place of the handle) never name a window.
HWND NewWindowHandle(WindowRecord record) {
  WindowTable& t = Table();
  std::lock_guard<std::mutex> lk(t.m);
  HWND hwnd = reinterpret_cast<HWND>((++t.next) << 16);
  if (WindowRecord* parent = FindWindowRecord(record.parent)) parent->children.push_back(hwnd);
  if (WindowRecord* owner = FindWindowRecord(record.owner)) owner->owned.push_back(hwnd);
  t.records.emplace(hwnd, std::move(record));
  return hwnd;
}

void EraseWindowRecord(HWND hwnd) {
  WindowTable& t = Table();
  std::shared_ptr<WindowExtra> extra;  // let go after the lock: its destructor may call the layer
  std::lock_guard<std::mutex> lk(t.m);
  WindowRecord* rec = FindWindowRecord(hwnd);
  if (!rec) return;
  extra = std::move(rec->extra);
  RoutesChanged();
  if (WindowRecord* parent = FindWindowRecord(rec->parent)) Unlink(parent->children, hwnd);
  if (WindowRecord* owner = FindWindowRecord(rec->owner)) Unlink(owner->owned, hwnd);
  t.records.erase(hwnd);
}

std::shared_ptr<WindowExtra> GetWindowExtra(HWND hwnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(hwnd);
  return rec ? rec->extra : nullptr;
}

bool SetWindowExtra(HWND hwnd, std::shared_ptr<WindowExtra> extra) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(hwnd);
  if (!rec) return false;
  rec->extra.swap(extra);  // the one replaced goes when `extra` does, after the lock
  return true;
}

const WindowRoute* RouteOfWindow(HWND hwnd) {
  if (!hwnd) return nullptr;
  WindowRoute& slot = t_routes.slots[(reinterpret_cast<std::uintptr_t>(hwnd) >> 16) % RouteCache::kSlots];
  if (slot.hwnd == hwnd && slot.generation == g_routeGeneration.load(std::memory_order_acquire)) return &slot;
  return FillRoute(slot, hwnd);
}

std::shared_ptr<ThreadQueue> QueueOfWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(hwnd);
  return rec ? rec->queue : nullptr;
}

LRESULT CallWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowRoute* route = RouteOfWindow(hWnd);
  if (!route || !route->wnd) return 0;
  CWnd* wnd = route->wnd;
  t_current.push_back(CurrentMessage{hWnd, message, wParam, lParam});
  struct Pop {
    ~Pop() { t_current.pop_back(); }
  } pop;
  return wnd->WindowProc(message, wParam, lParam);
}

}  // namespace zorbel

using namespace zorbel;

// ---- Handle-level functions ----------------------------------------------------------------

BOOL IsWindow(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  return FindWindowRecord(hWnd) != nullptr;
}

HWND GetParent(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(hWnd);
  return rec ? UpLinkOf(*rec) : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || rec->destroying) return FALSE;
    // Only the owning thread destroys a window, unless that thread has ended.
    if (rec->queue->thread != std::this_thread::get_id() && !rec->queue->dead) return FALSE;
    rec->destroying = true;
  }
  zorbel::ui::OnWindowDestroying(hWnd);
  CallWindow(hWnd, WM_DESTROY, 0, 0);
  std::vector<HWND> dependents;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    if (WindowRecord* rec = FindWindowRecord(hWnd)) {
      dependents = rec->children;
      dependents.insert(dependents.end(), rec->owned.begin(), rec->owned.end());
    }
  }
  for (HWND h : dependents) DestroyWindow(h);
  CallWindow(hWnd, WM_NCDESTROY, 0, 0);

  CWnd* wnd = nullptr;
  std::shared_ptr<ThreadQueue> q;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    if (WindowRecord* rec = FindWindowRecord(hWnd)) {
      wnd = rec->wnd;
      q = rec->queue;
    }
  }
  EraseWindowRecord(hWnd);
  if (q) {
    ForgetWindowInQueue(*q, hWnd);
    q->Wake();  // a modal loop of this window looks again
  }
  zorbel::ui::OnWindowDestroyed(hWnd);
  if (wnd) {
    wnd->m_hWnd = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd) app->m_pMainWnd = nullptr;
    wnd->PostNcDestroy();
    zorbel::ui::ReleaseLayerObject(wnd);
  }
  return TRUE;
}

namespace {
// The one place a window's enabled state changes: `change` edits the program's own choice or the
// holds, and the window is disabled while either says so. WM_ENABLE follows a change of the
// result, and so does what the desktop is told of the windows it owns (a modal one goes with its
// owner's state). Returns whether the window was disabled before (FALSE for a stale handle).
template <typename Change>
BOOL ChangeEnabled(HWND hWnd, Change change) {
  bool wasDisabled = false, disabled = false;
  std::vector<HWND> owned;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    wasDisabled = (rec->style & WS_DISABLED) != 0;
    change(*rec);
    disabled = rec->disabledByProgram || rec->inputHolds > 0;
    if (disabled)
      rec->style |= WS_DISABLED;
    else
      rec->style &= ~static_cast<DWORD>(WS_DISABLED);
    owned = rec->owned;
  }
  if (wasDisabled != disabled) {
    SendMessage(hWnd, WM_ENABLE, disabled ? FALSE : TRUE, 0);
    for (HWND h : owned) zorbel::ui::Display().TopLevelChanged(h);
  }
  return wasDisabled ? TRUE : FALSE;
}
}  // namespace

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  return ChangeEnabled(hWnd, [bEnable](WindowRecord& rec) { rec.disabledByProgram = !bEnable; });
}

void CInputHold::Hold(HWND hWnd) {
  if (m_hwnd != nullptr || hWnd == nullptr) return;
  bool held = false;
  ChangeEnabled(hWnd, [&held](WindowRecord& rec) {
    ++rec.inputHolds;
    held = true;
  });
  if (held) m_hwnd = hWnd;
}

void CInputHold::Release() {
  const HWND hWnd = std::exchange(m_hwnd, nullptr);
  if (hWnd == nullptr) return;
  ChangeEnabled(hWnd, [](WindowRecord& rec) {
    if (rec.inputHolds > 0) --rec.inputHolds;
  });
}

BOOL IsWindowEnabled(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(hWnd);
  return rec && !(rec->style & WS_DISABLED);
}

BOOL IsWindowVisible(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  for (WindowRecord* rec = FindWindowRecord(hWnd); rec;) {
    if (!(rec->style & WS_VISIBLE)) return FALSE;
    if (!IsChildStyle(rec->style)) return TRUE;
    rec = FindWindowRecord(rec->parent);
  }
  return FALSE;
}

int GetDlgCtrlID(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(hWnd);
  return rec ? static_cast<int>(rec->id) : 0;
}

// ---- CWnd: handle and lifetime -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (m_hWnd) {
    // Destroying here reaches only CWnd's own handlers: the derived parts are already gone.
    if (!::DestroyWindow(m_hWnd)) Detach();
  }
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return FromHandlePermanent(hWnd); }

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(hWnd);
  return rec ? rec->wnd : nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs;
  cs.lpCreateParams = lpParam;
  cs.hMenu = nIDorHMenu;
  cs.hwndParent = hWndParent;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpszWindowName;
  cs.lpszClass = lpszClassName;
  cs.dwExStyle = dwExStyle;
  if (!PreCreateWindow(cs)) return FALSE;

  WindowRecord rec;
  rec.wnd = this;
  rec.style = static_cast<DWORD>(cs.style);
  rec.disabledByProgram = (rec.style & WS_DISABLED) != 0;
  rec.exStyle = cs.dwExStyle;
  rec.text = cs.lpszName ? cs.lpszName : "";
  rec.className = cs.lpszClass ? cs.lpszClass : "";
  rec.rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  rec.queue = CurrentQueue();
  if (IsChildStyle(rec.style)) {
    if (!::IsWindow(cs.hwndParent)) return FALSE;  // a child needs a parent
    rec.parent = cs.hwndParent;
    rec.id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu));
  } else if (cs.hwndParent) {
    // A top-level window is owned by the top-level window of the one given.
    HWND owner = cs.hwndParent;
    for (HWND up = owner; up; up = ::GetParent(up)) {
      owner = up;
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      WindowRecord* r = FindWindowRecord(up);
      if (!r || !IsChildStyle(r->style)) break;
    }
    if (!::IsWindow(owner)) return FALSE;
    rec.owner = owner;
  }
  m_hWnd = NewWindowHandle(std::move(rec));
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  zorbel::ui::OnWindowCreated(m_hWnd);
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::PostNcDestroy() {}

BOOL CWnd::Attach(HWND hWnd) {
  if (m_hWnd) return FALSE;
  CWnd* previous = nullptr;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    previous = rec->wnd;
    rec->wnd = this;
    RoutesChanged();
  }
  if (previous && previous != this) previous->m_hWnd = nullptr;
  m_hWnd = hWnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    if (WindowRecord* rec = FindWindowRecord(hWnd); rec && rec->wnd == this) {
      rec->wnd = nullptr;
      RoutesChanged();
    }
  }
  m_hWnd = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

void CWnd::PreSubclassWindow() {}

// ---- CWnd: links and state -----------------------------------------------------------------

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const {
  HWND owner = nullptr;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    if (WindowRecord* rec = FindWindowRecord(m_hWnd)) owner = rec->owner ? rec->owner : rec->parent;
  }
  return FromHandle(owner);
}

CWnd* CWnd::GetTopLevelParent() const {
  HWND top = m_hWnd;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    for (WindowRecord* rec = FindWindowRecord(top); rec && IsChildStyle(rec->style) && rec->parent;) {
      top = rec->parent;
      rec = FindWindowRecord(top);
    }
  }
  return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int nID) const {
  HWND found = nullptr;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    if (WindowRecord* rec = FindWindowRecord(m_hWnd)) {
      for (HWND child : rec->children) {
        WindowRecord* c = FindWindowRecord(child);
        if (c && c->id == static_cast<UINT>(nID)) {
          found = child;
          break;
        }
      }
    }
  }
  return FromHandle(found);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

BOOL CWnd::IsChild(const CWnd* pWnd) const {
  if (!pWnd) return FALSE;
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  for (WindowRecord* rec = FindWindowRecord(pWnd->m_hWnd); rec && IsChildStyle(rec->style);) {
    if (rec->parent == m_hWnd) return TRUE;
    rec = FindWindowRecord(rec->parent);
  }
  return FALSE;
}

DWORD CWnd::GetStyle() const {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(m_hWnd);
  return rec ? rec->style : 0;
}

DWORD CWnd::GetExStyle() const {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(m_hWnd);
  return rec ? rec->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* rec = FindWindowRecord(m_hWnd);
  if (!rec) return FALSE;
  const DWORD style = (rec->style & ~dwRemove) | dwAdd;
  if (style == rec->style) return FALSE;
  if ((style ^ rec->style) & (WS_CHILD | WS_POPUP)) RoutesChanged();
  rec->style = style;
  return TRUE;
}

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::ShowWindow(int nCmdShow) { return zorbel::ui::ShowWindowImpl(m_hWnd, nCmdShow); }

void CWnd::SetWindowText(LPCTSTR lpszString) {
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(std::max(nMaxCount, 0)),
                                        reinterpret_cast<LPARAM>(lpszStringBuf)));
}

void CWnd::GetWindowText(CString& rString) const {
  const int n = GetWindowTextLength();
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  const int got = GetWindowText(buf.data(), n + 1);
  buf.resize(static_cast<size_t>(std::max(got, 0)));
  rString = CString(std::move(buf));
}

int CWnd::GetWindowTextLength() const {
  return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- CWnd: messages ------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h;) {
    const WindowRoute* route = RouteOfWindow(h);
    if (!route) break;
    if (CWnd* wnd = route->wnd; wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
    // Asked again: the handler may have destroyed the window (without a change, the cached
    // route answers at once).
    route = RouteOfWindow(h);
    h = route ? route->up : nullptr;
  }
  return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

namespace {
bool IsColourRequest(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The child a notification comes from, for reflection.
HWND NotifyingChild(const CWnd* parent, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsColourRequest(message)) return reinterpret_cast<HWND>(lParam);
  if (message == WM_DRAWITEM && lParam) return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
  if (message == WM_MEASUREITEM) {
    CWnd* item = parent->GetDlgItem(static_cast<int>(wParam));
    return item ? item->m_hWnd : nullptr;
  }
  return nullptr;
}
}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || !OnNotify(wParam, lParam, &result)) return FALSE;
    if (pResult) *pResult = result;
    return TRUE;
  }
  // Reflected keys are never looked up as plain messages.
  if (message >= kReflectBase && message < 0xC000) return FALSE;

  if (HWND child = NotifyingChild(this, message, wParam, lParam)) {
    CWnd* wnd = FromHandlePermanent(child);
    if (wnd && wnd != this && wnd->OnChildNotify(message, wParam, lParam, &result)) {
      if (pResult) *pResult = result;
      return TRUE;
    }
  }
  const UINT key = IsColourRequest(message) ? static_cast<UINT>(WM_CTLCOLOR) : message;
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(key, 0, 0);
  if (!e) return FALSE;
  zorbel::MsgCall call{message, wParam, lParam, 0};
  e->pfn(this, call);
  if (pResult) *pResult = call.result;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A control's own notification goes to the control first. A value that is no window handle
  // (some controls send only its low 16 bits) skips that step and still reaches our entries.
  if (HWND control = reinterpret_cast<HWND>(lParam)) {
    CWnd* wnd = FromHandlePermanent(control);
    LRESULT ignored = 0;
    if (wnd && wnd != this && wnd->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
  }
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (CWnd* wnd = FromHandlePermanent(hdr->hwndFrom);
      wnd && wnd != this && wnd->OnChildNotify(WM_NOTIFY, hdr->idFrom, lParam, pResult))
    return TRUE;
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom));
  if (!e) return FALSE;
  zorbel::MsgCall call{WM_NOTIFY, hdr->idFrom, lParam, 0};
  e->pfn(this, call);
  if (pResult) *pResult = call.result;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const AFX_MSGMAP_ENTRY* e = nullptr;
  if (message == WM_COMMAND)
    e = FindMessageEntry(kReflectBase + WM_COMMAND, HIWORD(wParam), 0);
  else if (message == WM_NOTIFY && lParam)
    e = FindMessageEntry(kReflectBase + WM_NOTIFY, reinterpret_cast<NMHDR*>(lParam)->code, 0);
  else if (IsColourRequest(message))
    e = FindMessageEntry(kReflectBase + WM_CTLCOLOR, 0, 0);
  else if (message == WM_DRAWITEM || message == WM_MEASUREITEM)
    e = FindMessageEntry(kReflectBase + message, 0, 0);
  if (!e) return FALSE;
  zorbel::MsgCall call{message, wParam, lParam, 0};
  e->pfn(this, call);
  // A colour request answered without a brush stays with the parent.
  if (IsColourRequest(message) && call.result == 0) return FALSE;
  if (pResult) *pResult = call.result;
  return TRUE;
}

LRESULT CWnd::Default() {
  if (t_current.empty()) return 0;
  const CurrentMessage& cur = t_current.back();
  return DefWindowProc(cur.message, cur.wParam, cur.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return zorbel::BaseWindowProc(this, message, wParam, lParam);
}

LRESULT zorbel::BaseWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT treeResult = 0; zorbel::ui::DefaultProc(wnd, message, wParam, lParam, &treeResult))
    return treeResult;
  switch (message) {
    case WM_CLOSE:
      wnd->DestroyWindow();
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) zorbel::ui::CloseByCommand(wnd);
      return 0;
    case WM_MOUSEWHEEL:
      // Unhandled wheel turns go to the parent.
      if (IsChildStyle(wnd->GetStyle()) && ::GetParent(wnd->m_hWnd))
        return ::SendMessage(::GetParent(wnd->m_hWnd), message, wParam, lParam);
      return 0;
    case WM_SETTEXT: {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      WindowRecord* rec = FindWindowRecord(wnd->m_hWnd);
      if (!rec) return FALSE;
      rec->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      if (!buf || wParam == 0) return 0;
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      WindowRecord* rec = FindWindowRecord(wnd->m_hWnd);
      return static_cast<LRESULT>(
          CopyTextToBuffer(rec ? std::string_view(rec->text.str()) : std::string_view(), buf, wParam));
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      WindowRecord* rec = FindWindowRecord(wnd->m_hWnd);
      return rec ? static_cast<LRESULT>(rec->text.GetLength()) : 0;
    }
    default:
      return 0;
  }
}

// ---- CWnd: timers ----------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return m_hWnd ? ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_hWnd ? ::KillTimer(m_hWnd, nIDEvent) : FALSE; }

// ---- CWnd: modal loop ------------------------------------------------------------------------

namespace {

// The modal loops the thread runs, innermost last, and, once an end request closed them, the one
// window whose loop stays (the main window's).
struct ModalRuns {
  std::vector<CWnd*> windows;
  bool closing = false;
  HWND keep = nullptr;
};
thread_local ModalRuns t_modalRuns;

// As its close button would: a dialog takes WM_CLOSE as its Cancel, a message box as its Cancel
// (a Yes/No box as No); one that stays in its loop all the same ends it with IDCANCEL.
void CloseForEnd(CWnd* wnd) {
  const HWND hwnd = wnd->GetSafeHwnd();
  ZorbelLog("end request: closing \"%s\" as its close button would\n", wnd->ModalDescription().GetString());
  wnd->SendMessage(WM_CLOSE);
  if (::IsWindow(hwnd) && wnd->ContinueModal()) wnd->EndModalLoop(IDCANCEL);
}

}  // namespace

namespace zorbel::ui {

void CloseModalWindows(HWND keep) {
  ModalRuns& runs = t_modalRuns;
  runs.closing = true;
  runs.keep = keep;
  // A copy: a window's Cancel may end loops or open new ones (which close as they start).
  const std::vector<CWnd*> open = runs.windows;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    CWnd* wnd = *it;
    if (std::find(runs.windows.begin(), runs.windows.end(), wnd) == runs.windows.end()) continue;
    if (wnd->GetSafeHwnd() == keep || !wnd->ContinueModal()) continue;
    CloseForEnd(wnd);
  }
}

void CloseByCommand(CWnd* wnd) {
  const HWND hwnd = wnd->GetSafeHwnd();
  const ModalRuns& runs = t_modalRuns;
  const bool modalOpen = std::any_of(runs.windows.begin(), runs.windows.end(), [hwnd](CWnd* w) {
    return w->GetSafeHwnd() != hwnd && w->ContinueModal();
  });
  if (IsMainWindow(hwnd) && modalOpen) {
    CloseModalWindows(hwnd);
    // Again once their loops are left, as an end request's close is.
    wnd->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  wnd->SendMessage(WM_CLOSE);
}

}  // namespace zorbel::ui

CString CWnd::ModalDescription() const {
  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) return caption;
  // A window without a caption (a pop-up, a page) is named by its kind: its class.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* kind = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  CString name(status == 0 && kind ? kind : mangled);
  std::free(kind);
  return name;
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  const HWND self = m_hWnd;
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  ModalRuns& runs = t_modalRuns;
  runs.windows.push_back(this);
  struct Leave {
    ModalRuns& runs;
    CWnd* wnd;
    ~Leave() {
      const auto at = std::find(runs.windows.begin(), runs.windows.end(), wnd);
      if (at != runs.windows.end()) runs.windows.erase(at);
    }
  } leave{runs, this};
  // Once the program is ending, a window that opens modally is answered at once.
  if (runs.closing && self != runs.keep) CloseForEnd(this);
  bool showPending = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  MSG msg;
  for (;;) {
    if (!::IsWindow(self)) {
      // Destroyed under the loop (for instance by a handler): the loop is over.
      m_nModalResult = -1;
      break;
    }
    if (!ContinueModal()) break;
    if (showPending && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      showPending = false;
      ShowWindow(SW_SHOWNORMAL);
      continue;
    }
    if (zorbel::GetMessageUntil(&msg, kNoDeadline) == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      m_nModalResult = -1;
      break;
    }
    zorbel::PumpOneMessage(msg);
  }
  m_nFlags &= ~static_cast<UINT>(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~static_cast<UINT>(WF_CONTINUEMODAL);
    zorbel::WakeWindowThread(m_hWnd);
  }
}

// ---- CWnd: default handlers ----------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
