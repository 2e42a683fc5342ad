// How the bars and the small dialogs of the main window look: a skinned button's state (caption
// colour, face set, shown or not) and a plain background.
#pragma once

#include "platform/core/types.h"

class CWnd;
class CXPButton;

// One face for the unchecked states and one for the checked states (hover and press look the same).
void SetFaces(CXPButton& button, UINT face, UINT checkedFace);

// Colour and checked face of a skinned button; a window that is not one is left alone.
void SetButtonState(CWnd* button, COLORREF textColor, BOOL checked);
// The same, shown or hidden as well.
void SetButtonState(CWnd* button, COLORREF textColor, BOOL checked, BOOL visible);
// Paints the window's whole client area in one colour (its WM_PAINT).
void PaintBackground(CWnd& wnd, COLORREF color);
