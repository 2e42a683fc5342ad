// Icons and cursors drawn by the program: pictures with an alpha channel, loaded from
// resources/icons/<id>.png and resources/cursors/<id>.png. A cursor is an icon with a hot spot.
// Handles of loaded resources are shared (loading again gives the same handle, destroying one is
// ignored); CopyIcon makes a handle of its own. The system cursors (IDC_*) are no icons of this
// table: they keep their resource numbers as handles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/types.h"

// Program icons by id (MAKEINTRESOURCE); null when the resource is missing or unreadable.
HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName);
// A new handle showing the same picture (a system cursor is its own copy); null for a bad handle.
HICON CopyIcon(HICON hIcon);
BOOL DestroyIcon(HICON hIcon);
BOOL DestroyCursor(HCURSOR hCursor);
// Draws the icon at its own size with its transparency; FALSE for a bad handle or DC.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

namespace zorbel {

// Pixels of an icon: premultiplied 0xAARRGGBB words, row-major, no padding.
struct IconImage {
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  std::vector<std::uint32_t> pixels;
};

// Loads a PNG below the resources folder as a shared icon with that hot spot; the same path and
// hot spot give the same handle. Null when the file is missing or unreadable.
HICON LoadIconFile(const std::string& relativePath, POINT hotSpot);
// False for a handle that is no icon of this table (for instance a system cursor).
bool GetIconImage(HICON hIcon, IconImage* image);

}  // namespace zorbel
