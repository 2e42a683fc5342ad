#include "platform/ui/backend/sdl/sdlbackend.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/gfx/icon.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/sdl/desktoprole.h"
#include "platform/ui/backend/sdl/x11.h"
#include "platform/ui/backend/sdl/x11monitors.h"
#include "platform/ui/display.h"
#include "platform/ui/input.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/msgboxwnd.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndtree.h"

namespace zorbel::sdl {
namespace {

using ui::CursorShape;

UINT VirtualKey(const SDL_Keysym& k) {
  const SDL_Keycode c = k.sym;
  if (c >= SDLK_a && c <= SDLK_z) return 'A' + static_cast<UINT>(c - SDLK_a);
  if (c >= SDLK_0 && c <= SDLK_9) return '0' + static_cast<UINT>(c - SDLK_0);
  if (c >= SDLK_F1 && c <= SDLK_F12) return VK_F1 + static_cast<UINT>(c - SDLK_F1);
  if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(c - SDLK_KP_1);
  switch (c) {
    case SDLK_KP_0:
      return VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_KP_PERIOD:
      return VK_DECIMAL;
    case SDLK_KP_MINUS:
      return VK_SUBTRACT;
    case SDLK_MINUS:
      return VK_OEM_MINUS;
    case SDLK_PERIOD:
      return VK_OEM_PERIOD;
    default:
      return 0;
  }
}

// Decodes UTF-8 text input into code points; broken sequences are skipped.
template <class F>
void ForEachCodePoint(const char* s, F f) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    UINT cp = 0;
    int extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (ok) f(cp);
  }
}

// An SDL surface of an icon's pixels (SDL wants straight, not premultiplied, alpha); null on failure.
SDL_Surface* IconSurface(const IconImage& image) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<size_t>(y * image.width + x)];
      const std::uint32_t a = p >> 24;
      auto straight = [a](std::uint32_t c) { return a ? std::min<std::uint32_t>(255, c * 255 / a) : 0; };
      row[x] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) |
               straight(p & 0xFF);
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

