// Every caption, label, value and list text of every page, the bars, the tool strip, the dialogs
// and the link windows fits the control that shows it, in the font that control draws with, in both
// languages; every spin a page shows can be clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/aboutdlg.h"
#include "app/okcanceldlg.h"
#include "app/unlockdlg.h"
#include "controls/comboxbtn.h"
#include "controls/drawcurve.h"
#include "controls/dropbtn.h"
#include "controls/xpbutton.h"
#include "link/connectdlg.h"
#include "link/connectinfodlg.h"
#include "link/updatedatadlg.h"
#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/windefs.h"
#include "platform/ui/window.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace apptest {
namespace {

constexpr int kSmallestUsableSpin = 10;

// What the walk found cut, one line each.
class Cuts {
 public:
  explicit Cuts(CDC& dc) : m_dc(dc) {}

  // Every window below `root` (and `root` itself).
  void Walk(HWND root, const std::string& where) {
    Measure(root, where);
    for (HWND child : zorbel::ui::ChildWindows(root)) Walk(child, where);
  }
  const std::vector<std::string>& Found() const { return m_found; }

 private:
  CSize Extent(CFont* font, const CString& text) {
    CFont* old = m_dc.SelectObject(font);
    const CSize size = m_dc.GetTextExtent(text);
    m_dc.SelectObject(old);
    return size;
  }
  // The size word-wrapped text takes in a room `width` wide.
  CSize Wrapped(CFont* font, const CString& text, int width) {
    CFont* old = m_dc.SelectObject(font);
    CRect r(0, 0, width, 0);
    m_dc.DrawText(text, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    m_dc.SelectObject(old);
    return r.Size();
  }
  void Check(const std::string& where, CWnd* wnd, const char* kind, const CString& text, CSize need,
             CSize room) {
    if (need.cx <= room.cx && need.cy <= room.cy) return;
    std::ostringstream out;
    out << where << ": " << kind << " " << wnd->GetDlgCtrlID() << " \"" << text.GetString() << "\" needs "
        << need.cx << " x " << need.cy << ", has " << room.cx << " x " << room.cy;
    m_found.push_back(out.str());
  }

  // A page shown beside the control must not lie over its caption.
  void CoveredBySiblingPage(const std::string& where, CWnd* wnd, const CString& text, CRect room) {
    wnd->ClientToScreen(&room);
    CWnd* parent = wnd->GetParent();
    if (parent == nullptr) return;
    for (HWND sibling : zorbel::ui::ChildWindows(parent->m_hWnd)) {
      auto* page = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(sibling));
      if (page == nullptr || !(page->GetStyle() & WS_VISIBLE)) continue;
      CRect pageRect, overlap;
      page->GetWindowRect(&pageRect);
      if (!overlap.IntersectRect(&pageRect, &room)) continue;
      std::ostringstream out;
      out << where << ": button " << wnd->GetDlgCtrlID() << " \"" << text.GetString() << "\" lies "
          << overlap.Width() << " pixels under page " << page->GetDlgCtrlID();
      m_found.push_back(out.str());
    }
  }

  void Measure(HWND h, const std::string& where) {
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (wnd == nullptr || dynamic_cast<CDrawCurve*>(wnd) != nullptr) return;
    const DWORD style = wnd->GetStyle();
    CString text;
    wnd->GetWindowText(text);
    CRect client;
    wnd->GetClientRect(&client);

    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(wnd)) {
      if ((style & WS_VISIBLE) && client.Width() < kSmallestUsableSpin) {
        std::ostringstream out;
        out << where << ": spin " << spin->GetDlgCtrlID() << " is " << client.Width() << " pixels wide";
        m_found.push_back(out.str());
      }
      return;
    }
    if (auto* button = dynamic_cast<CXPButton*>(wnd)) {
      if (text.IsEmpty()) return;
      const CRect room = button->CaptionRect();
      Check(where, wnd, "button", text, Extent(button->CaptionFont(&m_dc), text), room.Size());
      CoveredBySiblingPage(where, wnd, text, room);
      return;
    }
    if (auto* combo = dynamic_cast<CComboxBtn*>(wnd)) {
      const CRect room = combo->CaptionRect();
      if (!text.IsEmpty())
        Check(where, wnd, "selector", text, Extent(combo->CaptionFont(&m_dc), text), room.Size());
      // Its list's rows, in the list's font, across the list less its scroll bar when it scrolls.
      CDropListBox* list = combo->GetDropWnd() != nullptr ? combo->GetDropWnd()->m_pList : nullptr;
      if (list == nullptr) return;
      CFont* font = zorbel::controls::ControlFont(list);
      const bool scrolls = list->GetCount() * list->GetItemHeight(0) > CComboxBtn::kMaxDropHeight;
      const int width = combo->GetDropWidth() - (scrolls ? ::GetSystemMetrics(SM_CXVSCROLL) : 0) - 4;
      for (int i = 0; i < list->GetCount(); ++i) {
        CString item;
        list->GetText(i, item);
        Check(where, wnd, "list row", item, Extent(font, item), CSize(width, list->GetItemHeight(0)));
        // A picked row becomes the caption.
        Check(where, wnd, "selector", item, Extent(combo->CaptionFontFor(&m_dc, item), item), room.Size());
      }
      return;
    }
    if (text.IsEmpty()) return;
    CFont* font = zorbel::controls::ControlFont(wnd);
    if (dynamic_cast<CStatic*>(wnd) != nullptr) {
      const DWORD type = style & SS_TYPEMASK;
      if (type == SS_BITMAP || type == SS_ICON) return;
      const CSize need = (style & SS_CENTERIMAGE) ? Extent(font, text) : Wrapped(font, text, client.Width());
      Check(where, wnd, "label", text, need, client.Size());
      return;
    }
    if (dynamic_cast<CEdit*>(wnd) != nullptr) {
      Check(where, wnd, "value", text, Extent(font, text), CSize(client.Width() - 2, client.Height()));
      return;
    }
    if (dynamic_cast<CButton*>(wnd) != nullptr) {
      if ((style & 0x0F) == BS_GROUPBOX) {
        // The caption stands in the top line's gap, a margin in from the left.
        Check(where, wnd, "group", text, Extent(font, text), CSize(client.Width() - 16, client.Height()));
        return;
      }
      Check(where, wnd, "button", text, Extent(font, text), CSize(client.Width() - 4, client.Height()));
    }
  }

