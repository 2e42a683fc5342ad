// Message maps: every kind of entry unpacks its arguments as the classic handler expects, derived
// maps chain to their bases, and control notifications go to the child first when it reflects them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

// Filled by every handler in this file. Tests clear it before each check so they compare only the
// lines their own sends produced.
std::vector<std::string> g_log;

// The format attribute lets the compiler check each call's arguments against its format string.
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* fmt, ...) {
  // vsnprintf truncates output past 255 characters plus the terminator. Every line logged here is
  // far shorter.
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  g_log.emplace_back(buf);
}

// A private number dispatched through ON_MESSAGE.
const UINT kPrivate = WM_USER + 0x191;
// Initialised with the file's statics, before any test runs, so the map entry and the sends use
// the same value.
const UINT g_registered = RegisterWindowMessage("MsgMapTest_Registered");

// Placeholder pointers that are only compared, never dereferenced. SetUp maps every HDC to kFakeDc
// so handlers can log dc=1, and the two brushes let a test tell which handler's return value came
// back.
CDC* const kFakeDc = reinterpret_cast<CDC*>(0x5000);
const HBRUSH kParentBrush = reinterpret_cast<HBRUSH>(0x7000);
const HBRUSH kChildBrush = reinterpret_cast<HBRUSH>(0x7100);

class Child : public CWnd {
 public:
  // When false, the child's reflected colour handler returns nullptr, and the parent's own handler
  // then answers.
  bool answerColour = true;

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT nCtlColor) {
    Log("child CtlColor dc=%d kind=%u", dc == kFakeDc, nCtlColor);
    return answerColour ? kChildBrush : nullptr;
  }
  afx_msg void DrawItem(LPDRAWITEMSTRUCT dis) { Log("child DrawItem %u", dis->itemID); }
  afx_msg void MeasureItem(LPMEASUREITEMSTRUCT mis) {
    Log("child MeasureItem %u", mis->CtlID);
    // Written back into the caller's struct; the test reads 21 from it after the send.
    mis->itemHeight = 21;
  }
  afx_msg void OnChange() { Log("child EN_CHANGE"); }
  afx_msg void OnClickedSelf() { Log("child BN_CLICKED"); }
  // The 1 stored in *result becomes the return value of the WM_NOTIFY sent to the parent.
  afx_msg void OnDeltaPos(NMHDR* hdr, LRESULT* result) {
    Log("child UDN_DELTAPOS delta=%d", reinterpret_cast<NMUPDOWN*>(hdr)->iDelta);
    *result = 1;
  }
  DECLARE_MESSAGE_MAP()
};

// Reflect entries let the child handle notices that its parent receives about it. A notice not
// listed here, such as EN_KILLFOCUS, carries on to the parent's own map.
BEGIN_MESSAGE_MAP(Child, CWnd)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_DRAWITEM_REFLECT()
ON_WM_MEASUREITEM_REFLECT()
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_CONTROL_REFLECT(BN_CLICKED, OnClickedSelf)
ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

