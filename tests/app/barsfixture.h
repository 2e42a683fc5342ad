// A main window with every page, the page bar, the tool strip, the hide button and the response
// graph as the main window makes them, around an application object with its document and
// command channel; every shared pointer and page global set as the main window sets them. The
// pages are the main window's page table's (app/mainwindowpages.cpp), made by its rows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/mainwindowpages.h"
#include "app/otherdlg.h"
#include "app/switchchdlg.h"
#include "controls/drawcurve.h"
#include "controls/xpbutton.h"
#include "link/command.h"
#include "link/linkapp.h"
#include "link/linkstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "pages/input/micadlg.h"
#include "pages/input/micbdlg.h"
#include "pages/output/mainoutdlg.h"
#include "pages/pagedlg.h"
#include "pages/pagehost.h"
#include "pages/pagepointers.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/hideonedlg.h"
#include "tests/platform/ui/uitest.h"
#include "tests/programstate.h"

namespace apptest {

// The main window's side of the page host, as the main window gives it: the link flag, the
// command channel's queue, its private messages and its tool strip.
class BarsHost : public CPageHost {
 public:
  BarsHost(CWnd& main, CCommand& command, COtherDlg& strip)
      : m_main(main), m_command(command), m_strip(strip) {}
  BOOL IsLinked() const override { return g_Connected != 0; }
  BOOL IsSendQueueEmpty() const override { return m_command.GetQueueCount() == 0; }
  void ConnectWithNewAddress() override { m_main.PostMessage(WM_START_CONNECT, 0, 0); }
  LRESULT SendToMain(UINT message, WPARAM wParam, LPARAM lParam) override {
    return m_main.SendMessage(message, wParam, lParam);
  }
  CPageToolStrip* GetToolStrip() override { return &m_strip; }

 private:
  CWnd& m_main;
  CCommand& m_command;
  COtherDlg& m_strip;
};

class Bars : public uitest::Fixture {
 protected:
  static std::array<std::unique_ptr<CPageDlg>, kViewPages> MakePages() {
    std::array<std::unique_ptr<CPageDlg>, kViewPages> made;
    for (const MainWindowPage& row : g_MainWindowPages) made[row.page] = row.make();
    return made;
  }

  static constexpr UINT kHideButtonId = 6213;

  void SetUp() override {
    uitest::Fixture::SetUp();
    ResetProgramState();
    app.m_pAudioData = &audio;
    app.m_pCommand = &command;
    ASSERT_TRUE(main.MakeTop(CRect(0, 0, 1200, 607)));
    app.m_pMainWnd = &main;

    for (const MainWindowPage& row : g_MainWindowPages) {
      CPageDlg& page = Page(row.page);
      ASSERT_TRUE(page.Create(row.idd, &main)) << row.idd;
      page.MoveWindow(0, 80, 1200, 200);
      page.ShowWindow(row.made == PageMade::kAtStart ? SW_SHOW : SW_HIDE);
      g_pPages[row.page] = &page;
    }
    ASSERT_TRUE(
        hideButton.Create("Hide", WS_CHILD | BS_OWNERDRAW, CRect(900, 5, 950, 25), &main, kHideButtonId));
    ASSERT_TRUE(graph.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 300, 1000, 560), &main, 6506));
    graph.SetAudioData(&audio);
    graph.SetMainDlg(&main);
    graph.InitLayout();
    g_pDrawCurve = &graph;
    ASSERT_TRUE(bar.Create(CSwitchChDlg::IDD, &main));
    ASSERT_TRUE(strip.Create(COtherDlg::IDD, &main));
    bar.MoveWindow(0, 30, 1160, 47);
    strip.MoveWindow(0, 560, 1200, 47);
    bar.ShowWindow(SW_SHOW);
    strip.ShowWindow(SW_SHOW);

    g_pMainDlg = &main;
    g_pHideButton = &hideButton;
    g_pSwitchChDlg = &bar;
    g_pOtherDlg = &strip;
    SetPageHost(&host);
    Run();
  }

  void TearDown() override {
    SetPageHost(nullptr);
    ClearPagePointers();
    g_pDrawCurve = nullptr;
    main.DestroyWindow();
    ResetProgramState();
    uitest::Fixture::TearDown();
  }

  static bool Visible(CWnd& w) { return w.GetSafeHwnd() && (w.GetStyle() & WS_VISIBLE); }
  void Click(CWnd& w) {
    zorbel::ui::Click(w.m_hWnd, CPoint(3, 3));
    Run();
  }
  // The window of page `page`, and of the page of page-bar button `button`.
  CPageDlg& Page(int page) { return *pages[page]; }
  CPageDlg* ButtonPage(int button) { return &Page(PageOfBarButton(button)); }
  template <class P>
  P& PageAs(int page) {
    return dynamic_cast<P&>(Page(page));
  }

  // Open to the table-driven tests' lambdas.
 public:
  CLinkApp app{"zorbel app test"};
  CAudioData audio;
  CCommand command;
  uitest::Probe main;
  // The pages, by page, each made by its row.
  std::array<std::unique_ptr<CPageDlg>, kViewPages> pages = MakePages();
  // The pages the tests name.
  CMicADlg& micA = PageAs<CMicADlg>(kPageMicA);
  CMicBDlg& micB = PageAs<CMicBDlg>(kPageMicB);
  CMainOutDlg& mainOut = PageAs<CMainOutDlg>(kPageMainOut);
  CHideOneDlg& hideOne = PageAs<CHideOneDlg>(kPageAux);
  CHideDlg& hide = PageAs<CHideDlg>(kPageHidden);
  CXPButton hideButton;
  CDrawCurve graph;
  CSwitchChDlg bar{&main};
  COtherDlg strip{&main};
  BarsHost host{main, command, strip};
};

}  // namespace apptest
