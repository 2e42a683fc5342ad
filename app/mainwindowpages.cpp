#include "app/mainwindowpages.h"

#include <type_traits>
#include <utility>

#include "app/zorbeldlg.h"
#include "pages/pagepointers.h"

namespace {

// Calls the page: UpdateFilterFromCurve on a move, UpdateFilterQFromCurve on a Q or slope change.
// Every page class has the pair under these names.
template <class Page>
void Notify(Page& page, CurveNotice notice, int band) {
  if (page.GetSafeHwnd() == nullptr) return;
  if (notice == CurveNotice::kMoved)
    page.UpdateFilterFromCurve(band);
  else
    page.UpdateFilterQFromCurve(band);
}

template <auto member>
CDialog& Window(CZorbelDlg& w) {
  return w.*member;
}

template <auto member, auto pointer>
void Publish(CZorbelDlg& w) {
  *pointer = &(w.*member);
}

template <auto member>
void NotifyWindow(CZorbelDlg& w, int, CurveNotice notice, int band) {
  Notify(w.*member, notice, band);
}

// The row of page window `member`, made from its class's template and published to `pointer`;
// by default the window itself takes the graph's notices.
template <auto member, auto pointer>
constexpr MainWindowPage Row(ViewPage page, PageMade made,
                             MainWindowPage::Notifier notify = NotifyWindow<member>,
                             MainWindowPage::Hook created = nullptr) {
  using Page = std::remove_reference_t<decltype(std::declval<CZorbelDlg&>().*member)>;
  return {page, Window<member>, Page::IDD, made, Publish<member, pointer>, notify, created};
}

void NotifyEffectChild(CZorbelDlg& w, int child, CurveNotice notice, int band) {
  if (CInputPage* page = w.m_effectPage.ChildPage(child)) Notify(*page, notice, band);
}

// The user EQ limits: child 0 the music EQ, child 1 the microphone one (which the hidden general
// page shows too).
void NotifyUserEQs(CZorbelDlg& w, int child, CurveNotice notice, int band) {
  if (child == 0) return Notify(w.m_hideOnePage, notice, band);
  if (w.m_hideOnePage.GetSafeHwnd() == nullptr) return;
  if (notice == CurveNotice::kMoved)
    w.m_hideOnePage.UpdateMicFilterFromCurve(band);
  else
    w.m_hideOnePage.UpdateMicFilterQFromCurve(band);
}

void NotifyHiddenEQ(CZorbelDlg& w, int child, CurveNotice notice, int band) {
  if (CHideEQDlg* page = w.m_hidePages.EQPage(child)) Notify(*page, notice, band);
}

// The echo page shows its first unit from the start.
void RefreshEcho(CZorbelDlg& w) {
  if (w.m_effectPage.m_pEchoDlg) w.m_effectPage.m_pEchoDlg->RefreshFromData(0);
}

void RefreshHiddenMusic(CZorbelDlg& w) { w.m_hidePages.m_HideMusicDlg.RefreshFromData(); }

using D = CZorbelDlg;
using enum PageMade;

}  // namespace

// clang-format off
constexpr MainWindowPage g_MainWindowPages[kViewPages] = {
    Row<&D::m_musicPage,        &g_pMusicDlg>       (kPageMusic,        kAtStart),
    Row<&D::m_dynamicEQPage,    &g_pDynamicEQDlg>   (kPageDynamicEQ,    kOnFirstTick),
    Row<&D::m_micAPage,         &g_pMicADlg>        (kPageMicA,         kOnFirstTick),
    Row<&D::m_micBPage,         &g_pMicBDlg>        (kPageMicB,         kOnFirstTick),
    Row<&D::m_effectPage,       &g_pEffectDlg>      (kPageEffect,       kOnFirstTick, NotifyEffectChild, RefreshEcho),
    Row<&D::m_mainOutPage,      &g_pMainOutDlg>     (kPageMainOut,      kOnFirstTick),
    Row<&D::m_aroundPage,       &g_pAroundDlg>      (kPageAround,       kOnFirstTick),
    Row<&D::m_cenPage,          &g_pCenDlg>         (kPageCen,          kOnFirstTick),
    Row<&D::m_subPage,          &g_pSubDlg>         (kPageSub,          kOnFirstTick),
    Row<&D::m_recordScorePage,  &g_pRecordScoreDlg> (kPageRecordScore,  kOnFirstTick),
    // Shows the user EQs the graph edits only on the Aux page, which takes their notices.
    Row<&D::m_soundEnhancePage, &g_pSoundEnhanceDlg>(kPageSoundEnhance, kOnFirstTick, nullptr),
    Row<&D::m_hideOnePage,      &g_pHideOneDlg>     (kPageAux,          kOnFirstTick, NotifyUserEQs),
    Row<&D::m_hidePages,        &g_pHideDlg>        (kPageHidden,       kOnFirstTick, NotifyHiddenEQ, RefreshHiddenMusic),
};
// clang-format on

namespace {
// Each row is its page's: the view table and g_CurPage number the pages the same way.
constexpr bool RowsInPageOrder() {
  for (int p = 0; p < kViewPages; ++p)
    if (g_MainWindowPages[p].page != p) return false;
  return true;
}
}  // namespace
static_assert(RowsInPageOrder(), "g_MainWindowPages lists every page in page order");