class Parent : public CWnd {
 public:
  // Makes OnCreate return -1, which fails CreateEx and leaves m_hWnd null.
  bool failCreate = false;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    Log("OnCreate %s", cs->lpszName);
    return failCreate ? -1 : 0;
  }
  afx_msg void OnSize(UINT type, int cx, int cy) { Log("OnSize %u %d %d", type, cx, cy); }
  afx_msg void OnMouseMove(UINT flags, CPoint pt) { Log("OnMouseMove %u %ld %ld", flags, pt.x, pt.y); }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt) { Log("OnLButtonDown %u %ld %ld", flags, pt.x, pt.y); }
  // The TRUE returned here is the send's result in the table below.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) {
    Log("OnMouseWheel %u %d %ld %ld", flags, delta, pt.x, pt.y);
    return TRUE;
  }
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags) { Log("OnKeyDown %u %u %u", ch, rep, flags); }
  afx_msg void OnSysCommand(UINT id, LPARAM lp) { Log("OnSysCommand %x %ld", id, static_cast<long>(lp)); }
  afx_msg void OnTimer(UINT_PTR id) { Log("OnTimer %lu", static_cast<unsigned long>(id)); }
  afx_msg void OnShowWindow(BOOL show, UINT status) { Log("OnShowWindow %d %u", show, status); }
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT msg) {
    Log("OnSetCursor self=%d %u %x", wnd == this, hit, msg);
    return TRUE;
  }
  afx_msg void OnSetFocus(CWnd* old) { Log("OnSetFocus %d", old == nullptr); }
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    Log("OnEraseBkgnd dc=%d", dc == kFakeDc);
    return TRUE;
  }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    Log("OnCtlColor dc=%d wnd=%d kind=%u", dc == kFakeDc, wnd != nullptr, kind);
    return kParentBrush;
  }
  // Returned unchanged as the WM_GETDLGCODE result.
  afx_msg UINT OnGetDlgCode() { return 0x81; }
  afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data) {
    Log("OnDeviceChange %x %lu", event, static_cast<unsigned long>(data));
    return TRUE;
  }
  afx_msg void OnMouseLeave() { Log("OnMouseLeave"); }
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT) { Log("parent OnDrawItem %d", id); }
  // Handlers taking raw arguments get wParam and lParam exactly as sent. What they return (0 here,
  // 42 for the registered message) is the send's result.
  afx_msg LRESULT OnPrivate(WPARAM wp, LPARAM lp) {
    Log("OnPrivate %lu %ld", static_cast<unsigned long>(wp), static_cast<long>(lp));
    return 0;
  }
  afx_msg LRESULT OnRegistered(WPARAM wp, LPARAM lp) {
    Log("OnRegistered %lu %ld", static_cast<unsigned long>(wp), static_cast<long>(lp));
    return 42;
  }
  afx_msg void OnClicked() { Log("parent BN_CLICKED 1001"); }
  afx_msg void OnControlZero() { Log("parent ON_CONTROL 0 1002"); }
  afx_msg void OnEditKillFocus() { Log("parent EN_KILLFOCUS 1003"); }
  afx_msg void OnEditChange() { Log("parent EN_CHANGE 1003"); }
  afx_msg void OnComboSel() { Log("parent CBN_SELCHANGE 1004"); }
  afx_msg void OnStaticClicked() { Log("parent STN_CLICKED 1005"); }
  afx_msg void OnListSel() { Log("parent LBN_SELCHANGE 1825"); }
  afx_msg void OnListClick(NMHDR* hdr, LRESULT* result) {
    Log("parent NM_CLICK %lu", static_cast<unsigned long>(hdr->idFrom));
    *result = 5;
  }
  afx_msg void OnParentDelta(NMHDR*, LRESULT*) { Log("parent UDN_DELTAPOS"); }
  DECLARE_MESSAGE_MAP()
};

// Parent also maps EN_CHANGE and EN_KILLFOCUS for id 1003, the child's own id. The child's reflect
// entry for EN_CHANGE takes that notice first, so only EN_KILLFOCUS reaches Parent.
BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_SYSCOMMAND()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_SETCURSOR()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_GETDLGCODE()
ON_WM_DEVICECHANGE()
ON_WM_MOUSELEAVE()
ON_WM_DRAWITEM()
ON_MESSAGE(kPrivate, OnPrivate)
ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
ON_BN_CLICKED(1001, OnClicked)
ON_CONTROL(0, 1002, OnControlZero)
ON_EN_KILLFOCUS(1003, OnEditKillFocus)
ON_EN_CHANGE(1003, OnEditChange)
ON_CBN_SELCHANGE(1004, OnComboSel)
ON_STN_CLICKED(1005, OnStaticClicked)
ON_LBN_SELCHANGE(1825, OnListSel)
ON_NOTIFY(NM_CLICK, 1006, OnListClick)
ON_NOTIFY(UDN_DELTAPOS, 1007, OnParentDelta)
END_MESSAGE_MAP()

