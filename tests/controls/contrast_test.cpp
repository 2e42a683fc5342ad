// Every caption colour the program puts on a button reads on the face the button shows in each of
// its states (normal, hover, checked, disabled): at least 4.5:1, measured against every pixel of
// the face behind the caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/comboxbtn.h"
#include "controls/dropbtn.h"
#include "controls/skin.h"
#include "controls/xpbutton.h"
#include "pages/pagecolors.h"
#include "platform/gfx/dc.h"
#include "tests/contrastratio.h"
#include "tests/controls/ctlfixture.h"

namespace {

using namespace zorbel::pages;
using zorbel::controls::BitmapSize;

// Shared by the button tests and the list-row test, so every check holds to one threshold.
constexpr double kMinimumContrast = contrast::kMinimum;
using contrast::Ratio;

// The lowest contrast of `text` against the face's pixels where a caption stands: the face
// stretched to `size`, inside its frame, over the rows a one-line caption covers.
double WorstContrast(UINT faceId, CSize size, COLORREF text, int rightInset = 2) {
  CBitmap face;
  // A face that fails to load returns 0, below any threshold, so the caller's EXPECT_GE fails
  // instead of passing.
  if (!face.LoadBitmap(faceId)) return 0;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CBitmap canvas;
  // The canvas has exactly the requested size; the face is stretched to fill it, as a button of
  // that size would draw it.
  canvas.CreateCompatibleBitmap(&screen, size.cx, size.cy);
  // The old bitmap is put back before the DC and canvas go out of scope, so the canvas is not
  // destroyed while still selected.
  CBitmap* old = screen.SelectObject(&canvas);
  zorbel::controls::DrawStretched(&screen, face, CRect(CPoint(0, 0), size));
  // Starts above any real ratio so the first pixel sets it; if the scanned band is empty this
  // value is returned.
  double worst = 1e9;
  const int h = static_cast<int>(size.cy), w = static_cast<int>(size.cx);
  // Roughly twelve rows around the middle, kept two pixels off the frame: h = 26 gives rows 7 to
  // 18, and h = 16 gives rows 2 to 13.
  const int top = std::max(2, h / 2 - 6), bottom = std::min(h - 2, h / 2 + 6);
  // Columns start two pixels in; rightInset leaves room on the right, 20 for the drop-down
  // selector so its arrow is left out.
  for (int y = top; y < bottom; ++y)
    for (int x = 2; x < w - rightInset; ++x) worst = std::min(worst, Ratio(text, screen.GetPixel(x, y)));
  screen.SelectObject(old);
  return worst;
}

// A kind of button: its faces (as its owner gives them) and every caption colour its owner shows
// on each set.
struct Kind {
  const char* name;
  UINT face, checkedFace;
  // An empty list means no caption colour is checked on that set of faces.
  std::vector<COLORREF> colours, checkedColours;
};

constexpr COLORREF kBarText = RGB(89, 212, 228), kBarChosen = RGB(16, 94, 135);
constexpr COLORREF kStripAvailable = RGB(160, 160, 160), kStripOn = RGB(100, 255, 255);
constexpr COLORREF kStripDim = RGB(80, 80, 80), kStripResetBypassed = RGB(100, 100, 100);
constexpr COLORREF kSettingsText = RGB(76, 123, 144), kSettingsChecked = RGB(87, 203, 219);
constexpr COLORREF kRecordNumber = RGB(6, 255, 255), kLockOff = RGB(44, 72, 91);

// The numbers are bitmap resource ids: `colours` are measured on the face shown while unchecked,
// `checkedColours` on the face shown while checked.
const Kind kKinds[] = {
    {"page bar page", 167, 166, {kBarText}, {kBarChosen}},
    {"page bar connect", 205, 206, {RGB(0, 0, 0)}, {RGB(0, 0, 0)}},
    {"page bar language", 208, 208, {RGB(200, 200, 200)}, {}},
    {"page bar aux and hide", 266, 265, {kBarText}, {kBarChosen}},
    {"tool strip", 212, 211, {kStripAvailable, kBarText}, {kStripOn, kBarText}},
    {"tool strip dimmed", 292, 292, {kStripDim, kStripResetBypassed}, {}},
    {"tool strip auto", 212, 272, {kStripAvailable}, {RGB(255, 0, 0)}},
    {"tool strip frozen capture", 212, 293, {kBarText}, {kBarChosen}},
    {"question box and panel lock", 275, 275, {}, {RGB(0, 0, 0)}},
    {"band number",
     242,
     243,
     {kButtonText, kCaptionText, kRecordNumber},
     {kSelectedText, kRecordNumber, kCaptionText}},
    {"filter type", 159, 158, {kButtonText}, {kCheckedTypeText}},
    {"effect page", 194, 193, {kButtonText}, {kButtonText}},
    {"hidden pages", 194, 291, {kBarText}, {kBarChosen}},
    {"mute", 192, 228, {kButtonText}, {kButtonText, kSelectedText}},
    {"volume panel tab", 204, 203, {kSettingsChecked}, {kSettingsText}},
    {"settings and recall", 227, 226, {kSettingsText}, {kSettingsText}},
    {"settings", 222, 223, {kSettingsText}, {kSettingsText}},
    {"mode", 263, 264, {kSettingsText}, {kSettingsChecked}},
    {"settings wide", 270, 270, {}, {kSettingsText}},
    {"dynamic EQ work type", 190, 189, {kSettingsText}, {kSettingsText}},
    {"panel lock on", 273, 273, {}, {RGB(255, 0, 0)}},
    {"panel lock off", 218, 217, {kLockOff}, {kLockOff}},
};

class ContrastTest : public ctlfixture::Fixture {};

TEST_F(ContrastTest, EveryCaptionReadsOnItsFaceInEveryState) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    CXPButton button;
    ASSERT_TRUE(
        button.Create("Caption", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 30), &parent, 920));
    // Each face id fills all three slots of its group, so every state within the unchecked or the
    // checked group should resolve to one face.
    button.SetBitmaps(kind.face, kind.face, kind.face, kind.checkedFace, kind.checkedFace, kind.checkedFace);
    for (int checked = 0; checked < 2; ++checked) {
      button.SetCheck(checked);
      for (bool hover : {false, true}) {
        // (5, 5) lies inside the 50 x 20 button and (-200, -200) far outside it, so the pointer
        // hovers or leaves.
        Move(button, hover ? CPoint(5, 5) : CPoint(-200, -200));
        // Measures the face the button reports showing, not kind.face, so a wrong state-to-face
        // mapping is caught as well.
        const UINT face = button.CurrentFace();
        CBitmap bmp;
        ASSERT_TRUE(bmp.LoadBitmap(face)) << face;
        for (COLORREF colour : checked ? kind.checkedColours : kind.colours) {
          // The face is measured at its own bitmap size, not at the button's size.
          const double c = WorstContrast(face, BitmapSize(bmp), colour);
          EXPECT_GE(c, kMinimumContrast) << (checked ? "checked" : "unchecked") << (hover ? ", hover" : "")
                                         << ": face " << face << ", caption " << std::hex << colour;
        }
      }
    }
    // Destroyed before the next kind creates a button with the same id 920.
    button.DestroyWindow();
  }
}

