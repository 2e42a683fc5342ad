// The system menu: kept per window, opened by a right click on a frameless window's title strip
// or Alt+Space, shown as a small top-most pop-up; a pick posts WM_SYSCOMMAND to the window. It
// takes the keys a desktop menu takes: the arrows move the highlight, an item's underlined letter
// picks it, Return picks the highlighted item and Escape closes the menu.
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/display.h"
#include "platform/ui/internal/uiinternal.h"
#include "platform/ui/menu.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  m_items.push_back(Item{nFlags, nIDNewItem, lpszNewItem && !(nFlags & MF_SEPARATOR) ? lpszNewItem : ""});
  return TRUE;
}

namespace zorbel::ui {
namespace {

constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kMenuWidth = 200;

std::mutex g_menusMutex;
std::map<HWND, std::unique_ptr<CMenu>>& Menus() {
  static auto* m = new std::map<HWND, std::unique_ptr<CMenu>>;
  return *m;
}

// The letter a menu text underlines, in upper case; 0 when it underlines none.
char MnemonicOf(const CString& text) {
  int at = -1;
  const std::string shown = StripPrefixes(text.GetString(), &at);
  return at >= 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(shown[static_cast<size_t>(at)])))
                 : '\0';
}

class MenuPopup : public CWnd {
 public:
  // Opened from the keyboard, the first item starts highlighted, so Return picks it.
  MenuPopup(HWND target, std::vector<CMenu::Item> items, bool byKeyboard)
      : m_target(target), m_items(std::move(items)) {
    if (byKeyboard) m_hot = Next(-1, 1);
    ::GetCursorPos(&m_pointer);
  }