// A derived class overrides one entry and inherits the rest.
class Derived : public Parent {
 protected:
  // Not virtual. It runs only because Derived's own map names it, while messages missing from that
  // map, such as WM_TIMER, are found through the chained Parent map.
  afx_msg void OnSize(UINT, int, int) { Log("Derived OnSize"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Derived, Parent)
ON_WM_SIZE()
END_MESSAGE_MAP()

// The remaining standard entries, so that every macro is compiled and reaches its handler.
class Remaining : public CWnd {
 protected:
  afx_msg void OnDestroy() { Log("OnDestroy"); }
  afx_msg void OnMove(int x, int y) { Log("OnMove %d %d", x, y); }
  afx_msg void OnKillFocus(CWnd* next) { Log("OnKillFocus %d", next == this); }
  afx_msg void OnPaint() { Log("OnPaint"); }
  // Handling WM_CLOSE here replaces the default close, so the window is still alive after the
  // table.
  afx_msg void OnClose() { Log("OnClose"); }
  afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT) { Log("OnMeasureItem %d", id); }
  // Returned as the WM_QUERYDRAGICON result; the test only compares the value.
  afx_msg HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(0x40); }
  afx_msg void OnKeyUp(UINT ch, UINT, UINT) { Log("OnKeyUp %u", ch); }
  afx_msg void OnChar(UINT ch, UINT, UINT) { Log("OnChar %u", ch); }
  afx_msg void OnLButtonUp(UINT, CPoint pt) { Log("OnLButtonUp %ld", pt.x); }
  afx_msg void OnLButtonDblClk(UINT, CPoint pt) { Log("OnLButtonDblClk %ld", pt.x); }
  afx_msg void OnRButtonDown(UINT, CPoint pt) { Log("OnRButtonDown %ld", pt.x); }
  afx_msg void OnRButtonUp(UINT, CPoint pt) { Log("OnRButtonUp %ld", pt.x); }
  afx_msg void OnRButtonDblClk(UINT, CPoint pt) { Log("OnRButtonDblClk %ld", pt.x); }
  afx_msg void OnMouseHover(UINT, CPoint pt) { Log("OnMouseHover %ld", pt.y); }
  // A handled WM_COMMAND returns 1, as the table's IDCANCEL row expects.
  afx_msg void OnCommandEntry() { Log("ON_COMMAND 2"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Remaining, CWnd)
ON_WM_DESTROY()
ON_WM_MOVE()
ON_WM_KILLFOCUS()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_MEASUREITEM()
ON_WM_QUERYDRAGICON()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEHOVER()
ON_COMMAND(IDCANCEL, OnCommandEntry)
END_MESSAGE_MAP()

// Page buttons and band columns are handled by id ranges.
class Ranges : public CWnd {
 protected:
  // A range handler receives the id that matched, so one handler serves every button in the range.
  afx_msg void OnPageButton(UINT id) { Log("page %u", id); }
  afx_msg void OnBandChange(UINT id) { Log("band %u", id); }
  afx_msg void OnOne() { Log("one 4003"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Ranges, CWnd)
ON_COMMAND(4003, OnOne)  // earlier entries win over a range that also holds the id
ON_COMMAND_RANGE(4000, 4010, OnPageButton)
ON_CONTROL_RANGE(EN_KILLFOCUS, 5000, 5030, OnBandChange)
END_MESSAGE_MAP()

class MsgMapTest : public ::testing::Test {
 protected:
  // Creates the parent, then the child with id 1003 under it. The log is cleared again because
  // creating the parent logs "OnCreate parent".
  void SetUp() override {
    g_log.clear();
    // Every HDC that reaches a handler as a CDC* becomes kFakeDc. TearDown removes the hook so it
    // does not carry over into other tests.
    zorbel::SetDcFromHandle([](HDC) { return kFakeDc; });
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1003));
    g_log.clear();
  }
  void TearDown() override { zorbel::SetDcFromHandle(nullptr); }

  LRESULT Send(UINT msg, WPARAM wp, LPARAM lp) { return parent.SendMessage(msg, wp, lp); }
  // WM_COMMAND carries the control id in wParam's low word and the notification code in its high
  // word. lParam is the sender's handle or a plain value.
  LRESULT Command(WORD code, WORD id, LPARAM lp) { return Send(WM_COMMAND, MAKEWPARAM(id, code), lp); }

  // Declared before parent and child, so it outlives both windows, which are destroyed first.
  zorbel::headless::TestEnvironment env;
  Parent parent;
  Child child;
};

// One send's message and arguments, the single log line it must produce and the value the send
// must return.
struct MapCase {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* expected;
  LRESULT result;
};

TEST_F(MsgMapTest, EachEntryKindUnpacksItsArguments) {
  // The handle value is arbitrary, because the DC hook replaces whatever arrives with kFakeDc.
  const HDC dc = reinterpret_cast<HDC>(0x99);
  // Points unpack the words of lParam as signed, so MAKELPARAM((WORD)-5, 7) gives x = -5. The
  // wheel delta is wParam's signed high word (-120), and for keys lParam's low word 1 is the
  // repeat count and its high word 0x1C is logged as 28.
  const MapCase cases[] = {
      {WM_SIZE, 2, MAKELPARAM(1200, 607), "OnSize 2 1200 607", 0},
      {WM_MOUSEMOVE, 1, MAKELPARAM(static_cast<WORD>(-5), 7), "OnMouseMove 1 -5 7", 0},
      {WM_LBUTTONDOWN, 1, MAKELPARAM(3, 4), "OnLButtonDown 1 3 4", 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(8, static_cast<WORD>(-120)), MAKELPARAM(10, 20), "OnMouseWheel 8 -120 10 20",
       TRUE},
      {WM_KEYDOWN, VK_RETURN, MAKELPARAM(1, 0x1C), "OnKeyDown 13 1 28", 0},
      {WM_SYSCOMMAND, SC_MINIMIZE, 77, "OnSysCommand f020 77", 0},
      {WM_TIMER, 15, 0, "OnTimer 15", 0},
      {WM_SHOWWINDOW, TRUE, 0, "OnShowWindow 1 0", 0},
      {WM_SETFOCUS, 0, 0, "OnSetFocus 1", 0},
      {WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, "OnEraseBkgnd dc=1", TRUE},
      {WM_DEVICECHANGE, 0x8004, 12, "OnDeviceChange 8004 12", TRUE},
      {WM_MOUSELEAVE, 0, 0, "OnMouseLeave", 0},
      {kPrivate, 7, -3, "OnPrivate 7 -3", 0},
      {g_registered, 1, 0x5B40001, "OnRegistered 1 95682561", 42},
  };
  // Each case must log exactly one line, so a message that reached two handlers, or none, fails
  // here.
  for (const MapCase& c : cases) {
    g_log.clear();
    EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.result) << c.expected;
    ASSERT_EQ(g_log.size(), 1u) << c.expected;
    EXPECT_EQ(g_log[0], c.expected);
  }
  g_log.clear();
  // wParam is the parent's own handle, so the handler sees wnd == this. lParam's low word 1 is the
  // hit code, and its high word, the mouse message, is logged in hex.
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(parent.m_hWnd), MAKELPARAM(1, WM_MOUSEMOVE)), TRUE);
  EXPECT_EQ(g_log, std::vector<std::string>{"OnSetCursor self=1 1 200"});
  // OnGetDlgCode logs nothing, so it is checked outside the table.
  EXPECT_EQ(Send(WM_GETDLGCODE, 0, 0), 0x81);
}

