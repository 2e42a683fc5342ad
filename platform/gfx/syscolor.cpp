/*
 * Answers colour, brush and metric queries from fixed tables. GetSysColor and GetSysColorBrush
 * both go through SysColorValue, so a colour and its brush always agree. GetSystemMetrics returns
 * constants, except for the screen size, which it reads from two atomics. The brushes are all made
 * together on the first brush request, whatever index it asks for, and none is ever freed.
 */
#include "platform/gfx/syscolor.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/gfx/gdiobj.h"
#include "platform/gfx/internal/gdiinternal.h"

namespace {

// The screen size in units that the screen metrics report. It is atomic so that threads may read
// it at the same time.
std::atomic<int> g_screenWidth{1920};
std::atomic<int> g_screenHeight{1080};

// One past the highest colour index (COLOR_MENUBAR is 30). The brush table has a slot for each
// index from 0, including 25, which has no case and so gets a brush of colour 0.
constexpr int kColorCount = 31;

// The drag threshold desktops set by default (XSETTINGS' Net/DndDragThreshold), in units: the
// display scales it with the windows.
constexpr int kDragThreshold = 8;

// An unknown index returns 0, the same value as black, so a caller cannot tell the two apart.
COLORREF SysColorValue(int index) {
  switch (index) {
    case COLOR_SCROLLBAR:
      return RGB(200, 200, 200);
    case COLOR_BACKGROUND:
      return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION:
      return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION:
      return RGB(191, 205, 219);
    case COLOR_MENU:
      return RGB(240, 240, 240);
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
      return RGB(100, 100, 100);
    case COLOR_MENUTEXT:
      return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT:
      return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER:
      return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER:
      return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE:
      return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT:
      return RGB(0, 118, 212);  // white reads on it
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
      return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    case COLOR_BTNTEXT:
      return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
      return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
      return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
      return RGB(227, 227, 227);
    case COLOR_INFOTEXT:
      return RGB(0, 0, 0);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_HOTLIGHT:
      return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION:
      return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION:
      return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT:
      return RGB(0, 120, 215);
    case COLOR_MENUBAR:
      return RGB(240, 240, 240);
    default:
      return 0;
  }
}

}  // namespace

COLORREF GetSysColor(int index) { return SysColorValue(index); }

HBRUSH GetSysColorBrush(int index) {
  // One brush per colour for the life of the process, like stock objects.
  static std::once_flag once;
  static CBrush* brushes[kColorCount];
  // call_once builds all 31 brushes on the first request, even when that request's index is out of
  // range, and no thread ever sees a half-filled table.
  std::call_once(once, [] {
    for (int i = 0; i < kColorCount; ++i) {
      brushes[i] = new CBrush(SysColorValue(i));
      // Like stock objects, these brushes outlive every attempt to delete them.
      if (zorbel::gdi::Object* o = zorbel::gdi::Lookup(brushes[i]->m_hObject)) o->stock = true;
    }
  });
  // This check runs after the table is built: an index outside 0..30 gets null instead of a brush.
  if (index < 0 || index >= kColorCount) return nullptr;
  return static_cast<HBRUSH>(brushes[index]->m_hObject);
}

// Metrics are fixed values in 96-dpi units, except the screen size; an index with no case returns
// 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return g_screenWidth;
    case SM_CYSCREEN:
      return g_screenHeight;
    case SM_CXFULLSCREEN:
      return g_screenWidth;
    case SM_CYFULLSCREEN:
      // The full-screen height is the screen height less 63, which gives 1017 at the starting
      // height of 1080.
      return g_screenHeight - 63;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 17;
    case SM_CYCAPTION:
      return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
      return 20;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return kDragThreshold;
    case SM_CXMIN:
      return 136;
    case SM_CYMIN:
      return 39;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 36;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    default:
      return 0;
  }
}

namespace zorbel {}  // namespace zorbel
