// Every value field of every page after a read-back from a box whose words lie below, or above,
// what the fields can hold: each shows the end of its range in red, and one step from it goes one
// step into the range, is no longer marked and is what the document holds. The fields are found on the
// windows themselves, so a field added to a page is checked without a row of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/mainwindowpages.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/filter.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/settings/hidedlg.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "resources/hideonedlg.h"
#include "resources/inputpages.h"
#include "resources/settingsids.h"
#include "tests/mainwindow/linkedwindow.h"
#include "tests/pages/markedtext.h"

namespace apptest {
namespace {

using namespace zorbel::resources;

// What else a page shows its value fields in: the music page one source volume per source, the
// effect page its echo units and reverb, the hidden pages their EQs. The page as the bar shows it
// is view 0.
struct PageViews {
  ViewPage page;
  int views;
  void (*show)(CDialog& page, int view);
  bool otherValues;  // the same fields show other values in each view (the two echo units)
};

void ClickItem(CWnd& parent, UINT id) {
  zorbel::ui::Click(parent.GetDlgItem(static_cast<int>(id))->m_hWnd, CPoint(3, 3));
  zorbel::headless::RunUntilIdle();
}

const PageViews kPageViews[] = {
    {kPageMusic, 5,
     [](CDialog& page, int view) {
       // The source list's choice (IN1 .. USB) as the drop list tells the page.
       page.SendMessage(WM_DROPLIST_SELCHANGE, kMusicIds.sourceNotify, view + 1);
       zorbel::headless::RunUntilIdle();
     },
     false},
    {kPageEffect, 3,
     [](CDialog& page, int view) {
       ClickItem(page, std::vector<UINT>{IDC_EFFECT_ECHO_A, IDC_EFFECT_ECHO_B, IDC_EFFECT_REVERB}[view]);
     },
     true},
    {kPageHidden, 3,
     [](CDialog& page, int view) {
       auto& hidden = dynamic_cast<CHideDlg&>(page);
       CWnd* buttons[] = {&hidden.m_btnMusic, &hidden.m_btnMicA, &hidden.m_btnMicB};
       zorbel::ui::Click(buttons[view]->m_hWnd, CPoint(3, 3));
       zorbel::headless::RunUntilIdle();
     },
     false},
};

// The Aux page's user EQ gains are the words the limits page's current gains show, and a step of
// one moves the other: they are stepped there, where the page is walked last.
bool SteppedOnTheLimitsPage(int page, UINT id) {
  if (page != kPageAux) return false;
  for (const BandColumnIds& b : {kUserMusicBandIds, kUserMicBandIds})
    if (b.ColumnOf(b.gainEdit, id) >= 0) return true;
  return false;
}

struct Field {
  CNumEdit* edit;
  CNumSpin* spin;
};

// The value fields a user sees on `window` and its children, each with the spin it steps through.
void CollectShownFields(HWND window, std::vector<Field>& out) {
  const std::vector<HWND> children = zorbel::ui::ChildWindows(window);
  for (HWND child : children) {
    auto* edit = dynamic_cast<CNumEdit*>(CWnd::FromHandlePermanent(child));
    if (edit == nullptr || !edit->IsWindowVisible()) continue;
    Field field{edit, nullptr};
    for (HWND sibling : children)
      if (auto* spin = dynamic_cast<CNumSpin*>(CWnd::FromHandlePermanent(sibling));
          spin && spin->GetBuddy() == edit)
        field.spin = spin;
    out.push_back(field);
  }
  for (HWND child : children) CollectShownFields(child, out);
}

class StoredValues : public LinkedWindowTest, public testing::WithParamInterface<bool> {
 protected:
  bool Above() const { return GetParam(); }
  // A word past every value field's range on the side the case looks at.
  short FarWord() const { return Above() ? 400 : -1; }

  // The box holds the far word in every band word of every EQ, in the source volumes and in the
  // user EQ limits; everything else as the editor starts. The music source is IN1, so its volume
  // field is in use, and the outputs are in manual mode, so their pages take input.
  void FillTheBox() {
    CAudioData far;
    for (const ViewRoute& route : g_ViewRoutes) {
      for (int c = 0; c < route.channels; ++c) {
        CEQ& eq = route.Module(far, c)->GetBandSet(route.set).m_EQ;
        for (int b = 0; b < eq.GetSize(); ++b) {
          CFilter* f = eq.GetFilter(b);
          if (!f->IsEQBand()) continue;
          f->SetGainIndex(FarWord());
          f->SetFreqIndex(FarWord());
          f->SetQIndex(FarWord());
          f->SetSlopeIndex(FarWord());
        }
      }
    }
    CAudioMusicData& music = *far.GetMusicData(0);
    for (int p : {CAudioMusicData::kIn1Volume, CAudioMusicData::kIn2Volume, CAudioMusicData::kOptiVolume,
                  CAudioMusicData::kBluetoothVolume, CAudioMusicData::kUSBVolume})
      music.SetParam(p, FarWord());
    music.SetInputSelect(1);
    music.SetParam(CAudioMusicData::kManualMode, 1);
    constexpr int kLimitWords = 12;  // maximum gain and cut of three bands, music then microphone
    for (int p = CAudioSoundEnhanceData::kMusicBassMaxGain;
         p < CAudioSoundEnhanceData::kMusicBassMaxGain + kLimitWords; ++p)
      far.m_SoundEnhanceData.SetParam(p, FarWord());
    std::vector<short> image(kParamImageWords, 0);
    far.StoreToImage(image.data());
    for (int m = 0; m < boxsim::kModuleCount; ++m) {
      ModuleBlock block;
      ASSERT_TRUE(GetModuleBlock(m, block));
      box.SetBlock(m, boxsim::Block(image.begin() + block.base, image.begin() + block.base + block.words));
    }
  }