TEST_F(ContrastTest, ADisabledButtonOrSelectorShowsTheGreyFaceWithACaptionThatReads) {
  CBitmap disabled;
  ASSERT_TRUE(disabled.LoadBitmap(zorbel::controls::kDisabledFaceId));
  for (CSize size : {CSize(30, 16), CSize(67, 26), CSize(110, 28)})
    EXPECT_GE(WorstContrast(zorbel::controls::kDisabledFaceId, size, zorbel::controls::kDisabledCaption),
              kMinimumContrast);
  // What a disabled button shows: the grey face, not its own.
  CXPButton button;
  ASSERT_TRUE(
      button.Create("Auto", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 77, 36), &parent, 921));
  // The tool-strip faces from kKinds, with kStripOn as the caption on the checked face.
  button.SetBitmaps(212, 212, 212, 211, 211, 211);
  button.SetTextColor(kStripOn);
  button.SetCheck(1);
  // Run lets the paints finish, so the pixels read back show the drawn button.
  Run();
  CClientDC dc(&parent);
  // (12, 30) lies inside the button's rectangle (10, 10, 77, 36), near its lower-left corner,
  // which shows the face rather than the caption.
  const COLORREF enabledCorner = dc.GetPixel(12, 30);
  button.EnableWindow(FALSE);
  Run();
  const COLORREF disabledCorner = dc.GetPixel(12, 30);
  EXPECT_NE(disabledCorner, enabledCorner);
  int greyText = 0, ownText = 0;
  for (int y = 10; y < 36; ++y)
    for (int x = 10; x < 77; ++x) {
      // Counts exact colour matches only; at least one grey caption pixel is enough.
      greyText += dc.GetPixel(x, y) == zorbel::controls::kDisabledCaption;
      ownText += dc.GetPixel(x, y) == kStripOn;
    }
  EXPECT_GT(greyText, 0);
  // Not one pixel of the enabled caption colour remains, so the disabled button does not draw its
  // own text colour.
  EXPECT_EQ(ownText, 0);
  // The drop-down selector's caption, left of its arrow.
  EXPECT_GE(WorstContrast(195, CSize(70, 19), kValueText, 20), kMinimumContrast);
}

// The rows of the lists the program draws in colours of its own, and the system's selected row.
TEST(ListRowContrast, EveryRowReadsOnItsBackground) {
  const struct {
    const char* what;
    COLORREF text, back;
  } rows[] = {
      {"drop list row", CDropListBox::kRowText, CDropListBox::kBackColor},
      {"drop list highlighted row", CDropListBox::kRowText, CDropListBox::kHighlightColor},
      {"selected list row", GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)},
      {"list row", GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)},
  };
  // The system-colour rows depend on the colours the platform reports where the test runs.
  for (const auto& row : rows) EXPECT_GE(Ratio(row.text, row.back), kMinimumContrast) << row.what;
}

}  // namespace
