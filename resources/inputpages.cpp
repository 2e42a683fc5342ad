#include "resources/inputpages.h"

#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/windefs.h"
#include "resources/bandcolumnlayout.h"

namespace zorbel::resources {

namespace {
constexpr DWORD kFace = BS_OWNERDRAW | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kPicture = SS_BITMAP | WS_VISIBLE;
constexpr DWORD kValueEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpin = UDS_ARROWKEYS | WS_VISIBLE;

// The page area of the main window is 960 x 220 pixels; positions below are pixels.
constexpr int kPageWidth = 549, kPageHeight = 117;  // dialog units
constexpr int kRowWidth = 170, kLabelWidth = 70;

DialogTemplate NewPage(UINT id, int cx, int cy) {
  DialogTemplate t;
  t.id = id;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  return t;
}

void AddRow(DialogTemplate& t, const SliderRowIds& row, int x, int y, DWORD style = WS_VISIBLE) {
  AddSliderRowItems(t, row.caption, x, y, kRowWidth, kLabelWidth, style);
}

// Slope list captions with their lists, each followed by its frequency row.
//
// The slope selectors take the rest of the row: the slope names are long. A page with less room
// on its right gives the captions less, `captionWidth`, and the selectors keep their width.
constexpr int kTypeCaptionWidth = 56, kTypeWidth = kRowWidth - kTypeCaptionWidth;
void AddCrossover(DialogTemplate& t, const CrossoverIds& ids, int x, int y,
                  int captionWidth = kTypeCaptionWidth) {
  t.items.push_back(PixelItem("Static", ids.hpTypeCaption, "高通类型", x, y + 2, captionWidth, 16, kText));
  t.items.push_back(PixelItem("Button", ids.hpCombo, "Bypass", x + captionWidth, y, kTypeWidth, 19, kPush));
  AddRow(t, ids.hpFreq, x, y + 24);
  t.items.push_back(PixelItem("Static", ids.lpTypeCaption, "低通类型", x, y + 64, captionWidth, 16, kText));
  t.items.push_back(
      PixelItem("Button", ids.lpCombo, "Bypass", x + captionWidth, y + 62, kTypeWidth, 19, kPush));
  AddRow(t, ids.lpFreq, x, y + 86);
}

// The line between the band block and the right-hand part.
void AddDivider(DialogTemplate& t, UINT id, int x) {
  t.items.push_back(PixelItem("Static", id, "#244", x, 0, 2, 220, kPicture));
}

void AddMusicPage() {
  const MusicIds& ids = kMusicIds;
  DialogTemplate t = NewPage(IDD_MUSIC, kPageWidth, kPageHeight);
  AddBandBlockItems(t, ids.bands, 16, 3);
  AddDivider(t, 0, 560);

  const int x = 572;
  t.items.push_back(PixelItem("Static", ids.sourceCaption, "输入选择", x, 6, 80, 16, kText));
  t.items.push_back(PixelItem("Button", ids.sourceCombo, "Auto", x + 80, 4, 90, 19, kPush));
  static const char* const kVolumeCaptions[5] = {"输入1音量", "输入2音量", "光纤音量", "蓝牙音量", "USB音量"};
  for (int s = 0; s < 5; ++s) {
    // One source at a time: every caption and edit stands at the same place.
    const DWORD shown = s == 0 ? WS_VISIBLE : 0;
    t.items.push_back(
        PixelItem("Static", ids.volumeCaption[s], kVolumeCaptions[s], x, 36, 80, 16, SS_LEFT | shown));
    t.items.push_back(
        PixelItem("Edit", ids.volumeEdit[s], "", x + 80, 34, 80, 18, (kValueEdit & ~WS_VISIBLE) | shown));
    t.items.push_back(PixelItem("msctls_updown32", ids.volumeSpin[s], "", x + 160, 34, 4, 18, kSpin));
  }
  t.items.push_back(PixelItem("Static", ids.keyShift.caption, "变调", x, 66, 100, 16, kText));
  t.items.push_back(PixelItem("Static", ids.keyShift.Label(), "-7", x + 100, 66, 70, 16, kText));
  t.items.push_back(PixelItem("Static", ids.keyShift.Slider(), "", x, 84, kRowWidth, 14,
                              SS_NOTIFY | SS_BITMAP | WS_VISIBLE));
  AddCrossover(t, ids.crossover, 766, 4);
  RegisterDialogTemplate(t);
}

void AddMicPage(const MicIds& ids) {
  DialogTemplate t = NewPage(ids.dialog, kPageWidth, kPageHeight);
  AddBandBlockItems(t, ids.bands, 16, 3);
  AddDivider(t, 0, 560);

  // Input level, feedback and the limiter on the left; the gate and the crossover on the right.
  const int x1 = 570, x2 = 766;
  AddRow(t, ids.rows[0], x1, 2);
  AddRow(t, ids.rows[1], x1, 32);
  t.items.push_back(PixelItem("Static", ids.limiterHeading, "", x1, 64, kRowWidth, 16, kText));
  t.items.push_back(PixelItem("Static", ids.limiterSeparator, "", x1, 80, kRowWidth, 1, SS_LEFT));
  for (int r = 0; r < 4; ++r) AddRow(t, ids.rows[5 + r], x1, 82 + 34 * r);
  t.items.push_back(PixelItem("Static", ids.gateHeading, "", x2, 2, kRowWidth, 16, kText));
  t.items.push_back(PixelItem("Static", ids.gateSeparator, "", x2, 18, kRowWidth, 1, SS_LEFT));
  AddRow(t, ids.rows[2], x2, 20);
  AddCrossover(t, ids.crossover, x2, 56);
  // The gate's attack and release rows exist but are never shown.
  AddRow(t, ids.rows[3], x2, 176, 0);
  AddRow(t, ids.rows[4], x2, 190, 0);
  RegisterDialogTemplate(t);
}

// Echo and reverb share the layout: band block, the level rows with polarity, the other rows,
// then the crossover.
//
// The effect page places this page at x 78, and its own buttons reach x 97: the band captions
// start right of them. The polarity buttons take the 30-pixel width of their face, so the
// crossover column starts right of that, and its slope captions are narrower than elsewhere so
// that the slope selectors end 12 pixels inside the page area, at x 870 here.
void AddEffectChild(const EffectIds& ids, int cx) {
  DialogTemplate t = NewPage(ids.dialog, cx, 168);
  AddBandBlockItems(t, ids.bands, 20, 3);
  t.items.push_back(PixelItem("Static", ids.picture[0], "#237", 2, 0, 7, 220, kPicture));
  AddDivider(t, ids.picture[1], 492);

  const int x1 = 500, x2 = 706;
  for (int i = 0; i < 2; ++i) {
    AddRow(t, ids.level[i], x1, 2 + 32 * i);
    t.items.push_back(
        PixelItem("Button", ids.polarity[i], "+", x1 + kRowWidth + 4, 14 + 32 * i, 24, 16, kFace));
  }
  for (int r = 0; r < ids.rowCount; ++r) AddRow(t, ids.rows[r], x1, 66 + 30 * r);
  t.items.push_back(PixelItem("Static", ids.heading, "", x2, 2, kRowWidth, 16, kText));
  t.items.push_back(PixelItem("Static", ids.hiddenLine, "", x2, 18, kRowWidth, 1, SS_LEFT));
  constexpr int kSlopeCaptionWidth = 50;
  AddCrossover(t, ids.crossover, x2, 24, kSlopeCaptionWidth);
  RegisterDialogTemplate(t);
}

void AddEffectPage() {
  DialogTemplate t = NewPage(IDD_EFFECT, kPageWidth, kPageHeight);
  const UINT buttons[3] = {IDC_EFFECT_ECHO_A, IDC_EFFECT_ECHO_B, IDC_EFFECT_REVERB};
  const char* const captions[3] = {"EchoA", "EchoB", "Reverb"};
  for (int i = 0; i < 3; ++i)
    t.items.push_back({"Button", buttons[i], captions[i], 5, 15 * (i + 1), 50, 15, kFace});
  RegisterDialogTemplate(t);
}

void AddRecordScorePage() {
  const RecordScoreIds& ids = kRecordScoreIds;
  DialogTemplate t = NewPage(IDD_RECORD_SCORE, kPageWidth, kPageHeight);
  AddBandBlockItems(t, ids.bands, 16, 3);
  AddDivider(t, 0, 250);

  const int x1 = 262, x2 = 500;
  for (int i = 0; i < 5; ++i) {
    AddRow(t, ids.level[i], x1, 4 + 42 * i);
    t.items.push_back(
        PixelItem("Button", ids.polarity[i], "-", x1 + kRowWidth + 6, 18 + 42 * i, 24, 16, kFace));
  }
  t.items.push_back(PixelItem("Static", ids.crossoverCaption, "主输出分频", x2, 2, kRowWidth, 16, kText));
  AddCrossover(t, ids.crossover, x2, 22);
  const char* const mutes[2] = {"左静音", "右静音"};
  for (int side = 0; side < 2; ++side)
    t.items.push_back(PixelItem("Button", ids.mute[side], mutes[side], x2 + 70 * side, 168, 60, 18, kFace));
  RegisterDialogTemplate(t);
}
}  // namespace

void RegisterInputPages() {
  AddMusicPage();
  AddMicPage(kMicAIds);
  AddMicPage(kMicBIds);
  AddEffectPage();
  AddEffectChild(kEchoIds, 688);
  AddEffectChild(kReverbIds, 712);
  AddRecordScorePage();
}

}  // namespace zorbel::resources
