#include "resources/hideonedlg.h"

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"

namespace zorbel::resources {

namespace {
constexpr DWORD kFace = BS_OWNERDRAW | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_VISIBLE;
constexpr DWORD kSlider = SS_NOTIFY | SS_BITMAP | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr int kBlockWidth = 3 * kBandColumnWidth;
}  // namespace

void RegisterHideOneDialog() {
  DialogTemplate t;
  t.id = IDD_HIDE_ONE;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 688;
  t.cy = 168;
  // The two user EQs: the music block with the row captions, the mic block right of it; each
  // group title stands in the number row's free corner.
  const int musicX = 16, micX = musicX + kBandCaptionWidth + kBlockWidth + 10;
  t.items.push_back(
      PixelItem("Static", IDC_HIDEONE_MUSIC_TITLE, "", musicX, 3, kBandCaptionWidth - 2, 16, kText));
  AddBandBlockItems(t, kUserMusicBandIds, musicX, 3);
  t.items.push_back(
      PixelItem("Static", IDC_HIDEONE_MIC_TITLE, "", micX, 3, kBandCaptionWidth - 2, 16, kText));
  for (int c = 0; c < 3; ++c)
    AddBandColumnItems(t, kUserMicBandIds, c, micX + kBandCaptionWidth + c * kBandColumnWidth, 3);
  static const char* const kNumbers[3] = {"1", "2", "3"};
  for (DialogItemTemplate& item : t.items)
    for (UINT c = 0; c < 3; ++c)
      if (item.id == kUserMusicBandIds.number + c || item.id == kUserMicBandIds.number + c)
        item.text = kNumbers[c];
  const int pictureX = micX + kBandCaptionWidth + kBlockWidth + 4;
  t.items.push_back(
      PixelItem("Static", IDC_HIDEONE_PICTURE, "#237", pictureX, 0, 7, 220, SS_BITMAP | WS_VISIBLE));

  // Initial volumes.
  const int vx = pictureX + 16, vw = 190;
  t.items.push_back(PixelItem("Static", IDC_HIDEONE_VOLUME_TITLE, "", vx, 4, vw, 16, kText));
  for (int r = 0; r < 3; ++r) {
    const int y = 24 + 38 * r;
    t.items.push_back(PixelItem("Static", InitVolumeLabelId(r), "", vx, y, vw - 40, 16, kText));
    t.items.push_back(PixelItem("Static", InitVolumeValueId(r), "", vx + vw - 40, y, 40, 16, kText));
    t.items.push_back(PixelItem("Static", InitVolumeSliderId(r), "", vx, y + 17, vw, 14, kSlider));
  }

  // Music-to-main high-pass.
  const int hx = vx + vw + 20, hw = 236;
  t.items.push_back(PixelItem("Static", IDC_HIDEONE_HP_TYPE_LABEL, "", hx, 4, hw, 16, kText));
  t.items.push_back(PixelItem("Button", IDC_HIDEONE_HP_TYPE, "Bypass", hx, 22, 114, 19, kPush));
  t.items.push_back(PixelItem("Static", IDC_HIDEONE_HP_FREQ_LABEL, "", hx, 62, hw - 66, 16, kText));
  t.items.push_back(PixelItem("Static", IDC_HIDEONE_HP_FREQ_VALUE, "", hx + hw - 66, 62, 66, 16, kText));
  t.items.push_back(PixelItem("Static", IDC_HIDEONE_HP_FREQ, "", hx, 79, hw, 14, kSlider));

  // The two switches, each with its state and a note under it.
  const UINT switches[2] = {IDC_HIDEONE_LR_SWITCH, IDC_HIDEONE_MODE_SWITCH};
  const UINT labels[2] = {IDC_HIDEONE_LR_LABEL, IDC_HIDEONE_MODE_LABEL};
  const UINT states[2] = {IDC_HIDEONE_LR_STATE, IDC_HIDEONE_MODE_STATE};
  const UINT notes[2] = {IDC_HIDEONE_LR_NOTE, IDC_HIDEONE_MODE_NOTE};
  // Under the volume rows: the first note takes one line, the second (the longer one) two; the
  // page moves each note to the same gap under its switch.
  const int rowY[2] = {134, 171}, noteHeight[2] = {16, 28};
  for (int i = 0; i < 2; ++i) {
    const int y = rowY[i];
    t.items.push_back(PixelItem("Button", switches[i], "", vx, y, 40, 18, kFace));
    t.items.push_back(PixelItem("Static", labels[i], "", vx + 48, y + 1, 150, 16, kText));
    t.items.push_back(PixelItem("Static", states[i], "", vx + 200, y + 1, 40, 16, kText));
    t.items.push_back(PixelItem("Static", notes[i], "", vx, y + 20, 960 - vx - 8, noteHeight[i], kText));
  }
  RegisterDialogTemplate(t);
}

}  // namespace zorbel::resources
