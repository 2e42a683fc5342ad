// Device contexts: drawing with pixel-exact rules on a surface.
//
// Kinds of DC:
//  - memory DC: CreateCompatibleDC(); draws into the bitmap selected into it (a fresh one holds a
//    1 x 1 monochrome bitmap, as usual);
//  - surface DC: AttachSurface() binds a DC to a region of a surface with an origin and a clip
//    rectangle, in surface pixels. That is what a window's paint DC and client DC are: the window
//    layer attaches the DC to its top-level surface at the child's offset, clipped to the child's
//    visible part (and, for a paint DC, to the update area);
//  - CPaintDC / CClientDC(CWnd*): obtained through the window layer's provider
//    (SetWindowDCProvider); without a provider they draw nothing.
//
// Coordinates: logical units equal device pixels (text mapping); the window and viewport origins
// shift them. Rectangles exclude their right and bottom edges; LineTo excludes its end point.
// Thread safety: a DC is used by one thread at a time, but DCs on one surface may be used from
// different threads; each drawing call holds the surface's lock.
#pragma once

#include <memory>
#include <string>

#include "platform/core/cstring.h"
#include "platform/core/geometry.h"
#include "platform/core/types.h"
#include "platform/gfx/gdiobj.h"

class CWnd;
namespace zorbel {
class Surface;
struct DCImpl;

// The text DrawText shows without DT_NOPREFIX: "&x" underlines x, "&&" is one ampersand. The
// underlined character's byte offset in the result goes to *underlineAt, -1 when there is none.
std::string StripPrefixes(const std::string& in, int* underlineAt);
}  // namespace zorbel

// Raster operations for BitBlt / StretchBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Mix modes of pens (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOP = 11;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// Clip results.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
#define CLR_INVALID 0xFFFFFFFF

// DrawEdge edges and sides.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// DrawText formats.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  char tmFirstChar;
  char tmLastChar;
  char tmDefaultChar;
  char tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;

  HDC GetSafeHdc() const { return m_hDC; }
  // The DC object for a handle: its owner, or a wrapper that lives as long as the DC.
  static CDC* FromHandle(HDC h);

  // A memory DC; pDC is ignored apart from being the DC it is "compatible" with.
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();

  // Binds this DC to a surface: device (0,0) is surface pixel `origin`, and drawing is limited to
  // `clip` (surface pixels; empty means the whole surface). Creates the DC when it has none yet,
  // else keeps its drawing state and only retargets it.
  BOOL AttachSurface(std::shared_ptr<zorbel::Surface> surface, POINT origin, const RECT& clip);

  int SaveDC();
  BOOL RestoreDC(int savedDC);

  // Objects. Each returns the object that was selected before (a wrapper, never owned by you).
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  CGdiObject* SelectObject(CGdiObject* pObject);
  HGDIOBJ SelectObject(HGDIOBJ h);
  CPen* GetCurrentPen() const;
  CBitmap* GetCurrentBitmap() const;

  // Attributes.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;

  // Mapping. Only text mapping is drawn; other modes and extents are kept for those who copy them.
  int SetMapMode(int mode);
  int GetMapMode() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint GetWindowOrg() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const;
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;

  // Clipping (rectangles only).
  int GetClipBox(LPRECT rect) const;
  int IntersectClipRect(int l, int t, int r, int b);

  // Filling and lines.
  void FillSolidRect(LPCRECT rect, COLORREF color);  // also makes `color` the background colour
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(LPCRECT rect, CBrush* pBrush);
  void FrameRect(LPCRECT rect, CBrush* pBrush);
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  // Classic 3-D borders in the system colours; BF_ADJUST shrinks `rect` to the inside.
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
  // A dotted frame that a second call with the same rectangle removes (inverted pixels).
  void DrawFocusRect(LPCRECT rect);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  CPoint GetCurrentPosition() const;
  COLORREF SetPixel(int x, int y, COLORREF color);
  // CLR_INVALID outside the drawable area.
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

  // Raster operations. Colour -> monochrome: source pixels equal to the source DC's background
  // colour become 1 (white). Monochrome -> colour: 1 becomes this DC's background colour, 0 its text
  // colour.
  BOOL BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, DWORD rop);
  // See platform/gfx/icon.h.
  BOOL DrawIcon(int x, int y, HICON hIcon);

  // Text. Positions are the top-left of the text cell.
  BOOL TextOut(int x, int y, const char* text, int count);
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const char* text, int count,
                  const int* dx = nullptr);
  // Returns the height of the text drawn; count -1 means up to the terminating NUL.
  int DrawText(const char* text, int count, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text, text.GetLength(), rect, format);
  }
  CSize GetTextExtent(const char* text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;

  // Writes what this DC draws on (the attached surface, or the selected bitmap) to a PNG file.
  BOOL SaveToPng(const char* path) const;

  zorbel::DCImpl* Impl() const { return m_impl; }

 protected:
  zorbel::DCImpl* m_impl = nullptr;
  bool m_ownsImpl = false;
};

namespace zorbel {
enum class ArrowWay { kUp, kDown, kLeft, kRight };
// A filled arrow head pointing `way` in `box`: its base along the opposite side, its tip at the
// middle of that side. Drawn as a shape at the target's own resolution, its box on whole pixels
// and its slanted sides smoothed, so it keeps its form at every scale.
void DrawArrow(CDC& dc, const RECT& box, ArrowWay way, COLORREF colour);
}  // namespace zorbel

// The window layer supplies DCs for windows through this interface. Each call attaches `dc`
// (AttachSurface) to the window's surface; EndPaint/ReleaseDC undo what the matching call did.
namespace zorbel {
class WindowDCProvider {
 public:
  virtual ~WindowDCProvider() = default;
  virtual BOOL BeginPaint(CWnd* wnd, CDC* dc, PAINTSTRUCT* ps) = 0;
  virtual void EndPaint(CWnd* wnd, CDC* dc, const PAINTSTRUCT* ps) = 0;
  // wholeWindow: the window DC (non-client area included) instead of the client DC. `part`, when
  // given, limits a client DC to that rectangle (client coordinates).
  virtual BOOL GetDC(CWnd* wnd, CDC* dc, bool wholeWindow, const RECT* part = nullptr) = 0;
  virtual void ReleaseDC(CWnd* wnd, CDC* dc) = 0;
};
void SetWindowDCProvider(WindowDCProvider* provider);
WindowDCProvider* GetWindowDCProvider();
}  // namespace zorbel

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  CWnd* m_pWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  // A client DC that reaches only `part` (client coordinates): what it draws elsewhere is clipped,
  // and only that part of the window goes to the screen again.
  CClientDC(CWnd* pWnd, const RECT& part);
  ~CClientDC() override;

 protected:
  CWnd* m_pWnd;
};
