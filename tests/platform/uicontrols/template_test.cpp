// Controls made by dialog templates: the class names give our control classes, and member
// objects that take the controls over keep what the control was given at creation.
#include <cstdint>

#include "platform/gfx/dc.h"
#include "platform/gfx/icon.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/controls/progressctrl.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "tests/platform/uicontrols/ctltest.h"

using ctltest::Fixture;

namespace {

// Template id that RegisterTemplate registers under and that both the fixture's dialog and the
// plain dialog are created from.
constexpr UINT kTemplate = 9301;

// Control ids of the template's items, numbered on from 100; tests find each control again by
// passing its id to GetDlgItem or SubclassDlgItem.
enum : UINT {
  kLabel = 100,
  kLink,
  kOwnerDraw,
  kGroup,
  kEdit,
  kSpin,
  kList,
  kCombo,
  kReport,
  kIp,
  kProgress,
  kIcon,
};

// Must run before any Create with kTemplate; it is called in the fixture's SetUp and again at the
// start of the plain-dialog test.
void RegisterTemplate() {
  zorbel::DialogTemplate t;
  t.id = kTemplate;
  t.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
  t.cx = 300;
  t.cy = 200;
  // Each item gives class name, id, text, x, y, width, height and style. The combo's height of 80
  // is the dropped list's height, as the combo test checks. "#128" on the icon static names
  // resource 128, the same one the icon test loads with LoadIcon.
  t.items = {
      {"Static", kLabel, "Label", 4, 4, 60, 8, WS_VISIBLE | SS_LEFT},
      {"Static", kLink, "Link", 70, 4, 60, 8, WS_VISIBLE | SS_NOTIFY},
      {"Button", kOwnerDraw, "", 4, 16, 40, 14, WS_VISIBLE | BS_OWNERDRAW},
      {"Button", kGroup, "Group", 50, 16, 100, 40, WS_VISIBLE | BS_GROUPBOX},
      {"Edit", kEdit, "1.0", 4, 60, 40, 12, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL},
      {"msctls_updown32", kSpin, "", 44, 60, 10, 12, WS_VISIBLE | UDS_ARROWKEYS},
      {"ListBox", kList, "", 60, 60, 60, 50, WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL},
      {"ComboBox", kCombo, "", 130, 60, 60, 80, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST},
      {"SysListView32", kReport, "", 4, 120, 150, 60, WS_VISIBLE | WS_BORDER | LVS_REPORT},
      {"SysIPAddress32", kIp, "", 160, 120, 60, 12, WS_VISIBLE | WS_BORDER},
      {"msctls_progress32", kProgress, "", 160, 140, 60, 8, WS_VISIBLE | WS_BORDER},
      {"Static", kIcon, "#128", 200, 4, 20, 20, WS_VISIBLE | SS_ICON},  // the application icon
  };
  zorbel::RegisterDialogTemplate(t);
}

// Dialog whose members take over six of the template's controls through DDX_Control; the other
// controls keep the objects the template made for them.
class AllControls : public CDialog {
 public:
  AllControls() : CDialog(kTemplate) {}
  CEdit m_edit;
  CSpinButtonCtrl m_spin;
  CComboBox m_combo;
  CListCtrl m_report;
  CIPAddressCtrl m_ip;
  CProgressCtrl m_progress;

 protected:
  // The base exchange runs first, then each DDX_Control attaches the control with that id to its
  // member, so afterwards GetDlgItem returns the member's address.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kEdit, m_edit);
    DDX_Control(pDX, kSpin, m_spin);
    DDX_Control(pDX, kCombo, m_combo);
    DDX_Control(pDX, kReport, m_report);
    DDX_Control(pDX, kIp, m_ip);
    DDX_Control(pDX, kProgress, m_progress);
  }
};

class TemplateTest : public ctltest::Fixture {
 protected:
  // The template is registered before Create, and Create must succeed before Run and before any
  // test uses dlg.
  void SetUp() override {
    Fixture::SetUp();
    RegisterTemplate();
    ASSERT_TRUE(dlg.Create(kTemplate, &parent));
    Run();
  }
  // The dialog is destroyed before Fixture::TearDown, while the fixture's parent still exists.
  void TearDown() override {
    dlg.DestroyWindow();
    Fixture::TearDown();
  }
  AllControls dlg;
};

TEST_F(TemplateTest, ClassNamesGiveTheControlClasses) {
  EXPECT_NE(dynamic_cast<CStatic*>(dlg.GetDlgItem(kLabel)), nullptr);
  EXPECT_NE(dynamic_cast<CButton*>(dlg.GetDlgItem(kOwnerDraw)), nullptr);
  EXPECT_NE(dynamic_cast<CButton*>(dlg.GetDlgItem(kGroup)), nullptr);
  EXPECT_NE(dynamic_cast<CListBox*>(dlg.GetDlgItem(kList)), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(kEdit), &dlg.m_edit);
  EXPECT_EQ(dlg.GetDlgItem(kReport), &dlg.m_report);
  // A report-style list view has a header control.
  EXPECT_NE(dlg.m_report.GetHeaderCtrl(), nullptr);
}