TEST_F(MsgMapTest, RemainingStandardEntries) {
  Remaining w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  // Only its address is passed; OnMeasureItem reads nothing from it.
  MEASUREITEMSTRUCT mis;
  // WM_KILLFOCUS carries w's own handle, so next == this and the log shows 1. OnMouseHover logs y,
  // so (5, 6) logs 6.
  const MapCase cases[] = {
      {WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-3), 4), "OnMove -3 4", 0},
      {WM_KILLFOCUS, reinterpret_cast<WPARAM>(w.m_hWnd), 0, "OnKillFocus 1", 0},
      {WM_PAINT, 0, 0, "OnPaint", 0},
      {WM_CLOSE, 0, 0, "OnClose", 0},
      {WM_MEASUREITEM, 12, reinterpret_cast<LPARAM>(&mis), "OnMeasureItem 12", 0},
      {WM_KEYUP, 'W', 0, "OnKeyUp 87", 0},
      {WM_CHAR, 'w', 0, "OnChar 119", 0},
      {WM_LBUTTONUP, 0, MAKELPARAM(1, 2), "OnLButtonUp 1", 0},
      {WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2), "OnLButtonDblClk 2", 0},
      {WM_RBUTTONDOWN, 0, MAKELPARAM(3, 2), "OnRButtonDown 3", 0},
      {WM_RBUTTONUP, 0, MAKELPARAM(4, 2), "OnRButtonUp 4", 0},
      {WM_RBUTTONDBLCLK, 0, MAKELPARAM(5, 2), "OnRButtonDblClk 5", 0},
      {WM_MOUSEHOVER, 0, MAKELPARAM(5, 6), "OnMouseHover 6", 0},
      {WM_COMMAND, IDCANCEL, 0, "ON_COMMAND 2", 1},
      {WM_DESTROY, 0, 0, "OnDestroy", 0},
  };
  for (const MapCase& c : cases) {
    g_log.clear();
    EXPECT_EQ(w.SendMessage(c.message, c.wParam, c.lParam), c.result) << c.expected;
    EXPECT_EQ(g_log, std::vector<std::string>{c.expected});
  }
  EXPECT_EQ(w.SendMessage(WM_QUERYDRAGICON), 0x40);
  // Sending WM_DESTROY directly only ran the handler; it destroyed nothing either.
  EXPECT_TRUE(IsWindow(w.m_hWnd));  // the handler took WM_CLOSE, so nothing was destroyed
}

