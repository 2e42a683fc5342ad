// Dialog templates: the layout of a dialog as C++ data, in dialog units, and their conversion to
// pixels. Dialog units use the fixed base units 7 x 15 of a 9-point "Arial" dialog font at
// 96 DPI, so layouts never depend on the fonts installed:
//   x_px = MulDiv(x, 7, 4), y_px = MulDiv(y, 15, 8), rounded to nearest, halves away from zero.
#pragma once

#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/types.h"

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

namespace zorbel {

inline constexpr int kDialogBaseUnitX = 7;
inline constexpr int kDialogBaseUnitY = 15;

struct DialogItemTemplate {
  LPCTSTR className;  // "Static", "Button", "Edit", "ComboBox", "ListBox", "msctls_progress32", ...
  UINT id;
  LPCTSTR text;
  int x, y, cx, cy;  // dialog units
  DWORD style;       // WS_CHILD is implied
  DWORD exStyle = 0;
};

struct DialogTemplate {
  UINT id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  LPCTSTR caption = "";
  LPCTSTR fontName = "Arial";
  int pointSize = 9;
  std::vector<DialogItemTemplate> items;
};

int DialogUnitsToPixelsX(int x);
int DialogUnitsToPixelsY(int y);
// A template rectangle (x, y, cx, cy in dialog units) in pixels.
CRect DialogRectToPixels(int x, int y, int cx, int cy);

// Templates are found by id; registering an id again replaces its template. The template is
// copied, so the caller's data need not outlive the call.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// nullptr when no template has that id.
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace zorbel
