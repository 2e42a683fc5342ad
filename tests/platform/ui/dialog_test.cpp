// Dialog templates, dialog units, modal and modeless dialogs, data exchange and the dialog
// manager's keys.
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/ui/msgbox.h"
#include "platform/ui/msgboxwnd.h"
#include "platform/ui/winapp.h"
#include "tests/platform/ui/uitest.h"

namespace {

using uitest::Log;
using uitest::Probe;

// The expected values fit 7/4 pixels per unit across and 15/8 down, with halves rounded away from
// zero: 20 units give 35 across and 37.5, so 38, down; 2 units give 3.5 and 3.75, both 4.
TEST(DialogUnits, ConvertWithTheFixedBaseUnits) {
  struct Case {
    int dlu;
    int x;
    int y;
  } cases[] = {
      {687, 1202, 1288},  // main window template width
      {543, 950, 1018},   // right edge of the page bar's last control
      {663, 1160, 1243},  // close button's left edge
      {20, 35, 38},      {14, 25, 26},  {8, 14, 15},    {45, 79, 84}, {50, 88, 94},
      {41, 72, 77},      {55, 96, 103}, {58, 102, 109}, {0, 0, 0},    {2, 4, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zorbel::DialogUnitsToPixelsX(c.dlu), c.x) << c.dlu;
    EXPECT_EQ(zorbel::DialogUnitsToPixelsY(c.dlu), c.y) << c.dlu;
  }
  // -2·7/4 is -3.5, which goes to -4, so negative halves round away from zero as positive ones do.
  EXPECT_EQ(MulDiv(-2, 7, 4), -4);  // halves away from zero
  EXPECT_EQ(MulDiv(-1, 7, 4), -2);
  // A zero divisor gives -1 rather than a fault.
  EXPECT_EQ(MulDiv(5, 1, 0), -1);
  // Origin and size are converted on their own: the width 163 gives 285.25, so 285, and is added
  // to the left 19. Converting the right edge 174 would give 304.5, so 305, instead.
  EXPECT_EQ(zorbel::DialogRectToPixels(11, 26, 163, 12), CRect(19, 49, 19 + 285, 49 + 23));
}

constexpr UINT kQuestion = 9274;
constexpr UINT kPage = 9275;
constexpr UINT kBroken = 9276;

// Templates are registered again in every test's SetUp, so each test can find them by id.
void RegisterTemplates() {
  zorbel::DialogTemplate q;
  q.id = kQuestion;
  q.style = WS_POPUP | DS_SETFONT | DS_MODALFRAME;
  q.cx = 126;
  q.cy = 58;
  q.items = {
      {"Static", 7602, "提示", 4, 3, 116, 8, SS_LEFT},
      {"Edit", 7604, "", 12, 20, 60, 12, WS_TABSTOP | WS_BORDER},
      {"Button", IDOK, "OK", 20, 36, 40, 14, WS_TABSTOP | WS_VISIBLE | BS_DEFPUSHBUTTON},
      {"Button", IDCANCEL, "Cancel", 70, 36, 40, 14, WS_TABSTOP | WS_VISIBLE},
  };
  // The edit becomes visible after the list is built; the modal test expects it to take the focus
  // as the first tab stop.
  q.items[1].style |= WS_VISIBLE;
  zorbel::RegisterDialogTemplate(q);

  zorbel::DialogTemplate page;
  page.id = kPage;
  page.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
  page.cx = 200;
  page.cy = 100;
  page.items = {{"Edit", 4727, "1.0", 10, 10, 40, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER}};
  zorbel::RegisterDialogTemplate(page);

  // A copy of the question template with only a static of id 1, so the controls 7602 and 7604 that
  // QuestionDlg binds are absent from it.
  zorbel::DialogTemplate broken = q;
  broken.id = kBroken;
  broken.items = {{"Static", 1, "x", 0, 0, 10, 10, WS_VISIBLE}};
  zorbel::RegisterDialogTemplate(broken);
}

// Records, from inside its own modal loop, whether its controls were bound and its owner disabled;
// it hands the tests two hooks, one at initialisation and one at the first timer tick.
class QuestionDlg : public CDialog {
 public:
  explicit QuestionDlg(CWnd* parent = nullptr, UINT id = kQuestion) : CDialog(id, parent) {}
  Probe m_label;
  Probe m_edit;
  bool initSawControls = false;
  bool ownerDisabledDuringRun = false;
  bool shownDuringRun = false;
  std::function<void(QuestionDlg&)> onInit;
  std::function<void(QuestionDlg&)> onTick;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Checked after the base call so that the binding done through DoDataExchange is already
    // visible.
    initSawControls = m_label.m_hWnd && GetDlgItem(IDOK) != nullptr;
    if (onInit) onInit(*this);
    // The tick comes only once the dialog's loop is dispatching, so onTick runs while the dialog
    // is up and modal.
    SetTimer(1, 100);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 7602, m_label);
    DDX_Control(pDX, 7604, m_edit);
    DDX_Control(pDX, 9999, m_missing);  // not in the template: stays unbound
  }
  afx_msg void OnTimer(UINT_PTR) {
    // Killed first so the tick runs once, even when onTick opens a nested loop that would dispatch
    // the timer again.
    KillTimer(1);
    CWnd* owner = GetOwner();
    ownerDisabledDuringRun = owner && !owner->IsWindowEnabled();
    shownDuringRun = IsWindowVisible() != FALSE;
    if (onTick) onTick(*this);
  }
  CWnd m_missing;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(QuestionDlg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

class Dialogs : public uitest::Fixture {
 protected:
  // Main takes the focus here so tests can check it returns to main once a dialog ends.
  void SetUp() override {
    uitest::Fixture::SetUp();
    RegisterTemplates();
    ASSERT_TRUE(main.MakeTop(CRect(0, 0, 1200, 607)));
    main.SetFocus();
  }
  Probe main;
};

TEST_F(Dialogs, ModalDialogDisablesItsOwnerAndEnablesItAgainAtTheEnd) {
  // The 126 x 58 template opens 221 x 109 pixels (220.5 and 108.75 rounded).
  QuestionDlg dlg(&main);
  dlg.onTick = [](QuestionDlg& d) {
    EXPECT_EQ(CWnd::GetFocus(), &d.m_edit);  // the first tab stop
    zorbel::ui::Key(VK_RETURN, true);        // Enter presses the default button
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The key is let up after the loop ends, so Enter is not left down for later tests.
  zorbel::ui::Key(VK_RETURN, false);
  EXPECT_TRUE(dlg.initSawControls);
  EXPECT_TRUE(dlg.ownerDisabledDuringRun);
  EXPECT_TRUE(dlg.shownDuringRun);
  EXPECT_TRUE(main.IsWindowEnabled());
  // A modal dialog's window is gone once DoModal returns.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_missing.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::GetFocus(), &main);
}

TEST_F(Dialogs, EscapeCancelsAndTabMovesBetweenTabStops) {
  QuestionDlg dlg(&main);
  std::vector<CWnd*> focus;
  // Returning false leaves the message to the edit's normal handling; the hook only records each
  // time the edit gains focus.
  dlg.m_edit.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_SETFOCUS) focus.push_back(&dlg.m_edit);
    return false;
  };
  dlg.onTick = [&](QuestionDlg& d) {
    focus.push_back(CWnd::GetFocus());
    d.NextDlgCtrl();  // edit -> OK
    focus.push_back(CWnd::GetFocus());
    for (UINT vk : {VK_TAB, VK_TAB, VK_ESCAPE}) {  // OK -> Cancel -> edit, then cancel
      zorbel::ui::Key(vk, true);
      zorbel::ui::Key(vk, false);
    }
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The four entries are the edit taking focus as the dialog opens, the edit at the tick, OK after
  // NextDlgCtrl, and the edit again once two tabs wrap past Cancel.
  ASSERT_EQ(focus.size(), 4u);
  EXPECT_EQ(focus[1], &dlg.m_edit);
  EXPECT_NE(focus[2], &dlg.m_edit);
  EXPECT_EQ(focus[3], &dlg.m_edit);  // wrapped round
}

TEST_F(Dialogs, CloseIsCancelAndAWindowCloseEndsTheLoop) {
  QuestionDlg dlg(&main);
  dlg.onTick = [](QuestionDlg& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE); };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(Dialogs, DestroyingTheDialogUnderItsLoopEndsTheRun) {
  QuestionDlg dlg(&main);
  dlg.onTick = [](QuestionDlg& d) { d.DestroyWindow(); };
  // A dialog destroyed under its own loop returns -1, yet its owner is still enabled again.
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(Dialogs, MissingTemplateFailsWithoutTouchingTheOwner) {
  // 4242 is not a registered template id.
  QuestionDlg dlg(&main, 4242);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(main.IsWindowEnabled());
  CDialog modeless(4242, &main);
  EXPECT_FALSE(modeless.Create(4242, &main));
}

TEST_F(Dialogs, TemplateControlsGetTheirPixelRectanglesAndTexts) {
  QuestionDlg dlg(&main);
  dlg.onTick = [](QuestionDlg& d) {
    CRect r;
    d.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 221, 109));
    CWnd* ok = d.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    ok->GetWindowRect(&r);
    d.ScreenToClient(&r);
    // The OK button's (20, 36, 40, 14) units give (35, 67.5→68, 70, 26.25→26) pixels.
    EXPECT_EQ(r, CRect(35, 68, 35 + 70, 68 + 26));
    CString text;
    d.m_label.GetWindowText(text);
    EXPECT_EQ(text, CString("提示"));
    d.EndDialog(7);
  };
  EXPECT_EQ(dlg.DoModal(), 7);
}