// Range bounds are inclusive: 4000 and 4010 reach OnPageButton, while 3999 and 4011 reach nothing.
// ON_COMMAND_RANGE matches only code 0, so 4005 with EN_KILLFOCUS misses. The control range
// matches only EN_KILLFOCUS for 5000 through 5030.
TEST_F(MsgMapTest, RangeEntriesHandEachIdInTheRangeToOneHandler) {
  Ranges w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  struct {
    WORD id, code;
    const char* expected;  // nullptr: nobody takes it
  } cases[] = {{4000, 0, "page 4000"},
               {4010, 0, "page 4010"},
               {4003, 0, "one 4003"},
               {4011, 0, nullptr},
               {3999, 0, nullptr},
               {4005, EN_KILLFOCUS, nullptr},
               {5017, EN_KILLFOCUS, "band 5017"},
               {5017, EN_CHANGE, nullptr},
               {5031, EN_KILLFOCUS, nullptr}};
  for (const auto& c : cases) {
    g_log.clear();
    w.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, c.code), 0);
    if (c.expected)
      EXPECT_EQ(g_log, std::vector<std::string>{c.expected}) << c.id;
    else
      EXPECT_TRUE(g_log.empty()) << c.id;
  }
}

// Each entry matches only its own code and id together; the two calls after the loop show that
// neither alone is enough.
TEST_F(MsgMapTest, CommandsDispatchByCodeAndId) {
  struct {
    WORD code, id;
    const char* expected;
  } cases[] = {
      {BN_CLICKED, 1001, "parent BN_CLICKED 1001"},     {0, 1002, "parent ON_CONTROL 0 1002"},
      {EN_KILLFOCUS, 1003, "parent EN_KILLFOCUS 1003"}, {CBN_SELCHANGE, 1004, "parent CBN_SELCHANGE 1004"},
      {STN_CLICKED, 1005, "parent STN_CLICKED 1005"},   {LBN_SELCHANGE, 1825, "parent LBN_SELCHANGE 1825"},
  };
  for (const auto& c : cases) {
    g_log.clear();
    Command(c.code, c.id, 0);
    EXPECT_EQ(g_log, std::vector<std::string>{c.expected});
  }
  g_log.clear();
  Command(CBN_SELCHANGE, 1001, 0);  // right id, wrong code
  Command(BN_CLICKED, 999, 0);      // unknown id
  EXPECT_TRUE(g_log.empty());
}

