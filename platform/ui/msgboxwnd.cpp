// The message box the layer draws itself on a display: caption, text of several lines and
// OK / OK-Cancel / Yes-No buttons, no icon, run modally over its owner.
#include "platform/ui/msgboxwnd.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/internal/uiinternal.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

namespace zorbel::ui {
namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;

struct Button {
  int id;
  const char* text;
  CRect rect;
};

class MessageBoxWindow : public CWnd {
 public:
  MessageBoxWindow(const MessageBoxRequest& request) : m_caption(request.caption), m_text(request.text) {
    const UINT kind = request.type & MB_TYPEMASK;
    if (kind == MB_OKCANCEL) {
      m_buttons = {{IDOK, "确定", {}}, {IDCANCEL, "取消", {}}};
      m_cancel = IDCANCEL;
    } else if (kind == MB_YESNO || kind == MB_YESNOCANCEL) {
      m_buttons = {{IDYES, "是", {}}, {IDNO, "否", {}}};
      if (kind == MB_YESNOCANCEL) m_buttons.push_back({IDCANCEL, "取消", {}});
      m_cancel = kind == MB_YESNOCANCEL ? IDCANCEL : 0;  // Yes/No cannot be escaped
      m_closed = kind == MB_YESNOCANCEL ? IDCANCEL : IDNO;
    } else {
      m_buttons = {{IDOK, "确定", {}}};
      m_cancel = IDOK;
    }
    if (m_cancel) m_closed = m_cancel;
    const UINT def = (request.type & MB_DEFMASK) >> 8;
    m_default = m_buttons[std::min<size_t>(def, m_buttons.size() - 1)].id;
  }

  int Run(const MessageBoxRequest& request) {
    // Measure the text in the dialog font.
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* old = measure.SelectObject(CFont::FromHandle(DialogFont()));
    CRect text(0, 0, 600, 0);
    measure.DrawText(m_text, &text, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    measure.SelectObject(old);
    const int buttonsWidth = static_cast<int>(m_buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::max({text.Width() + 2 * kMargin, buttonsWidth + 2 * kMargin, 220});
    const int height = kMargin + std::max(text.Height(), 15) + kMargin + kButtonHeight + kMargin;
    m_textRect = CRect(kMargin, kMargin, width - kMargin, kMargin + std::max(text.Height(), 15));
    int x = (width - buttonsWidth) / 2;
    for (Button& b : m_buttons) {
      b.rect = CRect(x, height - kMargin - kButtonHeight, x + kButtonWidth, height - kMargin);
      x += kButtonWidth + kButtonGap;
    }
    // A box stays with its owner (the desktop keeps it above it) and goes behind other programs
    // with it; only one asked to be top-most stays above them all.
    const DWORD topMost = (request.type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
    if (!CreateEx(topMost | WS_EX_DLGMODALFRAME, nullptr, request.caption.GetString(),
                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, width, height, request.owner, nullptr)) {
      // Nobody saw the question: it is answered as its close would be, never by a Yes that starts work.
      ZorbelLog("the message \"%s\" could not be shown: answered as its close would be\n",
                ModalDescription().GetString());
      return m_closed;
    }
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
    CenterWindow();
    ShowWindow(SW_SHOW);
    SetFocus();
    m_answer = 0;
    RunModalLoop();
    if (m_hWnd) DestroyWindow();
    return m_answer ? m_answer : m_closed;
  }

  CString ModalDescription() const override { return m_caption + ": " + m_text; }

 protected:
  // The box's keys are its own: the walk would take them up to its owner, whose own Enter and
  // Escape handling (or a focus change) would leave the box up.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->hwnd != m_hWnd || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT:
        Paint();
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_LBUTTONDOWN:
        m_pressed = ButtonAt(CPoint(lParam));
        if (m_pressed) SetCapture();
        Invalidate(FALSE);
        return 0;
      case WM_LBUTTONUP: {
        const int id = m_pressed;
        m_pressed = 0;
        ReleaseCapture();
        Invalidate(FALSE);
        if (id && ButtonAt(CPoint(lParam)) == id) Finish(id);
        return 0;
      }
      case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) Finish(m_default);
        if (wParam == VK_ESCAPE && m_cancel) Finish(m_cancel);
        if (wParam == VK_TAB || wParam == VK_LEFT || wParam == VK_RIGHT)
          MoveDefault(wParam == VK_LEFT ? -1 : 1);
        return 0;
      case WM_CLOSE:
        if (m_cancel) Finish(m_cancel);
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  int ButtonAt(CPoint p) const {
    for (const Button& b : m_buttons)
      if (b.rect.PtInRect(p)) return b.id;
    return 0;
  }
  void Finish(int id) {
    m_answer = id;
    EndModalLoop(id);
  }
  void MoveDefault(int step) {
    auto it =
        std::find_if(m_buttons.begin(), m_buttons.end(), [&](const Button& b) { return b.id == m_default; });
    const int n = static_cast<int>(m_buttons.size());
    const int at = (static_cast<int>(it - m_buttons.begin()) + step + n) % n;
    m_default = m_buttons[static_cast<size_t>(at)].id;
    Invalidate(FALSE);
  }
  void Paint() {
    PAINTSTRUCT ps;
    CDC* dc = BeginPaint(&ps);
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CFont* old = dc->SelectObject(CFont::FromHandle(DialogFont()));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect text = m_textRect;
    dc->DrawText(m_text, &text, DT_NOPREFIX | DT_WORDBREAK);
    for (const Button& b : m_buttons) {
      CRect r = b.rect;
      const bool down = b.id == m_pressed;
      dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
      dc->Draw3dRect(&r, GetSysColor(down ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                     GetSysColor(down ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
      if (b.id == m_default) {
        CRect focus = r;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
      }
      dc->DrawText(b.text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SelectObject(old);
    EndPaint(&ps);
  }

  CString m_caption;
  CString m_text;
  CRect m_textRect;
  std::vector<Button> m_buttons;
  int m_default = IDOK;
  int m_cancel = IDCANCEL;
  // The answer of a box ended by none of its buttons (an end request, its window gone): never Yes.
  int m_closed = IDCANCEL;
  int m_pressed = 0;
  int m_answer = 0;
};

}  // namespace

int DrawnMessageBoxes::Show(const MessageBoxRequest& request) {
  MessageBoxWindow box(request);
  return box.Run(request);
}

}  // namespace zorbel::ui