// A modal dialog that does not place itself while it initialises opens centred over its owner; one
// that does stays where it put itself; a modeless one stays where its template puts it.
TEST_F(Dialogs, AModalDialogOpensCentredOverItsOwnerUnlessItPlacesItself) {
  main.MoveWindow(200, 100, 800, 500);
  // The owner is moved to (200, 100) with size 800 x 500, so its centre is (600, 350).
  const CPoint ownerCentre(600, 350);
  struct Case {
    const char* what;
    std::function<void(QuestionDlg&)> init;
    bool centred;
    CPoint topLeft;  // where it stays when not centred
  } cases[] = {
      {"places nothing", nullptr, true, {}},
      {"moves itself",
       [](QuestionDlg& d) { d.SetWindowPos(nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       false,
       {30, 40}},
      {"sizes itself",
       [](QuestionDlg& d) { d.SetWindowPos(nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER); },
       false,
       {200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuestionDlg dlg(&main);
    dlg.onInit = c.init;
    CRect shown;
    dlg.onTick = [&](QuestionDlg& d) {
      d.GetWindowRect(&shown);
      d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    if (c.centred) {
      EXPECT_EQ(shown.Size(), CSize(221, 109));
      // 221 and 109 are odd, so an exact centre falls on a half pixel (a left of 489.5); one pixel
      // either way is allowed.
      EXPECT_LE(std::abs(shown.CenterPoint().x - ownerCentre.x), 1) << shown.left;
      EXPECT_LE(std::abs(shown.CenterPoint().y - ownerCentre.y), 1) << shown.top;
    } else {
      EXPECT_EQ(shown.TopLeft(), c.topLeft);
    }
  }
  // Created without DoModal, so it is not centred and opens at its template's place.
  QuestionDlg modeless(&main);
  ASSERT_TRUE(modeless.Create(kQuestion, &main));
  CRect r;
  modeless.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(200, 100));
  modeless.DestroyWindow();
}

// Counts how many times it is subclassed; a page must bind its edit exactly once.
class EditProbe : public Probe {
 public:
  int subclassed = 0;
  void PreSubclassWindow() override { ++subclassed; }
};

class PageDlg : public CDialog {
 public:
  PageDlg() : CDialog(kPage) {}
  EditProbe m_edit;
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 4727, m_edit); }
  // Pages keep the dialog manager away from their keys.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Returning FALSE for every key-down keeps Enter from being taken as a default-button press,
    // so the edit gets both the key-down and the character.
    if (pMsg->message == WM_KEYDOWN) return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
  }
};

TEST_F(Dialogs, ModelessChildPageBindsItsControlsAndPassesKeysToThem) {
  PageDlg page;
  ASSERT_TRUE(page.Create(kPage, &main));
  EXPECT_TRUE(page.IsWindowVisible());
  EXPECT_EQ(page.GetParent(), &main);
  EXPECT_EQ(page.m_edit.subclassed, 1);
  EXPECT_EQ(page.GetDlgItem(4727), &page.m_edit);
  page.m_edit.SetFocus();
  // Cleared so the counts below see only the keys sent after this point.
  Log().clear();
  zorbel::ui::Key(VK_RETURN, true);
  zorbel::ui::Key(VK_RETURN, false);
  Run();
  EXPECT_EQ(page.m_edit.Count(WM_KEYDOWN), 1);
  EXPECT_EQ(page.m_edit.Count(WM_CHAR), 1);
  page.MoveWindow(0, 80, 960, 220);
  CRect r;
  page.GetWindowRect(&r);
  // Main sits at the origin, so the page's screen rectangle is the rectangle it was given: its
  // bottom is 80 + 220 = 300.
  EXPECT_EQ(r, CRect(0, 80, 960, 300));
}

TEST_F(Dialogs, EndDialogOnAModelessDialogOnlyHidesIt) {
  zorbel::DialogTemplate t;
  t.id = 9277;
  t.style = WS_POPUP | WS_VISIBLE;
  t.cx = 184;
  t.cy = 41;
  zorbel::RegisterDialogTemplate(t);
  CDialog unlock(9277, &main);
  ASSERT_TRUE(unlock.Create(9277, &main));
  EXPECT_TRUE(unlock.IsWindowVisible());
  EXPECT_EQ(unlock.GetOwner(), &main);
  unlock.EndDialog(IDOK);
  // The window still exists after EndDialog; it is only hidden.
  EXPECT_TRUE(::IsWindow(unlock.m_hWnd));
  EXPECT_FALSE(unlock.IsWindowVisible());
}

// An end request closes the modal windows open, innermost first, each as its close button would: a
// Yes/No box answers No, a dialog Cancel; one opened after that closes as it starts. The log names
// each by its caption, or by its kind where it has none. It lasts for the thread's life, so it
// runs in a child process of its own.
TEST_F(Dialogs, AnEndRequestClosesTheOpenModalWindowsInnermostFirst) {
  // The pattern needs the three closings in this order, and (.|\n)* lets the log run over lines
  // between them. Exit code 0 only when every answer matches; the printed line shows the values
  // when it does not.
  EXPECT_EXIT(
      {
        zorbel::ui::DrawnMessageBoxes boxes;
        zorbel::SetMessageBoxImpl(&boxes);
        int answer = 0;
        QuestionDlg dlg(&main);
        dlg.onInit = [](QuestionDlg& d) { d.SetWindowText("Question"); };
        dlg.onTick = [&](QuestionDlg& d) {
          // The end request comes while the box is up: the owner's timer runs in the box's loop.
          main.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
            // Every other message is passed on, and the timer is stopped once it fires, so the end
            // request is made once, from inside the box's loop.
            if (m != WM_TIMER) return false;
            main.KillTimer(2);
            zorbel::ui::CloseModalWindows(main.m_hWnd);
            return true;
          };
          main.SetTimer(2, 50);
          // The box is owned by the dialog, so three loops are nested here: main's, the dialog's
          // and the box's.
          answer = ::MessageBox(d.m_hWnd, "text", "Ask", MB_YESNO);
        };
        const INT_PTR result = dlg.DoModal();
        QuestionDlg later(&main);
        bool laterRan = false;
        later.onTick = [&](QuestionDlg&) { laterRan = true; };
        const INT_PTR laterResult = later.DoModal();
        const int laterBox = ::MessageBox(main.m_hWnd, "again", "Ask", MB_OKCANCEL);
        std::fprintf(stderr, "answer %d result %d later %d ran %d box %d\n", answer, static_cast<int>(result),
                     static_cast<int>(laterResult), laterRan ? 1 : 0, laterBox);
        std::exit(answer == IDNO && result == IDCANCEL && laterResult == IDCANCEL && !laterRan &&
                          laterBox == IDCANCEL && main.IsWindowEnabled()
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0),
      "closing \"Ask: text\"(.|\n)*closing \"Question\"(.|\n)*closing \"[^\"]*QuestionDlg\"");
}

}  // namespace
