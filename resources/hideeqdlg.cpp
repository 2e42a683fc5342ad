/*
 * Registers one hidden EQ page template from its first id: a five-column band block without a
 * window slider, followed by a narrow picture.
 */
#include "resources/hideeqdlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"

namespace zorbel::resources {

void RegisterHideEQDialog(UINT dialog, UINT base) {
  DialogTemplate t;
  t.id = dialog;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 630;  // 945 x 220 pixels, the container's child area
  t.cy = 147;
  AddBandBlockItems(t, HideEQBandIds(base), 16, 3);
  // The picture's x is 16 + 40 + 5 * 62 = 366 pixels, just right of the fifth column.
  t.items.push_back(PixelItem("Static", HideEQPictureId(base), "#237",
                              16 + kBandCaptionWidth + kHideEQBands * kBandColumnWidth, 0, 7, 220,
                              SS_BITMAP | WS_VISIBLE));
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