  // What the document would send the box for every word.
  std::vector<short> DocumentWords() {
    std::vector<short> image(kParamImageWords, 0);
    app.m_pAudioData->StoreToImage(image.data());
    return image;
  }

  // The fields the page shows that were not `seen` before: each clamped and marked; then, once
  // all are looked at (a step of a limit moves the current gain beside it), one step from each
  // (Up from the lower end, Down from the upper one) goes one step inside, unmarks it and is what the
  // document holds. Returns how many fields the page shows.
  int CheckShownFields(CDialog& page, int pageNumber, const std::string& where, std::set<CNumEdit*>& seen) {
    std::vector<Field> fields, fresh;
    CollectShownFields(page.m_hWnd, fields);
    for (const Field& field : fields) {
      if (!seen.insert(field.edit).second) continue;
      SCOPED_TRACE(where + ", field " + std::to_string(field.edit->GetDlgCtrlID()));
      if (field.spin == nullptr) {
        ADD_FAILURE() << "a value field without its spin";
        continue;
      }
      int lower = 0, upper = 0;
      field.spin->GetRange32(lower, upper);
      EXPECT_EQ(field.spin->GetPos(), Above() ? upper : lower) << "shown";
      EXPECT_TRUE(pagetest::ShowsMarked(*field.edit)) << "marked";
      fresh.push_back(field);
    }
    for (const Field& field : fresh) {
      const UINT id = static_cast<UINT>(field.edit->GetDlgCtrlID());
      if (SteppedOnTheLimitsPage(pageNumber, id)) continue;
      SCOPED_TRACE(where + ", field " + std::to_string(id));
      // A step of one field can move another's value (the limits page's maximum gain moves its
      // current gain down with it): the step is counted from what the field shows just before.
      const int from = field.spin->GetPos();
      const std::vector<short> before = DocumentWords();
      CRect inside;
      field.edit->GetClientRect(&inside);
      zorbel::ui::Click(field.edit->m_hWnd, inside.CenterPoint());
      zorbel::headless::RunUntilIdle();
      zorbel::ui::Key(Above() ? VK_DOWN : VK_UP, true);
      zorbel::ui::Key(Above() ? VK_DOWN : VK_UP, false);
      zorbel::headless::RunUntilIdle();
      const int step = field.edit->GetKind() == CNumEdit::kLinearStep ? field.edit->GetStepMode() : 1;
      EXPECT_EQ(field.spin->GetPos(), Above() ? from - step : from + step) << "after one step";
      EXPECT_FALSE(pagetest::ShowsMarked(*field.edit)) << "after one step";
      const std::vector<short> after = DocumentWords();
      bool stored = false;
      for (size_t w = 0; w < after.size(); ++w)
        stored |= after[w] != before[w] && after[w] == field.spin->GetPos();
      EXPECT_TRUE(stored) << "the document holds the value shown";
    }
    return static_cast<int>(fields.size());
  }
};

TEST_P(StoredValues, EveryValueFieldOfEveryPageShowsAWordItCannotHoldClampedAndMarked) {
  FillTheBox();
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kUsb));
  // The limits page last: a step of a limit there moves the user EQ gains the Aux page shows.
  std::vector<int> pages;
  for (int page = 0; page < kViewPages; ++page)
    if (page != kPageSoundEnhance) pages.push_back(page);
  pages.push_back(kPageSoundEnhance);
  for (int page : pages) {
    ShowThroughTheBar(page);
    ASSERT_EQ(g_CurPage, page);
    CDialog& window = dlg->Page(page);
    std::set<CNumEdit*> seen;
    const PageViews* views = nullptr;
    for (const PageViews& row : kPageViews)
      if (row.page == page) views = &row;
    for (int view = 0; view < (views ? views->views : 1); ++view) {
      if (views) views->show(window, view);
      if (views && views->otherValues) seen.clear();
      const std::string where = "page " + std::to_string(page) + ", view " + std::to_string(view);
      EXPECT_GT(CheckShownFields(window, page, where, seen), 0) << where << " shows no value field";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BelowAndAbove, StoredValues, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Above" : "Below";
                         });

}  // namespace
}  // namespace apptest
