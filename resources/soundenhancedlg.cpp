/*
 * Builds the user EQ limits page from pixel items. A group box holds two halves, music then mic,
 * and each half has a centred header, three column captions and three rows of three edits. Each
 * edit gets a spin whose id is 18 above the edit's, so row r and column c take offset 3r + c in
 * both id series. To the right sit the gain step button, a mode title and label, the mode selector
 * and the recall button.
 */
#include "resources/soundenhancedlg.h"

#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"
#include "resources/settingsids.h"
#include "resources/settingslayout.h"

namespace zorbel::resources {

using namespace settings;

namespace {
constexpr DWORD kCentred = SS_CENTER | WS_VISIBLE;
// An edit is 64 pixels wide inside an 86-pixel column, and a half of 340 pixels holds a 70-pixel
// caption strip and three columns.
constexpr int kHalfWidth = 340, kColumnWidth = 86, kEditWidth = 64;
}  // namespace

// Pixels inside the main window's page area: the limits block on the left, the gain step and the
// mode recall on the right.
void RegisterSoundEnhanceDialog() {
  DialogTemplate t;
  t.id = IDD_SOUND_ENHANCE;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 712;
  t.cy = 187;
  t.items.push_back(
      PixelItem("Button", IDC_SE_GROUP, "", 8, 4, 2 * kHalfWidth + 24, 208, BS_GROUPBOX | WS_VISIBLE));
  for (int half = 0; half < 2; ++half) {
    // Halves are kHalfWidth + 4 = 344 pixels apart, so x is 20 for music and 364 for mic.
    const int x = 20 + half * (kHalfWidth + 4);
    const UINT column = half == 0 ? IDC_SE_MUSIC_COLUMN : IDC_SE_MIC_COLUMN;
    t.items.push_back(PixelItem("Static", half == 0 ? IDC_SE_MUSIC_HEADER : IDC_SE_MIC_HEADER, "", x, 26,
                                kHalfWidth, 18, kCentred));
    for (int c = 0; c < 3; ++c)
      t.items.push_back(PixelItem("Static", column + static_cast<UINT>(c), "", x + 70 + kColumnWidth * c, 52,
                                  kColumnWidth, 16, kCentred));
    for (int k = 0; k < 3; ++k) {
      // Row numbers run on across the halves: the mic rows are 3 to 5, so their captions are 4403
      // to 4405.
      const int r = 3 * half + k;
      const int y = 80 + 40 * k;
      t.items.push_back(
          PixelItem("Static", IDC_SE_ROW_CAPTION + static_cast<UINT>(r), "", x, y + 2, 66, 16, kText));
      for (int c = 0; c < 3; ++c) {
        // For example, row 4 and column 2 give offset 14, which makes edit 4423 and spin 4441.
        const UINT offset = static_cast<UINT>(3 * r + c);
        // Centres the edit in its column: (86 - 64) / 2 = 11 pixels in from the column's left
        // edge.
        const int ex = x + 70 + kColumnWidth * c + (kColumnWidth - kEditWidth) / 2;
        t.items.push_back(PixelItem("Edit", IDC_SE_EDIT + offset, "", ex, y, kEditWidth, 20, kEdit));
        // The spins only step their edits by keys and wheel; they are never shown.
        t.items.push_back(
            PixelItem("msctls_updown32", IDC_SE_SPIN + offset, "", ex + kEditWidth, y, 4, 20, UDS_ARROWKEYS));
      }
    }
  }
  // The right block starts at 2 * 340 + 48 = 728, which is 16 pixels past the group box's right
  // edge at 712.
  const int rx = 2 * kHalfWidth + 48;
  t.items.push_back(PixelItem("Static", IDC_SE_STEP_CAPTION, "", rx, 22, 110, 16, kText));
  t.items.push_back(
      PixelItem("Button", IDC_SE_STEP, "0.2", rx + 116, 20, 70, 19, BS_PUSHBUTTON | WS_VISIBLE));
  // The mode title, label, selector and recall button have no WS_VISIBLE, so they are created
  // hidden.
  t.items.push_back(PixelItem("Static", IDC_SE_MODE_TITLE, "", rx, 64, 200, 18, SS_LEFT | SS_CENTERIMAGE));
  t.items.push_back(PixelItem("Static", IDC_SE_MODE_LABEL, "", rx, 94, 40, 16, SS_LEFT));
  t.items.push_back(PixelItem("ComboBox", IDC_SE_MODE_SELECT, "", rx + 44, 90, 156, 220,
                              CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
  t.items.push_back(PixelItem("Button", IDC_SE_RECALL, "", rx + 50, 124, 100, 20, BS_OWNERDRAW));
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
