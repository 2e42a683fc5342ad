// The arrow heads of the standard controls on screens of every scale: drawn as shapes at the
// screen's resolution, never as a 96-dpi picture enlarged.
#include "platform/gfx/surface.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "tests/arrowshape.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using zorbel::ArrowWay;
using ArrowHeads = ctltest::Fixture;

// Each scale gets its own parent and controls, made only after SetDrawingScale, so creation,
// layout and painting all happen at that scale; the scale goes back to 1 at the end of each pass.
TEST_F(ArrowHeads, SpinListAndComboArrowsAreShapesAtEveryScale) {
  // Read once before the loop, so every scale is checked against the same pair of colours: arrow
  // in button-text colour on button face.
  const COLORREF arrow = GetSysColor(COLOR_BTNTEXT), face = GetSysColor(COLOR_BTNFACE);
  for (double scale : {1.0, 1.25, 1.5, 2.0}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    // Must come before any window is made in this pass, or the controls would be laid out at the
    // previous scale.
    zorbel::SetDrawingScale(scale);
    ctltest::Parent window;
    ASSERT_TRUE(window.Make(CRect(0, 0, 300, 200)));
    CSpinButtonCtrl spin, across;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(11, 9, 27, 33), &window, 1));
    // UDS_HORZ gives a left and a right arrow; the 32-pixel width splits into the areas 1..15 and
    // 17..31 used by the cases below.
    ASSERT_TRUE(across.Create(WS_CHILD | WS_VISIBLE | UDS_HORZ, CRect(41, 9, 73, 25), &window, 2));
    CListBox list;
    // LBS_NOINTEGRALHEIGHT keeps the list exactly 100 pixels high, so the scroll arrows stay at
    // 1..15 and 85..99 where the cases look for them.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                            CRect(101, 9, 201, 109), &window, 3));
    // Thirty rows are added so the list has rows to scroll through with its WS_VSCROLL bar.
    for (int i = 0; i < 30; ++i) list.AddString("row");
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(101, 131, 221, 153), &window, 4));
    combo.AddString("one");
    combo.SetCurSel(0);
    // Invalidating the parent and running to idle lets every control paint before any pixel is
    // checked.
    window.Invalidate();
    Run();

    // The combo's arrow sits against the right and bottom of its client rectangle, so its case is
    // built from this rectangle rather than fixed numbers.
    CRect field;
    combo.GetClientRect(&field);
    struct Case {
      const char* what;
      CWnd* control;
      CRect area;  // inside the button's edges
      ArrowWay way;
    } const cases[] = {
        {"spin up", &spin, CRect(1, 1, 15, 11), ArrowWay::kUp},
        {"spin down", &spin, CRect(1, 13, 15, 23), ArrowWay::kDown},
        {"spin left", &across, CRect(1, 1, 15, 15), ArrowWay::kLeft},
        {"spin right", &across, CRect(17, 1, 31, 15), ArrowWay::kRight},
        {"list up", &list, CRect(85, 1, 99, 15), ArrowWay::kUp},
        {"list down", &list, CRect(85, 85, 99, 99), ArrowWay::kDown},
        {"combo", &combo, CRect(field.right - 15, 1, field.right - 1, field.bottom - 1), ArrowWay::kDown},
    };
    // Faults gives an empty string when the arrow found in the area has the expected way and
    // colours; any other text it returns is printed here next to the case name.
    for (const Case& c : cases)
      EXPECT_EQ(arrowshape::Faults(*c.control, c.area, c.way, arrow, face), "") << c.what;
    // The parent goes before the scale is reset; its child controls are locals of this pass and
    // are gone before the next scale is set.
    window.DestroyWindow();
    zorbel::SetDrawingScale(1);
  }
}

}  // namespace