  CDC& m_dc;
  std::vector<std::string> m_found;
};

class CaptionsTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CaptionsTest, EveryTextFitsItsControl) {
  const bool english = GetParam();
  CZorbelApp::LoadTexts(english ? TRUE : FALSE);
  OpenWindow();
  CreatePagesNow();
  // Every page has been shown once, as the user does going through the page bar: a face takes
  // its size at its first paint.
  Run(200000);

  CClientDC dc(dlg.get());
  Cuts cuts(dc);
  cuts.Walk(dlg->m_hWnd, "main window");

  // The dialogs the program opens, as it fills them.
  CAboutDlg about;
  ASSERT_TRUE(about.Create(CAboutDlg::IDD, dlg.get()));
  cuts.Walk(about.m_hWnd, "about box");
  about.DestroyWindow();
  COkCancelDlg question(dlg.get());
  question.SetTexts(g_UIText[13][0], g_UIText[13][1]);
  ASSERT_TRUE(question.Create(COkCancelDlg::IDD, dlg.get()));
  cuts.Walk(question.m_hWnd, "question box");
  question.DestroyWindow();
  auto* unlock = new CUnlockDlg(dlg.get());  // it lets itself go with its window
  ASSERT_TRUE(unlock->Create(CUnlockDlg::IDD, dlg.get()));
  cuts.Walk(unlock->m_hWnd, "panel-lock dialog");
  unlock->DestroyWindow();

  // The link windows: the two wait pop-ups the main window keeps, and the connection search with
  // each stage's status as the search shows it in turn (a serial port by its longest COM name).
  cuts.Walk(dlg->m_pConnectInfoDlg->m_hWnd, "connect wait pop-up");
  cuts.Walk(dlg->m_pUpdateDlg->m_hWnd, "update wait pop-up");
  CConnectDlg search(dlg.get());
  ASSERT_TRUE(search.Create(CConnectDlg::IDD, dlg.get()));
  for (const CString& status : {g_UIText[13][28], g_UIText[13][17] + "COM255", g_UIText[13][18]}) {
    search.GetDlgItem(IDC_CONNECT_STATUS)->SetWindowText(status);
    cuts.Walk(search.m_hWnd, "connection search");
  }
  search.DestroyWindow();

  std::ostringstream all;
  for (const std::string& cut : cuts.Found()) all << "\n  " << cut;
  EXPECT_TRUE(cuts.Found().empty()) << cuts.Found().size() << " texts do not fit:" << all.str();
  CZorbelApp::LoadTexts(FALSE);
}

// Every selector ends inside the page area, clear of its right border, wherever its page stands:
// a child page may reach past the page area and be cut by it.
void SelectorsEndInside(HWND h, const CRect& area, std::vector<std::string>& found) {
  constexpr int kRightBorder = 12;
  if (auto* combo = dynamic_cast<CComboxBtn*>(CWnd::FromHandlePermanent(h))) {
    CRect r;
    combo->GetWindowRect(&r);
    if (r.right > area.right - kRightBorder) {
      std::ostringstream out;
      out << "selector " << combo->GetDlgCtrlID() << " ends " << r.right - (area.right - kRightBorder)
          << " pixels into the right border";
      found.push_back(out.str());
    }
  }
  for (HWND child : zorbel::ui::ChildWindows(h)) SelectorsEndInside(child, area, found);
}

TEST_F(MainWindowTest, SlopeSelectorsEndInsideThePageArea) {
  OpenWindow();
  CreatePagesNow();
  Run(200000);
  // The pages of the page area are the widest pages of the main window.
  std::vector<CRect> areas;
  std::vector<HWND> pages;
  int widest = 0;
  for (HWND child : zorbel::ui::ChildWindows(dlg->m_hWnd)) {
    auto* page = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(child));
    if (page == nullptr) continue;
    CRect area;
    page->GetWindowRect(&area);
    areas.push_back(area);
    pages.push_back(child);
    widest = std::max(widest, area.Width());
  }
  std::vector<std::string> found;
  int measured = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (areas[i].Width() != widest) continue;
    ++measured;
    SelectorsEndInside(pages[i], areas[i], found);
  }
  EXPECT_GT(measured, 5);
  std::ostringstream all;
  for (const std::string& line : found) all << "\n  " << line;
  EXPECT_TRUE(found.empty()) << all.str();
}

INSTANTIATE_TEST_SUITE_P(BothTextTables, CaptionsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
}  // namespace apptest