TEST_F(TemplateTest, AnIconStaticShowsTheIconItsTemplateNames) {
  CWnd* icon = dlg.GetDlgItem(kIcon);
  ASSERT_NE(icon, nullptr);
  // Invalidating and then running lets the static repaint before its pixels are read.
  icon->Invalidate();
  Run();
  zorbel::IconImage image;
  ASSERT_TRUE(zorbel::GetIconImage(::LoadIcon(nullptr, MAKEINTRESOURCE(128)), &image));
  CClientDC dc(icon);
  int same = 0, opaque = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Pixels are stored row by row: for a 32-pixel-wide image, x=3 and y=2 is index 2*32+3 = 67.
      const std::uint32_t px = image.pixels[static_cast<size_t>(y * image.width + x)];
      // Only fully opaque pixels are compared, because the top byte is alpha and partly
      // transparent pixels mix with the background.
      if ((px >> 24) != 0xFF) continue;
      ++opaque;
      // Red is taken from bits 16 to 23, green from bits 8 to 15 and blue from bits 0 to 7. A
      // match adds 1.
      same += dc.GetPixel(x, y) == RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }
  // Without at least one opaque pixel, same == opaque would hold trivially at 0.
  ASSERT_GT(opaque, 0);
  EXPECT_EQ(same, opaque) << "the icon's own pixels at the static's top left";
}

TEST_F(TemplateTest, TakenOverControlsKeepWhatTheTemplateGaveThem) {
  CString t;
  dlg.m_edit.GetWindowText(t);
  EXPECT_EQ(t, "1.0");
  // The template's combo height is the dropped list's, not the field's.
  for (int i = 0; i < 12; ++i) dlg.m_combo.AddString("item");
  CRect field, drop;
  dlg.m_combo.GetWindowRect(&field);
  dlg.m_combo.GetDroppedControlRect(&drop);
  EXPECT_LT(field.Height(), 30);
  EXPECT_GT(drop.Height(), 2 * field.Height());

  // The template gave the spin UDS_ARROWKEYS, so with the edit as buddy, the up arrow pressed in
  // the edit steps the spin's position.
  dlg.m_spin.SetBuddy(&dlg.m_edit);
  dlg.m_spin.SetRange32(0, 10);
  dlg.m_edit.SetFocus();
  Key(VK_UP);
  EXPECT_EQ(dlg.m_spin.GetPos32(), 1);
  dlg.m_progress.SetRange(0, 10);
  dlg.m_progress.SetPos(3);
  EXPECT_EQ(dlg.m_progress.GetPos(), 3);
}

// The template makes every control with a temporary object; member objects taken over later find
// what the window was given before, and a click under way goes on.
TEST_F(Fixture, StateStaysWithTheWindowWhenAMemberObjectTakesItOver) {
  RegisterTemplate();
  CDialog plain(kTemplate);  // no member objects: every control keeps its template object
  ASSERT_TRUE(plain.Create(kTemplate, &parent));
  Run();
  // GetDlgItem takes an int, so the lambda casts the UINT id.
  auto made = [&plain](UINT id) { return plain.GetDlgItem(static_cast<int>(id)); };
  made(kOwnerDraw)->SendMessage(BM_SETCHECK, BST_CHECKED);
  dynamic_cast<CEdit*>(made(kEdit))->SetSel(1, 2);
  dynamic_cast<CSpinButtonCtrl*>(made(kSpin))->SetRange32(0, 50);
  dynamic_cast<CListBox*>(made(kList))->AddString("a");
  dynamic_cast<CListBox*>(made(kList))->AddString("b");
  dynamic_cast<CListBox*>(made(kList))->SetCurSel(1);
  dynamic_cast<CComboBox*>(made(kCombo))->AddString("x");
  dynamic_cast<CComboBox*>(made(kCombo))->SetCurSel(0);
  dynamic_cast<CListCtrl*>(made(kReport))->InsertColumn(0, "Name");
  dynamic_cast<CListCtrl*>(made(kReport))->InsertItem(0, "row");
  made(kIp)->SetWindowText("10.1.2.3");
  dynamic_cast<CProgressCtrl*>(made(kProgress))->SetRange(0, 10);
  dynamic_cast<CProgressCtrl*>(made(kProgress))->SetPos(7);
  CButton* templateButton = dynamic_cast<CButton*>(made(kOwnerDraw));
  // Pressing with true starts the click without finishing it; the release comes later, through the
  // member object.
  Press(*templateButton, CPoint(5, 5), true);

  CButton button;
  CEdit edit;
  CSpinButtonCtrl spin;
  CListBox list;
  CComboBox combo;
  CListCtrl report;
  CIPAddressCtrl ip;
  CProgressCtrl progress;
  // Pairs each new member object with the id of the control it takes over.
  const std::pair<CWnd*, UINT> takeOvers[] = {
      {&button, kOwnerDraw}, {&edit, kEdit},     {&spin, kSpin}, {&list, kList},
      {&combo, kCombo},      {&report, kReport}, {&ip, kIp},     {&progress, kProgress}};
  // Streaming the id names the take-over that failed.
  for (auto [member, id] : takeOvers) ASSERT_TRUE(member->SubclassDlgItem(id, &plain)) << id;

  // Checked comes from BM_SETCHECK, and pushed and focus come from the click still under way.
  EXPECT_EQ(button.GetState(), UINT(BST_CHECKED | BST_PUSHED | BST_FOCUS));
  Press(button, CPoint(5, 5), false);
  EXPECT_EQ(button.GetState(), UINT(BST_CHECKED | BST_FOCUS));
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
  int lower = -1, upper = -1;
  spin.GetRange32(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 50);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(report.GetItemCount(), 1);
  DWORD address = 0;
  // GetAddress returns 4 here: one for each of the four fields that was filled.
  EXPECT_EQ(ip.GetAddress(address), 4);
  EXPECT_EQ(address, 0x0A010203u);
  EXPECT_EQ(progress.GetPos(), 7);
  // The window is destroyed while the member objects that took over its controls still exist.
  plain.DestroyWindow();
}

}  // namespace
