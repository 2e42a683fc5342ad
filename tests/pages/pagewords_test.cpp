// Every page says what it is: each of the thirteen pages, once made and shown as the main window
// shows it, holds in each title, caption and button the text item that is that page's own, and no
// text item besides. Every entry of the text table reads "text group.item" here, so a page that
// takes another page's item (the centre page headed with the subwoofer's limiter title, a mute
// caption of the main output page on the surround page) shows which one it took.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/viewtable.h"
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
#include "pages/pagedocument.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/hideonedlg.h"
#include "pages/settings/soundenhancedlg.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/window.h"
#include "tests/model/modelstate.h"
#include "tests/pages/pagetexts.h"

namespace {

// A control of a page (its id in the page's template, or in a child page's) and the text item it
// shows.
struct Word {
  int id, group, item;
};
using Words = std::vector<Word>;

Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Controls `ids` show items `first`, `first` + 1, … of `group`.
Words Items(int group, int first, std::initializer_list<int> ids) {
  Words out;
  for (int id : ids) out.push_back({id, group, first++});
  return out;
}
// The four head labels of the EQ band columns from `base`: type, gain, frequency, Q.
Words Heads(int base) { return {{base, 1, 1}, {base + 1, 1, 0}, {base + 2, 1, 2}, {base + 3, 1, 3}}; }
// The crossover's captions: high-pass type and frequency, low-pass type and frequency.
Words Crossover(int hpType, int hpFreq, int lpType, int lpFreq) {
  return Items(2, 0, {hpType, hpFreq, lpType, lpFreq});
}
// The limiter's captions: threshold, attack, release, ratio.
Words Limiter(int threshold, int attack, int release, int ratio) {
  return Items(3, 0, {threshold, attack, release, ratio});
}

// An output page: heads from `base`, the five source captions, the crossover and limiter captions,
// then its own mutes, delay captions and the two section titles.
Words OutputPage(int base, int firstSource, Words crossover, Words limiter, Words own) {
  const int step = 3;
  return Heads(base) +
         Items(9, 0,
               {firstSource, firstSource + step, firstSource + 2 * step, firstSource + 3 * step,
                firstSource + 4 * step}) +
         crossover + limiter + own;
}

Words DynamicEQPage() {
  Words out;
  constexpr int kBands = 3;
  for (int b = 0; b < kBands; ++b)
    out = out + Words{{1403 + b, 1, 1}, {1406 + b, 1, 0}, {1409 + b, 1, 2}, {1412 + b, 1, 3},
                      {1400 + b, 6, 0}, {1448 + b, 6, 2}, {1451 + b, 6, 3}, {1454 + b, 6, 1},
                      {1457 + b, 3, 0}, {1466 + b, 3, 1}, {1475 + b, 3, 2}, {1484 + b, 3, 3}};
  return out;
}

template <class Page>
std::unique_ptr<CPageDlg> Make() {
  return std::make_unique<Page>();
}

struct PageWords {
  const char* name;
  std::unique_ptr<CPageDlg> (*make)();
  UINT idd;
  Words words;
};

template <class Page>
PageWords Of(const char* name, Words words) {
  return {name, Make<Page>, Page::IDD, std::move(words)};
}

// The pages in page-bar order, each with its own words.
std::vector<PageWords> ThePages() {
  return {
      Of<CMusicDlg>("music", Heads(1100) + Crossover(1216, 1223, 1218, 1226) +
                                 Words{{1203, 5, 0},
                                       {1210, 5, 2},
                                       {1213, 5, 3},
                                       {1207, 5, 4},
                                       {1220, 5, 5},
                                       {1239, 5, 6},
                                       {1240, 5, 7}}),
      Of<CDynamicEQDlg>("dynamic EQ", DynamicEQPage()),
      Of<CMicADlg>("mic A", Heads(1700) + Crossover(1823, 1825, 1824, 1828) +
                                Limiter(1811, 1814, 1817, 1820) + Items(7, 0, {1803, 1806}) +
                                Items(7, 2, {1833, 1836, 1839}) + Items(7, 5, {1809, 1831})),
      Of<CMicBDlg>("mic B", Heads(2000) + Crossover(2120, 2124, 2122, 2127) +
                                Limiter(2108, 2111, 2114, 2117) + Items(7, 0, {2100, 2103}) +
                                Items(7, 2, {2132, 2135, 2138}) + Items(7, 7, {2106, 2130})),
      // The three buttons, the echo page (both echo units) and the reverb page.
      Of<CEffectDlg>("effect", Items(0, 5, {2300, 2301, 2302}) + Heads(2303) +
                                   Crossover(2400, 2404, 2402, 2407) + Items(8, 0, {2392, 2395}) +
                                   Items(8, 2, {2410, 2413, 2416, 2419, 2422}) + Words{{2398, 8, 11}} +
                                   Heads(2600) + Crossover(2696, 2698, 2697, 2701) +
                                   Items(8, 7, {2688, 2691, 2704, 2707}) + Words{{2694, 8, 12}}),
      Of<CMainOutDlg>(
          "main output",
          OutputPage(2900, 2967, Crossover(3006, 3008, 3007, 3011), Limiter(2986, 2989, 2992, 2995),
                     Items(9, 5, {2982, 2983, 2998, 3001}) + Items(9, 13, {2984, 3004}))),
      Of<CAroundDlg>(
          "surround",
          OutputPage(3200, 3265, Crossover(3304, 3306, 3305, 3309), Limiter(3284, 3287, 3290, 3293),
                     Items(9, 5, {3280, 3281, 3296, 3299}) + Items(9, 15, {3282, 3302}))),
      Of<CCenDlg>("centre",
                  OutputPage(3500, 3565, Crossover(3600, 3602, 3601, 3605), Limiter(3583, 3586, 3589, 3592),
                             Words{{3580, 9, 9}, {3595, 9, 11}} + Items(9, 17, {3581, 3598}))),
      Of<CSubDlg>("subwoofer",
                  OutputPage(3800, 3865, Crossover(3900, 3902, 3901, 3905), Limiter(3883, 3886, 3889, 3892),
                             Words{{3880, 9, 10}, {3895, 9, 12}} + Items(9, 19, {3881, 3898}))),
      Of<CRecordScoreDlg>("recording output", Heads(4100) + Crossover(4165, 4169, 4166, 4172) +
                                                  Items(9, 0, {4142, 4145, 4148, 4151, 4154, 4175, 4176}) +
                                                  Words{{4163, 9, 22}}),
      Of<CSoundEnhanceDlg>("user EQ limits",
                           Words{{4447, 10, 0}, {4451, 10, 1}} + Items(10, 12, {4445, 4446}) +
                               Items(10, 6, {4400, 4401, 4402, 4403, 4404, 4405}) +
                               Items(10, 3, {4406, 4407, 4408}) + Items(10, 3, {4448, 4449, 4450}) +
                               Words{{4533, 11, 33}, {4534, 11, 21}, {4536, 11, 23}}),
      // The two switches' states as the fixture sets them: left and right together ("on"), the
      // mode volume off.
      Of<CHideOneDlg>("hidden general", Heads(4454) + Items(14, 4, {4531, 4532}) + Items(12, 0, {7406}) +
                                            Items(12, 1, {7407, 7410, 7413}) + Items(12, 4, {7400, 7402}) +
                                            Items(12, 8, {7418, 7419, 7420, 7421}) +
                                            Words{{7422, 12, 12}, {7423, 12, 13}}),
      // The four buttons, the three hidden EQ pages and the hidden system settings page.
      Of<CHideDlg>("hidden pages", Words{{6800, 0, 0}, {6801, 0, 2}, {6802, 0, 3}, {6803, 0, 21}} +
                                       Heads(5300) + Heads(5600) + Heads(5900) +
                                       Items(11, 21, {7210, 7211, 7212, 7213}) +
                                       Items(11, 27, {7219, 7220, 7217}) + Words{{7221, 11, 20}}),
  };
}

class PageWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int g = 0; g < kUITextGroups; ++g)
      for (int i = 0; i < kUITextItems; ++i) saved[g][i] = g_UIText[g][i];
    pagetest::FillDistinctTexts();
    modeltest::ResetModelState();
    doc.m_SystemData.SetLRIndependent(0);
    doc.m_VolSettingData.SetModeAloneVolume(0);
    SetPagesDocument(&doc);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 300, nullptr, nullptr));
  }
  void TearDown() override {
    owner.DestroyWindow();
    SetPagesDocument(nullptr);
    modeltest::ResetModelState();
    for (int g = 0; g < kUITextGroups; ++g)
      for (int i = 0; i < kUITextItems; ++i) g_UIText[g][i] = saved[g][i];
  }

  // The text item every control below `window` shows, by control id ("g.i"); a second control
  // of one id adds its item.
  static void ItemsShown(HWND window, std::map<int, std::string>& shown) {
    CWnd* wnd = CWnd::FromHandle(window);
    CString text;
    wnd->GetWindowText(text);
    int group = 0, item = 0;
    if (std::sscanf(text, "text %d.%d", &group, &item) == 2) {
      std::string& at = shown[wnd->GetDlgCtrlID()];
      at += (at.empty() ? "" : " and ") + ItemName(group, item);
    }
    for (HWND child : zorbel::ui::ChildWindows(window)) ItemsShown(child, shown);
  }
  static std::string ItemName(int group, int item) {
    return std::to_string(group) + "." + std::to_string(item);
  }

  zorbel::headless::TestEnvironment env;
  CString saved[kUITextGroups][kUITextItems];
  CAudioData doc;
  CWnd owner;
};

TEST_F(PageWordsTest, EveryPageShowsItsOwnTextItemsAndNoOthers) {
  const std::vector<PageWords> pages = ThePages();
  EXPECT_EQ(pages.size(), static_cast<size_t>(kViewPages)) << "a page without its words";
  for (const PageWords& p : pages) {
    SCOPED_TRACE(p.name);
    // Made, then shown, as the main window does.
    std::unique_ptr<CPageDlg> page = p.make();
    ASSERT_TRUE(page->Create(p.idd, &owner));
    page->AfterCreate();
    page->ShowFromData();
    page->ShowWindow(SW_SHOW);
    zorbel::headless::RunUntilIdle();

    std::map<int, std::string> shown;
    ItemsShown(page->m_hWnd, shown);
    for (const Word& w : p.words) {
      const auto at = shown.find(w.id);
      EXPECT_EQ(at == shown.end() ? "none" : at->second, ItemName(w.group, w.item)) << "control " << w.id;
      if (at != shown.end()) shown.erase(at);
    }
    for (const auto& [id, item] : shown) ADD_FAILURE() << "control " << id << " shows " << item << " besides";
    page->DestroyWindow();
  }
}

}  // namespace