class SdlBackend final : public IBackend, public ui::IDisplay {
 public:
  // Other threads wake the UI thread through a descriptor of our own, never through SDL: SDL's
  // wake-up from another thread is an X event sent to its newest window, which the UI thread may
  // be destroying at that moment.
  SdlBackend()
      : m_uiThread(std::this_thread::get_id()),
        m_queue(CurrentQueue()),
        m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // The X connection's descriptor, learnt from a window that is never shown.
    std::string xftDpi;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    EndWhenConnectionLost(probe);
    if (probe) {
      m_xFd = X11ConnectionFd(probe);
      m_shared = OpenSharedMemory(probe);
      xftDpi = XResourceValue(probe, "Xft.dpi");
      if ((m_monitorWatch = MonitorWatch::Open(probe))) m_monitorPixels = m_monitorWatch->Read();
      SDL_DestroyWindow(probe);
    }
    // Windows keep the program's 96-dpi coordinates; the screen sees them `m_scale` times larger,
    // as far as the program's largest window still fits the work area of the monitor it opens on.
    m_scale = ui::ChooseScale({std::getenv("ZORBEL_SCALE"), std::getenv("GDK_SCALE"), xftDpi},
                              {OpeningRoom(), ui::LargestWindow()});
    SetDrawingScale(m_scale);
    SDL_StartTextInput();
    // Each X event comes first as itself: a pointer event tells where its window was on the screen.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  ~SdlBackend() override {
    for (auto& [hwnd, w] : m_windows) {
      ReleasePixelTarget(w.window, w.direct);
      SDL_DestroyWindow(w.window);
    }
    if (m_shared) CloseSharedMemory(*m_shared);
    for (auto& [shape, c] : m_cursors) SDL_FreeCursor(c);
    for (auto& [handle, c] : m_ownCursors) SDL_FreeCursor(c);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SetDrawingScale(1);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    SDL_Quit();
  }

  IClock& GetClock() override { return RealClock(); }
  ui::IDisplay* GetDisplay() override { return this; }
  IMessageBoxImpl* GetMessageBoxes() override {
    static ui::DrawnMessageBoxes boxes;
    return &boxes;
  }

  void WaitForEvents(WakeSignal& signal, std::uint64_t deadline) override {
    if (std::this_thread::get_id() != m_uiThread) {
      signal.WaitUntil(deadline);
      return;
    }
    PresentChanged();
    // Presenting may have read X events into Xlib's queue, where a wait on the descriptor would
    // not see them.
    if (HandleEvents()) return;
    int timeoutMs = -1;
    if (deadline != kNoDeadline) {
      const std::uint64_t now = Clock().NowMicros();
      timeoutMs = deadline <= now
                      ? 0
                      : static_cast<int>(std::min<std::uint64_t>((deadline - now + 999) / 1000, 1u << 30));
    }
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_xFd, POLLIN, 0}};
    // Without both descriptors the wait looks again now and then.
    constexpr int kBlindWaitMs = 10;
    if ((m_xFd < 0 || m_wakeFd < 0) && (timeoutMs < 0 || timeoutMs > kBlindWaitMs)) timeoutMs = kBlindWaitMs;
    // A move handed to the manager waits for its grab or the button's release, which may reach no
    // window of ours: the pointer is looked at this often meanwhile.
    constexpr int kHandOverLookMs = 10;
    if (m_handOver.window && (timeoutMs < 0 || timeoutMs > kHandOverLookMs)) timeoutMs = kHandOverLookMs;
    if (::poll(fds, m_xFd >= 0 ? 2 : 1, timeoutMs) > 0 && (fds[0].revents & POLLIN)) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
      // Only after the read: a wake-up in between finds the flag still set and needs no write,
      // as the caller looks at its queue once this returns.
      m_wakePosted.store(false);
    }
    HandleEvents();
  }

  void Wake(WakeSignal& signal) override {
    signal.Wake();
    if (&signal == &m_queue->signal && !m_wakePosted.exchange(true)) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t put = ::write(m_wakeFd, &one, sizeof one);
    }
  }

  // ---- Display ----
  void TopLevelChanged(HWND hwnd) override {
    if (std::this_thread::get_id() != m_uiThread) return;
    Sync(hwnd);
  }

  void TopLevelDestroyed(HWND hwnd) override {
    m_refused.erase(hwnd);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return;
    m_byId.erase(SDL_GetWindowID(it->second.window));
    if (m_handOver.window == it->second.window) m_handOver = {};
    if (it->second.shown) KeyboardToOwner(it->second);
    ReleasePixelTarget(it->second.window, it->second.direct);
    SDL_DestroyWindow(it->second.window);
    m_windows.erase(it);
  }

  // Surfaces made on the UI thread keep their pixels in memory shared with the X server, where
  // it has some for us.
  std::shared_ptr<Surface> MakeWindowSurface(int width, int height) override {
    if (m_shared && std::this_thread::get_id() == m_uiThread) {
      if (std::shared_ptr<Surface> s = MakeSharedSurface(m_shared, width, height, m_scale)) return s;
    }
    return Surface::Create(width, height, false, m_scale);
  }

  void SurfaceChanged(HWND) override {
    m_presentPending.store(true);
    Wake(m_queue->signal);
  }

  void PresentNow() override {
    if (std::this_thread::get_id() == m_uiThread) PresentChanged();
  }

  void SetCursorShape(CursorShape shape) override {
    if (shape == CursorShape::None) return;
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (shape) {
      case CursorShape::IBeam:
        id = SDL_SYSTEM_CURSOR_IBEAM;
        break;
      case CursorShape::Wait:
        id = SDL_SYSTEM_CURSOR_WAIT;
        break;
      case CursorShape::Cross:
        id = SDL_SYSTEM_CURSOR_CROSSHAIR;
        break;
      case CursorShape::SizeAll:
        id = SDL_SYSTEM_CURSOR_SIZEALL;
        break;
      case CursorShape::No:
        id = SDL_SYSTEM_CURSOR_NO;
        break;
      case CursorShape::Hand:
        id = SDL_SYSTEM_CURSOR_HAND;
        break;
      default:
        break;
    }
    SDL_Cursor*& c = m_cursors[id];
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
  }

  // The program's own cursors come drawn at the windows' scale.
  void SetCursorImage(HCURSOR handle, const IconImage& image) override {
    SDL_Cursor*& c = m_ownCursors[handle];
    if (!c) {
      if (SDL_Surface* s = IconSurface(image)) {
        c = SDL_CreateColorCursor(s, static_cast<int>(image.hotSpot.x), static_cast<int>(image.hotSpot.y));
        SDL_FreeSurface(s);
      }
    }
    if (c) SDL_SetCursor(c);
  }

  void BringForward(HWND hwnd) override {
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end() && it->second.shown)
      RequestActivation(it->second.window, LatestUserTime(AllWindows()));
  }

  void CaptureChanged(bool on) override {
    if (std::this_thread::get_id() == m_uiThread) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
  }

  // Asks the server: events still queued may lag behind where the pointer is.
  bool PointerNow(POINT* p) override {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *p = POINT{PointedUnit(x), PointedUnit(y)};
    return true;
  }

  // As the server had them when it last said they changed.
  std::vector<ui::MonitorArea> Monitors() override {
    std::unique_lock<std::mutex> lk(m_monitorsMutex);
    if (m_monitorPixels.empty()) {
      lk.unlock();
      return IDisplay::Monitors();
    }
    std::vector<ui::MonitorArea> units = m_monitorPixels;
    lk.unlock();
    for (ui::MonitorArea& m : units) m.monitor = ToUnits(m.monitor), m.work = ToUnits(m.work);
    return units;
  }

  bool MoveByDesktop(HWND hwnd, POINT screen) override {
    auto it = m_windows.find(hwnd);
    if (std::this_thread::get_id() != m_uiThread || it == m_windows.end() || !it->second.shown ||
        !HandMoveToWindowManager(it->second.window, ToPixels(screen.x), ToPixels(screen.y)))
      return false;
    const RECT& at = it->second.rect;
    m_handOver = HandOver{it->second.window, hwnd, POINT{screen.x - at.left, screen.y - at.top}};
    return true;
  }

  // The desktop's clipboard (the X CLIPBOARD selection), which SDL serves and asks for.
  void SetClipboardText(const std::string& text) override {
    if (std::this_thread::get_id() == m_uiThread) SDL_SetClipboardText(text.c_str());
  }
  std::string ClipboardText() override {
    if (std::this_thread::get_id() != m_uiThread) return {};
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }

 private:
  struct Win {
    SDL_Window* window = nullptr;
    RECT rect{0, 0, 0, 0};
    bool shown = false;
    bool minimized = false;
    bool bordered = false;
    bool modal = false;
    // The program's maximise as last synced; whether it is yet to be seen to have moved the window
    // (maximising), and whether the manager holds it maximised at the program's request.
    bool zoomed = false;
    bool maximising = false;
    bool maximisedByManager = false;
    HWND owner = nullptr;
    unsigned long xwindow = 0;  // its X window, which the server's events name
    std::string title;
    HICON icon = nullptr;
    // Where the visual takes our surfaces' words as they are, they go to the X server straight
    // from the window's surface (see PutPixels); SDL's frame buffer (a second whole picture) is
    // never made.
    PixelTarget direct;
  };

  // Screen pixels of a window coordinate, and back.
  int ToPixels(LONG units) const { return DeviceEdge(static_cast<int>(units), m_scale); }
  int ToUnits(int pixels) const { return static_cast<int>(std::lround(pixels / m_scale)); }
  RECT ToUnits(const RECT& r) const {
    return RECT{ToUnits(static_cast<int>(r.left)), ToUnits(static_cast<int>(r.top)),
                ToUnits(static_cast<int>(r.right)), ToUnits(static_cast<int>(r.bottom))};
  }

  // The size in pixels of the work area on the monitor the main window opens on (the pointer's,
  // else the primary); 0 x 0 when the display names no monitor.
  SIZE OpeningRoom() const {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    const int at = ui::OpeningMonitor(m_monitorPixels, POINT{x, y});
    if (at < 0) return SIZE{0, 0};
    const RECT& work = m_monitorPixels[static_cast<size_t>(at)].work;
    return SIZE{work.right - work.left, work.bottom - work.top};
  }
  // The window coordinate a pointer on screen pixel `pixels` points into.
  int PointedUnit(int pixels) const { return UnitAtPixel(pixels, m_scale); }

  std::vector<SDL_Window*> AllWindows(bool shownOnly = false) const {
    std::vector<SDL_Window*> all;
    for (const auto& [h, w] : m_windows)
      if (w.window && (w.shown || !shownOnly)) all.push_back(w.window);
    return all;
  }

  void Sync(HWND hwnd) {
    const DWORD style = static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLong(hwnd, GWL_EXSTYLE));
    if (!::IsWindow(hwnd) || IsChildStyle(style)) return;
    const bool minimized = ::IsIconic(hwnd) != FALSE;
    const bool bordered = (style & WS_CAPTION) == WS_CAPTION;
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    // A pop-up made visible with an empty rectangle (drop lists start so) shows nothing until it
    // has a size.
    const bool visible = (style & WS_VISIBLE) && rect.right > rect.left && rect.bottom > rect.top;
    CString title;
    if (CWnd* w = CWnd::FromHandle(hwnd)) w->GetWindowText(title);
    const int width = DevicePixels(static_cast<int>(rect.right - rect.left), m_scale);
    const int height = DevicePixels(static_cast<int>(rect.bottom - rect.top), m_scale);
    bool activate = true;
    HICON icon = nullptr;
    HWND owner = nullptr;
    {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      WindowRecord* r = FindWindowRecord(hwnd);
      // A window being destroyed is not shown, raised or focused again on its way out (its
      // handlers may still show or move it); its SDL window goes with it.
      if (!r || r->destroying) return;
      activate = r->activateOnShow;
      icon = r->bigIcon ? r->bigIcon : r->smallIcon;
      owner = r->owner;
    }
    const DesktopRole role = RoleOf(style, exStyle, owner != nullptr, owner && ::IsWindowEnabled(owner));

    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) {
      if (!visible || m_refused.count(hwnd)) return;
      Uint32 flags = SDL_WINDOW_HIDDEN;
      if (!bordered) flags |= SDL_WINDOW_BORDERLESS;
      if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
      if (::GetParent(hwnd)) flags |= SDL_WINDOW_SKIP_TASKBAR;
      SDL_Window* window =
          SDL_CreateWindow(title.GetString(), ToPixels(rect.left), ToPixels(rect.top), width, height, flags);
      const std::optional<PixelTarget> direct = window ? RgbWordsTarget(window) : std::nullopt;
      if (!direct) {
        Refused(hwnd, window, title);
        return;
      }
      Win w;
      w.window = window;
      DisplayOf(window, &w.xwindow);
      w.direct = *direct;
      // Making the window's surface may remake the window (and show it again, focusing it): do it
      // while it is hidden.
      if (!w.direct.visual) SDL_GetWindowSurface(window);
      w.rect = rect;
      w.bordered = bordered;
      w.title = title.GetString();
      it = m_windows.emplace(hwnd, w).first;
      m_byId[SDL_GetWindowID(window)] = hwnd;
    }
    Win& w = it->second;
    w.owner = owner;
    if (w.title != title.GetString()) {
      w.title = title.GetString();
      SDL_SetWindowTitle(w.window, w.title.c_str());
    }
    if (w.icon != icon) {
      w.icon = icon;
      if (IconImage image; GetIconImage(icon, &image)) {
        if (SDL_Surface* s = IconSurface(image)) {
          SDL_SetWindowIcon(w.window, s);
          SDL_FreeSurface(s);
        }
      }
    }
    if (w.bordered != bordered) {
      w.bordered = bordered;
      SDL_SetWindowBordered(w.window, bordered ? SDL_TRUE : SDL_FALSE);
    }
    const bool zoomed = ::IsZoomed(hwnd) != FALSE;
    const bool zoomChanged = std::exchange(w.zoomed, zoomed) != zoomed;
    if (zoomChanged && w.shown && MaximiseByManager(w, zoomed, width, height)) {
      w.rect = rect;
    } else if (std::memcmp(&w.rect, &rect, sizeof rect) != 0) {
      const bool moves = w.rect.left != rect.left || w.rect.top != rect.top;
      const LONG oldWidth = w.rect.right - w.rect.left, oldHeight = w.rect.bottom - w.rect.top;
      const bool resizes = oldWidth != rect.right - rect.left || oldHeight != rect.bottom - rect.top;
      // A manager keeps a window it is asked to move on the screen at the size it has then (one
      // as large as the screen it may take for full screen and put at its corner): a window that
      // shrinks (a restore) takes its size before its place, one that grows its place first.
      const bool shrinks = rect.right - rect.left <= oldWidth && rect.bottom - rect.top <= oldHeight;
      if (resizes && shrinks) Resize(w, width, height);
      if (moves) SDL_SetWindowPosition(w.window, ToPixels(rect.left), ToPixels(rect.top));
      if (resizes && !shrinks) Resize(w, width, height);
      w.rect = rect;
      // A manager may leave a mapped window where it is when asked to move it (TakeServerPlace).
      w.maximising = zoomChanged && zoomed && moves && w.shown && ManagerMaximises(w.window);
    }
    if (visible && !w.shown) {
      SetDesktopRole(w.window, ShownOwnerWindow(owner), role, false);
      w.modal = role.modal;
      // A window the program shows by itself takes the keyboard only from the program itself.
      const std::vector<SDL_Window*> shown = AllWindows(true);
      const bool takesKeyboard = activate && (shown.empty() || HoldsKeyboardFocus(shown));
      ShowSdlWindow(w.window, takesKeyboard, takesKeyboard ? LatestUserTime(AllWindows()) : 0);
      w.shown = true;
      m_presentPending.store(true);
    } else if (visible && w.modal != role.modal) {
      w.modal = role.modal;
      SetModalState(w.window, role.modal);
    } else if (!visible && w.shown) {
      KeyboardToOwner(w);
      SDL_HideWindow(w.window);
      w.shown = false;
    }
    if (visible && minimized != w.minimized) {
      w.minimized = minimized;
      if (minimized)
        SDL_MinimizeWindow(w.window);
      else
        SDL_RestoreWindow(w.window);
    }
  }

  // A window the display would not make (a server out of memory) is never shown: it closes as its
  // close button would, once the call that showed it is over, so a question answers as its close
  // does and nobody waits on a window that is not there. It is not asked for again.
  void Refused(HWND hwnd, SDL_Window* window, const CString& title) {
    const CWnd* wnd = CWnd::FromHandle(hwnd);
    ZorbelLog(
        "the display refused to make the window \"%s\": it is not shown, and closes as its close "
        "button would (%s)\n",
        (wnd ? wnd->ModalDescription() : title).GetString(),
        window ? "the X server answered with an error" : SDL_GetError());
    if (window) DestroyUnmadeWindow(window);
    m_refused.insert(hwnd);
    ::PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  // Where the window manager was seen to leave a window where it was when the program moved it,
  // the program's maximise and restore are asked of the manager, which places the window in its
  // work area itself: true when so (`width` x `height`: the restored size in pixels).
  bool MaximiseByManager(Win& w, bool zoomed, int width, int height) {
    if (zoomed) {
      if (!m_managerLeavesPlaces || !ManagerMaximises(w.window)) return false;
      AskMaximised(w.window, true);
      w.maximisedByManager = true;
      return true;
    }
    w.maximising = false;
    if (!std::exchange(w.maximisedByManager, false)) return false;
    // The manager gives back the place from before; the size is the program's (a manager that
    // maximised a window the program had grown gives back the grown size).
    AskMaximised(w.window, false);
    Resize(w, width, height);
    return true;
  }

  void Resize(const Win& w, int width, int height) {
    SDL_SetWindowSize(w.window, width, height);
    // What the program's maximise made full screen in a manager's eyes is no longer so.
    if (w.shown) DropFullscreenState(w.window);
  }

  // What a window owned by `owner` is transient for: the owner's own window where it is shown,
  // else the nearest shown one up its owners (a window owned by one never shown or hidden would
  // be taken by a window manager for one of the whole program, or of the root, and stay above
  // other programs); null when none is. `toTakeKeyboard`: one that can take the keyboard, so not
  // minimised.
  SDL_Window* ShownOwnerWindow(HWND owner, bool toTakeKeyboard = false) {
    constexpr int kOwnersWalked = 16;  // a loop among owners ends the walk
    for (int step = 0; owner && step < kOwnersWalked; ++step) {
      if (auto it = m_windows.find(owner);
          it != m_windows.end() && it->second.shown && !(toTakeKeyboard && it->second.minimized))
        return it->second.window;
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      const WindowRecord* r = FindWindowRecord(owner);
      if (!r) return nullptr;
      owner = IsChildStyle(r->style) ? r->parent : r->owner;
    }
    return nullptr;
  }

  void Present(HWND hwnd, Win& w, bool all) {
    RECT dirty = ui::TakeDirtyRect(hwnd);
    if (!w.shown || w.minimized) return;
    std::shared_ptr<Surface> surface = ui::WindowSurface(hwnd);
    SDL_Surface* target = w.direct.visual ? nullptr : SDL_GetWindowSurface(w.window);
    if (!surface || (!w.direct.visual && !target)) return;
    if (all) dirty = RECT{0, 0, surface->Width(), surface->Height()};
    // In pixels, outwards: every pixel a changed unit touches goes.
    const double k = surface->Scale();
    dirty =
        RECT{static_cast<LONG>(std::floor(dirty.left * k)), static_cast<LONG>(std::floor(dirty.top * k)),
             static_cast<LONG>(std::ceil(dirty.right * k)), static_cast<LONG>(std::ceil(dirty.bottom * k))};
    int width = surface->PixelWidth(), height = surface->PixelHeight();
    if (!w.direct.visual) {
      width = std::min(width, target->w);
      height = std::min(height, target->h);
    } else {
      // The X window has the size of the window record the surface was made for.
      width = std::min(width, DevicePixels(static_cast<int>(w.rect.right - w.rect.left), k));
      height = std::min(height, DevicePixels(static_cast<int>(w.rect.bottom - w.rect.top), k));
    }
    dirty.left = std::max<LONG>(dirty.left, 0);
    dirty.top = std::max<LONG>(dirty.top, 0);
    dirty.right = std::min<LONG>(dirty.right, width);
    dirty.bottom = std::min<LONG>(dirty.bottom, height);
    if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) return;
    const int dw = static_cast<int>(dirty.right - dirty.left),
              dh = static_cast<int>(dirty.bottom - dirty.top);
    ZorbelFrameLog("presented");
    {
      std::lock_guard<std::recursive_mutex> lk(surface->Mutex());
      surface->Flush();
      if (w.direct.visual) {
        PutPixels(w.window, w.direct, *surface, static_cast<int>(dirty.left), static_cast<int>(dirty.top), dw,
                  dh);
        return;
      }
      SDL_LockSurface(target);
      const std::uint32_t* src = surface->Pixels() + dirty.top * surface->StrideWords() + dirty.left;
      auto* dst = static_cast<std::uint8_t*>(target->pixels) + dirty.top * target->pitch +
                  dirty.left * target->format->BytesPerPixel;
      SDL_ConvertPixels(dw, dh, SDL_PIXELFORMAT_ARGB8888, src, surface->StrideWords() * 4,
                        target->format->format, dst, target->pitch);
      SDL_UnlockSurface(target);
    }
    SDL_Rect r{static_cast<int>(dirty.left), static_cast<int>(dirty.top), dw, dh};
    SDL_UpdateWindowSurfaceRects(w.window, &r, 1);
  }

  void PresentChanged() {
    if (!m_presentPending.exchange(false)) return;
    for (auto& [hwnd, w] : m_windows) Present(hwnd, w, false);
  }

  HWND WindowOf(Uint32 id) {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
  }

  // Where a pointer at (x, y) pixels in the window is, in screen units: where the server made the
  // event, where that is known (the program may have moved the window since).
  POINT ToScreen(HWND hwnd, int x, int y) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    if (std::exchange(m_eventKnown, false)) {
      r.left = ToUnits(m_event.originX);
      r.top = ToUnits(m_event.originY);
      x = m_event.x;
      y = m_event.y;
    }
    return POINT{r.left + PointedUnit(x), r.top + PointedUnit(y)};
  }

  // A move handed to the window manager, until the manager has it (its grab takes the window's
  // pointer or keyboard) or the button is up. Should the button come up first, the manager's move
  // would go on with no button held (or never start): it is called off and the window put where the
  // button came up, as the drag asked. A real release that reaches us (the one queued in its place
  // comes first) tells where; one over another window does not, so the pointer is looked at while
  // the hand-over waits (LookAtHandOver). The next press of the button ends the watch.
  void WatchHandOver(const PointerEvent& e) {
    if (!m_handOver.window || !(e.leftDown || e.leftUp)) return;
    if (e.leftUp && !std::exchange(m_handOver.queuedReleaseSeen, true)) return;
    if (e.leftUp)
      EndHandOverAt(POINT{ToUnits(e.originX) + PointedUnit(e.x), ToUnits(e.originY) + PointedUnit(e.y)});
    else
      m_handOver = {};
  }
  void LookAtHandOver() {
    int x = 0, y = 0;
    bool held = true;
    if (m_handOver.window && m_handOver.queuedReleaseSeen && PointerState(m_handOver.window, &x, &y, &held) &&
        !held)
      EndHandOverAt(POINT{PointedUnit(x), PointedUnit(y)});
  }
  // The button came up at `up` (screen units) before the manager had the move.
  void EndHandOverAt(POINT up) {
    const HandOver handed = std::exchange(m_handOver, {});
    CancelWindowManagerMove(handed.window);
    ::SetWindowPos(handed.hwnd, nullptr, up.x - handed.grab.x, up.y - handed.grab.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // Handles what SDL has queued; whether there was anything.
  bool HandleEvents() {
    SDL_Event ev;
    bool any = false;
    while (SDL_PollEvent(&ev)) {
      Handle(ev);
      any = true;
    }
    if (m_focusMoved) CheckActivation();
    if (std::exchange(m_monitorsChanged, false)) ReadMonitors();
    LookAtHandOver();
    return any;
  }

  void Handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_MOUSEMOTION:
        if (HWND h = WindowOf(ev.motion.windowID)) {
          m_pointer = ToScreen(h, ev.motion.x, ev.motion.y);
          ui::MouseMove(m_pointer);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (HWND h = WindowOf(ev.button.windowID)) {
          const UINT button = ev.button.button == SDL_BUTTON_LEFT    ? VK_LBUTTON
                              : ev.button.button == SDL_BUTTON_RIGHT ? VK_RBUTTON
                                                                     : VK_MBUTTON;
          m_pointer = ToScreen(h, ev.button.x, ev.button.y);
          if (ev.type == SDL_MOUSEBUTTONDOWN) KeyboardOnPress(h);
          ui::MouseButton(m_pointer, button, ev.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_MOUSEWHEEL: {
        int y = ev.wheel.y;
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        if (y) ui::MouseWheel(m_pointer, y * WHEEL_DELTA);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT vk = VirtualKey(ev.key.keysym)) ui::Key(vk, ev.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        ForEachCodePoint(ev.text.text, [](UINT cp) { ui::Char(cp); });
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(ev.window);
        break;
      case SDL_SYSWMEVENT:
        if (const unsigned long xwindow = PlaceChangedOf(ev.syswm.msg)) TakeServerPlace(xwindow);
        m_eventKnown = ReadPointerEvent(ev.syswm.msg, &m_event);
        if (m_eventKnown) WatchHandOver(m_event);
        // The manager has the move: the button's release goes to it.
        if (m_handOver.window && LostToGrab(ev.syswm.msg, m_handOver.window)) m_handOver = {};
        // Unplugging sends several at once: the monitors are read once they are all in.
        if (m_monitorWatch && m_monitorWatch->ChangedBy(ev.syswm.msg)) m_monitorsChanged = true;
        break;
      default:
        break;
    }
  }

  // The window's place is the server's, asked as the window may have moved: what the program
  // asked for may have been changed or not yet done, another program may have moved the window
  // since (also to a place the program asked for before), and a manager's frame may hold it.
  void TakeServerPlace(unsigned long xwindow) {
    auto it = std::find_if(m_windows.begin(), m_windows.end(),
                           [xwindow](const auto& hw) { return hw.second.xwindow == xwindow; });
    int px = 0, py = 0;
    if (it == m_windows.end() || !PlaceOnScreen(it->second.window, &px, &py)) return;
    Win& w = it->second;
    const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    if (px == ToPixels(w.rect.left) && py == ToPixels(w.rect.top)) {
      w.maximising = false;
      return;
    }
    // The program's maximise grew the window where it stood: the manager took the size and left
    // the place, so it is asked to maximise the window itself, and so from now on.
    int pw = 0, ph = 0;
    if (w.maximising && ::IsZoomed(it->first) && SizeOnServer(w.window, &pw, &ph) &&
        pw == DevicePixels(width, m_scale) && ph == DevicePixels(height, m_scale)) {
      w.maximising = false;
      m_managerLeavesPlaces = true;
      AskMaximised(w.window, true);
      w.maximisedByManager = true;
      return;
    }
    const int x = ToUnits(px), y = ToUnits(py);
    w.rect = RECT{x, y, x + width, y + height};
    ::SetWindowPos(it->first, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void HandleWindowEvent(const SDL_WindowEvent& e) {
    HWND h = WindowOf(e.windowID);
    if (!h) return;
    auto it = m_windows.find(h);
    if (it == m_windows.end()) return;
    Win& w = it->second;
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        ui::CloseRequested(h);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        Present(h, w, true);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        const int width = ToUnits(e.data1), height = ToUnits(e.data2);
        if (width != w.rect.right - w.rect.left || height != w.rect.bottom - w.rect.top) {
          w.rect.right = w.rect.left + width;
          w.rect.bottom = w.rect.top + height;
          ::SetWindowPos(h, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Present(h, w, true);
        break;
      }
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!::IsIconic(h)) {
          w.minimized = true;
          ::SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
        if (::IsIconic(h)) {
          w.minimized = false;
          ::SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        Present(h, w, true);
        break;
      case SDL_WINDOWEVENT_LEAVE:
        if (!::GetCapture()) ui::MouseLeftDisplay();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focusMoved = true;
        break;
      default:
        break;
    }
  }

  void ReadMonitors() {
    std::vector<ui::MonitorArea> now = m_monitorWatch->Read();
    {
      std::lock_guard<std::mutex> lk(m_monitorsMutex);
      m_monitorPixels = std::move(now);
    }
    ui::MonitorsChanged();
  }

  // Without a window manager nobody gives the keyboard to a window the user clicks: the program
  // does. SDL holds the pointer for a window only while it has the keyboard (a drag past the
  // window's edge would lose the pointer), so it learns of the focus before the press goes on.
  void KeyboardOnPress(HWND hwnd) {
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end() && it->second.shown && TakeKeyboardWithoutManager(it->second.window))
      SDL_PumpEvents();
  }

  // A window that goes while it holds the keyboard hands it to its owner (else, on a bare
  // server, the keyboard would go to no window); the nearest owner that is shown.
  void KeyboardToOwner(const Win& w) {
    if (SDL_Window* owner = ShownOwnerWindow(w.owner, true)) PassKeyboardWithoutManager(w.window, owner);
  }

  // SDL reports the keyboard focus per window, and without a window manager also as the pointer
  // moves between our own windows; only the X server tells whether it left all of them.
  void CheckActivation() {
    m_focusMoved = false;
    std::vector<SDL_Window*> shown;
    for (const auto& [h, w] : m_windows)
      if (w.window && w.shown) shown.push_back(w.window);
    const bool active = HoldsKeyboardFocus(shown);
    if (active != m_active) {
      m_active = active;
      if (active)
        ui::Reactivated();
      else
        ui::Deactivated();
    }
    // The desktop moved the keyboard from one of our windows to another (a window manager's
    // Alt+Tab, a click it took): the program's focus goes along. Without a manager only the
    // program itself (SDL focuses every window it maps) moves it.
    const int focused = FocusedWindow(shown);
    HWND now = nullptr;
    for (const auto& [h, w] : m_windows)
      if (focused >= 0 && w.window == shown[static_cast<size_t>(focused)]) now = h;
    if (now == m_xFocus) return;
    m_xFocus = now;
    if (now && WindowManagerRuns(shown.front())) ui::ActivatedByDesktop(now);
  }

  std::thread::id m_uiThread;
  std::shared_ptr<ThreadQueue> m_queue;
  int m_wakeFd = -1;
  int m_xFd = -1;
  std::atomic<bool> m_wakePosted{false};
  std::atomic<bool> m_presentPending{false};
  std::shared_ptr<SharedMemory> m_shared;
  // The screen's monitors in pixels, read at the start and again whenever the server says they
  // changed (see Monitors), which any thread may read.
  std::unique_ptr<MonitorWatch> m_monitorWatch;
  bool m_monitorsChanged = false;
  std::mutex m_monitorsMutex;
  std::vector<ui::MonitorArea> m_monitorPixels;
  std::map<HWND, Win> m_windows;
  std::map<Uint32, HWND> m_byId;
  // Windows the display refused to make (see Refused).
  std::set<HWND> m_refused;
  // The window manager was seen to leave a mapped window where it was when the program moved it.
  bool m_managerLeavesPlaces = false;
  std::map<SDL_SystemCursor, SDL_Cursor*> m_cursors;
  std::map<HCURSOR, SDL_Cursor*> m_ownCursors;
  POINT m_pointer{0, 0};
  double m_scale = 1;
  bool m_focusMoved = false;
  bool m_active = true;
  HWND m_xFocus = nullptr;  // our window that held the X keyboard focus when last looked
  bool m_eventKnown = false;
  PointerEvent m_event;
  struct HandOver {
    SDL_Window* window = nullptr;
    HWND hwnd = nullptr;
    POINT grab{0, 0};  // the press, in units from the window's top-left corner
    bool queuedReleaseSeen = false;
  };
  HandOver m_handOver;
};

}  // namespace

void PrepareSdlProcess() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
  // An address of no known kind: the connection fails at once, with nothing forked.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

std::unique_ptr<IBackend> OpenSdlBackend() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return nullptr;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Windows show Cairo image surfaces through the plain X11 framebuffer; an accelerated one would
  // load OpenGL (some 90 MB and a dozen threads) for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ZorbelLog("cannot open the display %s: %s\n", x && *x ? x : wl, SDL_GetError());
    return nullptr;
  }
  KeepGoingOnXErrors();
  SetKeyTranslator(&ControlKeyCharacter);  // printable characters come from SDL's text input
  return std::make_unique<SdlBackend>();
}

}  // namespace zorbel::sdl