// lParam is the child's real handle, so the child's reflect entry gets EN_CHANGE first. Having
// taken it, it stops the parent's own EN_CHANGE entry for 1003.
TEST_F(MsgMapTest, ChildSeesItsOwnReflectedCommandFirst) {
  Command(EN_CHANGE, 1003, reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(g_log, std::vector<std::string>{"child EN_CHANGE"});

  // A notice that the child does not reflect reaches the parent's entry.
  g_log.clear();
  Command(EN_KILLFOCUS, 1003, reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(g_log, std::vector<std::string>{"parent EN_KILLFOCUS 1003"});
}

TEST_F(MsgMapTest, CommandWithTruncatedHandleReachesParentAndIsNotReflected) {
  // Value fields send only the low 16 bits of their handle: it names no window, so the notice
  // must not go back to the control that sent it, and still reaches both (0, id) entry forms.
  const LPARAM low = LOWORD(reinterpret_cast<UINT_PTR>(child.m_hWnd));
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(low)));
  // Code 0 is BN_CLICKED, so it matches both 1001's ON_BN_CLICKED and 1002's ON_CONTROL(0, ...).
  Command(0, 1001, low);
  Command(0, 1002, low);
  EXPECT_EQ(g_log, (std::vector<std::string>{"parent BN_CLICKED 1001", "parent ON_CONTROL 0 1002"}));

  // With its real handle the same code is offered to the child first.
  g_log.clear();
  // Reflection follows the handle in lParam, not the id. The child's id is 1003, yet this command
  // for 1001 is taken by the child's BN_CLICKED reflect entry, and the parent's entry is not
  // reached.
  Command(0, 1001, reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(g_log, std::vector<std::string>{"child BN_CLICKED"});
}

// The kind passed to the child follows the message sent: WM_CTLCOLORSTATIC logs 6 here and
// WM_CTLCOLOREDIT logs 1 below.
TEST_F(MsgMapTest, ColourRequestGoesToChildThenParent) {
  const WPARAM dc = 0x99;
  const LPARAM from = reinterpret_cast<LPARAM>(child.m_hWnd);
  EXPECT_EQ(Send(WM_CTLCOLORSTATIC, dc, from), reinterpret_cast<LRESULT>(kChildBrush));
  EXPECT_EQ(g_log, std::vector<std::string>{"child CtlColor dc=1 kind=6"});

  // No brush from the child: the parent's own colour handling answers.
  g_log.clear();
  child.answerColour = false;
  // After the child returns nullptr, the parent's handler gets the same DC and kind, with the
  // child as wnd, and its brush becomes the result.
  EXPECT_EQ(Send(WM_CTLCOLOREDIT, dc, from), reinterpret_cast<LRESULT>(kParentBrush));
  EXPECT_EQ(g_log, (std::vector<std::string>{"child CtlColor dc=1 kind=1", "OnCtlColor dc=1 wnd=1 kind=1"}));
}

// Both the child (reflect) and the parent (id 1007) have UDN_DELTAPOS entries. The child handles
// it, its *result of 1 is returned, and OnParentDelta never logs.
TEST_F(MsgMapTest, NotificationsByCodeAndIdWithReflection) {
  NMUPDOWN ud;
  ud.hdr.hwndFrom = child.m_hWnd;
  ud.hdr.idFrom = 1007;
  ud.hdr.code = UDN_DELTAPOS;
  ud.iDelta = -1;
  EXPECT_EQ(Send(WM_NOTIFY, 1007, reinterpret_cast<LPARAM>(&ud)), 1);
  EXPECT_EQ(g_log, std::vector<std::string>{"child UDN_DELTAPOS delta=-1"});

  g_log.clear();
  NMHDR click;
  click.hwndFrom = child.m_hWnd;
  click.idFrom = 1006;
  click.code = NM_CLICK;
  // The child does not reflect NM_CLICK, so the parent's entry for 1006 runs and its *result of 5
  // is the send's result.
  EXPECT_EQ(Send(WM_NOTIFY, 1006, reinterpret_cast<LPARAM>(&click)), 5);
  EXPECT_EQ(g_log, std::vector<std::string>{"parent NM_CLICK 1006"});

  g_log.clear();
  click.code = NM_RDBLCLK;  // no entry anywhere
  // An unmatched WM_NOTIFY calls nothing and returns 0.
  EXPECT_EQ(Send(WM_NOTIFY, 1006, reinterpret_cast<LPARAM>(&click)), 0);
  EXPECT_TRUE(g_log.empty());
}

// DRAWITEMSTRUCT names the child in hwndItem, so the child's reflect entry draws the item even
// though Parent has ON_WM_DRAWITEM. MEASUREITEMSTRUCT carries only CtlID, here the child's id
// 1003, and Parent has no measure entry.
TEST_F(MsgMapTest, OwnerDrawRequestsGoToTheChild) {
  DRAWITEMSTRUCT dis;
  dis.CtlID = 1003;
  dis.itemID = 4;
  dis.hwndItem = child.m_hWnd;
  Send(WM_DRAWITEM, 1003, reinterpret_cast<LPARAM>(&dis));
  MEASUREITEMSTRUCT mis;
  mis.CtlID = 1003;
  Send(WM_MEASUREITEM, 1003, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(g_log, (std::vector<std::string>{"child DrawItem 4", "child MeasureItem 1003"}));
  EXPECT_EQ(mis.itemHeight, 21u);

  // An item that is not one of our objects stays with the parent.
  g_log.clear();
  dis.hwndItem = nullptr;
  // With hwndItem null the request stays with the parent, whose OnDrawItem gets wParam (77) as the
  // id.
  Send(WM_DRAWITEM, 77, reinterpret_cast<LPARAM>(&dis));
  EXPECT_EQ(g_log, std::vector<std::string>{"parent OnDrawItem 77"});
}

TEST_F(MsgMapTest, DerivedMapOverridesAndInherits) {
  Derived d;
  ASSERT_TRUE(d.CreateEx(0, nullptr, "derived", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  g_log.clear();
  // WM_SIZE finds Derived's entry first. WM_TIMER, absent from Derived's map, is found in Parent's
  // map.
  d.SendMessage(WM_SIZE, 0, MAKELPARAM(1, 1));
  d.SendMessage(WM_TIMER, 3, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Derived OnSize", "OnTimer 3"}));
}

TEST_F(MsgMapTest, CreateReceivesTheStructAndCanRefuse) {
  Parent p;
  EXPECT_TRUE(p.CreateEx(0, nullptr, "made", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  // OnCreate read the name "made" from the create struct. The log holds only this line because
  // SetUp cleared it after creating its own windows.
  EXPECT_EQ(g_log, std::vector<std::string>{"OnCreate made"});
  Parent refused;
  refused.failCreate = true;
  EXPECT_FALSE(refused.CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  EXPECT_EQ(refused.m_hWnd, nullptr);
}

}  // namespace
