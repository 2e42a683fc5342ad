// The arrow heads of the skinned controls on screens of every scale: the value fields' spins,
// the selectors and their open lists' scroll arrows, drawn as shapes at the screen's resolution.
#include "controls/comboxbtn.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/skin.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/syscolor.h"
#include "tests/arrowshape.h"
#include "tests/controls/ctlfixture.h"

namespace {

using zorbel::ArrowWay;
using zorbel::controls::kArrowColour;
using ArrowHeads = ctlfixture::Fixture;

constexpr COLORREF kSpinField = 0x322614;  // the spin's face, and the selector's
constexpr int kSpinWidth = 14, kSpinHeight = 17;

TEST_F(ArrowHeads, SpinsSelectorsAndTheirListsShowArrowShapesAtEveryScale) {
  for (double scale : {1.0, 1.25, 1.5, 2.0}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    zorbel::SetDrawingScale(scale);
    ctlfixture::Parent window;
    ASSERT_TRUE(window.Make(CRect(0, 0, 400, 300)));
    // A shown spin beside its field, as the band columns' Q fields have it.
    CNumEdit edit;
    CNumSpin spin;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(11, 9, 53, 26), &window, 901));
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS,
                            CRect(53, 9, 53 + kSpinWidth, 9 + kSpinHeight), &window, 902));
    // A slope selector with more slopes than its open list shows at once.
    CButton plain;
    ASSERT_TRUE(
        plain.Create("x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(101, 41, 161, 61), &window, 903));
    CComboxBtn combo;
    ASSERT_TRUE(combo.SubclassWindow(plain.Detach()));
    combo.SetBitmaps(195, 196);
    ASSERT_TRUE(combo.CreateDropList(&window, 1842));
    combo.SetWindowText("24dB Link-Riley");
    for (int i = 0; i < 13; ++i) combo.AddString("12dB Bessel");
    combo.SetDropWidth(120);
    Run();

    const int half = kSpinHeight / 2;
    CRect face;
    combo.GetClientRect(&face);
    EXPECT_EQ(
        arrowshape::Faults(spin, CRect(1, 1, kSpinWidth - 1, half), ArrowWay::kUp, kArrowColour, kSpinField),
        "")
        << "spin up";
    EXPECT_EQ(arrowshape::Faults(spin, CRect(1, half, kSpinWidth - 1, kSpinHeight - 1), ArrowWay::kDown,
                                 kArrowColour, kSpinField),
              "")
        << "spin down";
    // Right of the caption, inside the face's border.
    EXPECT_EQ(arrowshape::Faults(combo, CRect(face.right - 19, 2, face.right - 2, face.bottom - 2),
                                 ArrowWay::kDown, kArrowColour, kSpinField),
              "")
        << "selector";

    // Opened by a click, the list shows its scroll bar's arrows.
    Button(combo, CPoint(10, 8), true);
    Button(combo, CPoint(10, 8), false);
    CListBox& list = *combo.GetDropWnd()->m_pList;
    ASSERT_TRUE(list.IsWindowVisible());
    CRect rows;
    list.GetClientRect(&rows);
    const COLORREF arrow = GetSysColor(COLOR_BTNTEXT), button = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(
        arrowshape::Faults(list, CRect(rows.right - 15, 1, rows.right - 1, 15), ArrowWay::kUp, arrow, button),
        "")
        << "list up";
    EXPECT_EQ(
        arrowshape::Faults(list, CRect(rows.right - 15, rows.bottom - 15, rows.right - 1, rows.bottom - 1),
                           ArrowWay::kDown, arrow, button),
        "")
        << "list down";
    combo.GetDropWnd()->ShowWindow(SW_HIDE);
    Run();
    window.DestroyWindow();
    Run();
    zorbel::SetDrawingScale(1);
  }
}

}  // namespace
