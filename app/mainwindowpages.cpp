#include "app/mainwindowpages.h"

#include "pages/input/effectdlg.h"
#include "pages/input/micadlg.h"
#include "pages/input/micbdlg.h"
#include "pages/input/musicdlg.h"
#include "pages/input/recordscoredlg.h"
#include "pages/output/arounddlg.h"
#include "pages/output/cendlg.h"
#include "pages/output/dynamiceqdlg.h"
#include "pages/output/mainoutdlg.h"
#include "pages/output/subdlg.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/hideonedlg.h"
#include "pages/settings/soundenhancedlg.h"
#include "platform/ui/dlgtemplate.h"

namespace {

template <class Page>
std::unique_ptr<CPageDlg> Make() {
  return std::make_unique<Page>();
}

// The row of page class `Page`, made from its own template.
template <class Page>
constexpr MainWindowPage Row(ViewPage page, PageMade made, int barText = -1) {
  return {page, Make<Page>, Page::IDD, made, barText};
}

using enum PageMade;

}  // namespace

// clang-format off
constexpr MainWindowPage g_MainWindowPages[kViewPages] = {
    Row<CMusicDlg>       (kPageMusic,        kAtStart,     0),
    Row<CDynamicEQDlg>   (kPageDynamicEQ,    kOnFirstTick, 1),
    Row<CMicADlg>        (kPageMicA,         kOnFirstTick, 2),
    Row<CMicBDlg>        (kPageMicB,         kOnFirstTick, 3),
    Row<CEffectDlg>      (kPageEffect,       kOnFirstTick, 4),
    Row<CMainOutDlg>     (kPageMainOut,      kOnFirstTick, 8),
    Row<CAroundDlg>      (kPageAround,       kOnFirstTick, 9),
    Row<CCenDlg>         (kPageCen,          kOnFirstTick, 10),
    Row<CSubDlg>         (kPageSub,          kOnFirstTick, 11),
    Row<CRecordScoreDlg> (kPageRecordScore,  kOnFirstTick, 12),
    Row<CSoundEnhanceDlg>(kPageSoundEnhance, kOnFirstTick, 13),
    // The Aux button and the hide button show these two.
    Row<CHideOneDlg>     (kPageAux,          kOnFirstTick),
    Row<CHideDlg>        (kPageHidden,       kOnFirstTick),
};
// clang-format on

namespace {
// Each row is its page's: the view table and g_CurPage number the pages the same way.
constexpr bool RowsInPageOrder() {
  for (int p = 0; p < kViewPages; ++p)
    if (g_MainWindowPages[p].page != p) return false;
  return true;
}
constexpr int RowsWithButtons() {
  int n = 0;
  for (const MainWindowPage& row : g_MainWindowPages) n += row.barText >= 0;
  return n;
}
// A horizontal place or width of the page bar's template in pixels, rounded as the template's
// items are placed (each edge and width on its own, halves away from zero).
constexpr int BarPixels(int units) { return (units * zorbel::kDialogBaseUnitX * 2 + 4) / 8; }
// The page bar's buttons stand side by side, left to right, and the last ends before the link
// status label: a button over the label would take the clicks that open the access-code field.
constexpr bool ButtonsFitBeforeTheStatusLabel() {
  using namespace zorbel::resources;
  int end = 0;
  for (int x : kPageX) {
    if (BarPixels(x) < end) return false;
    end = BarPixels(x) + BarPixels(kPageButtonCx);
  }
  return end <= BarPixels(kLinkStatusX);
}
}  // namespace
static_assert(RowsInPageOrder(), "g_MainWindowPages lists every page in page order");
static_assert(RowsWithButtons() == kPageBarButtons,
              "one place in the page bar's kPageX per row with a button");
static_assert(ButtonsFitBeforeTheStatusLabel(),
              "the page bar's buttons overlap or reach its link status label: move the label and the "
              "items after it right (resources/switchchdlg.h, .cpp)");

int PageOfBarButton(int button) {
  int k = 0;
  for (const MainWindowPage& row : g_MainWindowPages)
    if (row.barText >= 0 && k++ == button) return row.page;
  return -1;
}

int BarButtonOfPage(int page) {
  int k = 0;
  for (const MainWindowPage& row : g_MainWindowPages) {
    if (row.page == page) return row.barText >= 0 ? k : -1;
    k += row.barText >= 0;
  }
  return -1;
}