  int Height() const {
    int h = 4;
    for (const auto& i : m_items) h += (i.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    return h;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        CDC* dc = BeginPaint(&ps);
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, GetSysColor(COLOR_MENU));
        dc->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        CFont* old = dc->SelectObject(CFont::FromHandle(DialogFont()));
        dc->SetBkMode(TRANSPARENT);
        int y = 2;
        for (size_t i = 0; i < m_items.size(); ++i) {
          const auto& item = m_items[i];
          if (item.flags & MF_SEPARATOR) {
            dc->FillSolidRect(4, y + 3, r.Width() - 8, 1, GetSysColor(COLOR_BTNSHADOW));
            y += kSeparatorHeight;
            continue;
          }
          CRect row(2, y, r.Width() - 2, y + kItemHeight);
          if (static_cast<int>(i) == m_hot) dc->FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
          dc->SetTextColor(GetSysColor(static_cast<int>(i) == m_hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
          row.left += 20;
          dc->DrawText(item.text, &row, DT_SINGLELINE | DT_VCENTER);
          y += kItemHeight;
        }
        dc->SelectObject(old);
        EndPaint(&ps);
        return 0;
      }
      case WM_ERASEBKGND:
        return 1;
      case WM_MOUSEMOVE: {
        // A menu that opens under a resting pointer is told of the pointer too: only a pointer
        // that moves takes the highlight from the keys.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(m_hWnd, &p);
        if (p.x == m_pointer.x && p.y == m_pointer.y) return 0;
        m_pointer = p;
        Highlight(ItemAt(GET_Y_LPARAM(lParam)));
        return 0;
      }
      case WM_LBUTTONUP: {
        const int at = ItemAt(GET_Y_LPARAM(lParam));
        if (at >= 0) Pick(at);
        return 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        OnKey(wParam);
        return 0;
      case WM_KILLFOCUS:
        PostMessage(WM_CLOSE);
        return 0;
      case WM_CLOSE:
        Close();
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
  void PostNcDestroy() override { delete this; }

 private:
  bool Pickable(size_t i) const { return !(m_items[i].flags & (MF_SEPARATOR | MF_GRAYED)); }
  // The next item that can be picked from `from` in direction `step`, round the ends; from -1 the
  // first or the last. -1 when none can be.
  int Next(int from, int step) const {
    const int n = static_cast<int>(m_items.size());
    int i = from >= 0 ? from : (step > 0 ? -1 : n);
    for (int k = 0; k < n; ++k) {
      i = (i + step + n) % n;
      if (Pickable(static_cast<size_t>(i))) return i;
    }
    return -1;
  }
  void Highlight(int index) {
    if (index == m_hot) return;
    m_hot = index;
    Invalidate(FALSE);
  }
  void OnKey(WPARAM key) {
    switch (key) {
      case VK_ESCAPE:
        Close();
        return;
      case VK_RETURN:
        if (m_hot >= 0) Pick(m_hot);
        return;
      case VK_UP:
      case VK_DOWN:
        Highlight(Next(m_hot, key == VK_DOWN ? 1 : -1));
        return;
      default:
        break;
    }
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letter) return;
    // The item that underlines the letter is picked; of several such, the next one is highlighted.
    const int n = static_cast<int>(m_items.size());
    int found = -1, count = 0;
    for (int k = 1; k <= n; ++k) {
      const int i = (m_hot + k) % n;  // from the first when none is highlighted
      if (!Pickable(static_cast<size_t>(i)) ||
          MnemonicOf(m_items[static_cast<size_t>(i)].text) != static_cast<char>(key))
        continue;
      if (found < 0) found = i;
      ++count;
    }
    if (count == 1)
      Pick(found);
    else if (found >= 0)
      Highlight(found);
  }
  int ItemAt(int y) const {
    int top = 2;
    for (size_t i = 0; i < m_items.size(); ++i) {
      const int h = (m_items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
      if (y >= top && y < top + h) return Pickable(i) ? static_cast<int>(i) : -1;
      top += h;
    }
    return -1;
  }
  void Pick(int index) {
    const UINT_PTR id = m_items[static_cast<size_t>(index)].id;
    const HWND target = m_target;
    Close();
    ::PostMessage(target, WM_SYSCOMMAND, id, 0);
  }
  void Close() {
    if (m_hWnd) DestroyWindow();
  }

  HWND m_target;
  std::vector<CMenu::Item> m_items;
  int m_hot = -1;
  POINT m_pointer{};  // where the pointer was last seen, on the screen
};

}  // namespace

void OpenSystemMenu(HWND topLevel, const POINT* at) {
  if (!::IsWindow(topLevel)) return;
  // The standard commands first; what the window appended (usually a separator and its own
  // commands) follows them, so the menu never starts with a separator.
  std::vector<CMenu::Item> items{{MF_STRING, SC_MINIMIZE, "最小化(&N)"}, {MF_STRING, SC_CLOSE, "关闭(&C)"}};
  {
    std::lock_guard<std::mutex> lk(g_menusMutex);
    auto it = Menus().find(topLevel);
    if (it != Menus().end()) {
      const std::vector<CMenu::Item>& own = it->second->Items();
      items.insert(items.end(), own.begin(), own.end());
    }
  }
  POINT p{0, kTitleStripHeight};
  if (at)
    p = *at;
  else
    ::ClientToScreen(topLevel, &p);
  auto* popup = new MenuPopup(topLevel, items, at == nullptr);
  if (!popup->CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_VISIBLE, p.x, p.y, kMenuWidth,
                       popup->Height(), topLevel, nullptr)) {
    delete popup;
    return;
  }
  popup->SetFocus();
}

}  // namespace zorbel::ui

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  using namespace zorbel::ui;
  std::lock_guard<std::mutex> lk(g_menusMutex);
  auto& menus = Menus();
  if (bRevert) {
    menus.erase(m_hWnd);
    return nullptr;
  }
  if (!m_hWnd) return nullptr;
  auto& slot = menus[m_hWnd];
  if (!slot) slot = std::make_unique<CMenu>();
  return slot.get();
}
