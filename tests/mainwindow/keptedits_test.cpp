// Edits the box has not been sent yet, against the simulated box: saving a preset or hidden mode
// file leaves them to go out; a value still being typed and the edits only marked go out before the
// link button's unlink and before a mode recall, and a link that drops names them; the tool strip's
// group button moves every output page onto the group it shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mainwindowpages.h"
#include "link/linkstate.h"
#include "link/pacingstate.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/questionanswers.h"
#include "model/viewtable.h"
#include "pages/output/outputpage.h"
#include "pages/settings/hidedlg.h"
#include "pages/settings/modefilepage.h"
#include "pages/settings/systemsettingdlg.h"
#include "platform/ui/input.h"
#include "resources/hideeqdlg.h"
#include "resources/hidesystemsettingdlg.h"
#include "resources/inputpages.h"
#include "resources/settingsids.h"
#include "tests/boxsim/streambox.h"
#include "tests/mainwindow/linkedwindow.h"
#include "tests/mainwindow/slowbox.h"
#include "tests/pages/pagecontrols.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using boxsim::RequestKind;

constexpr int kMusicModule = 0, kBand1GainWord = 12;  // music band 1's gain
constexpr int kTypedGain = 135;                       // 3 dB: (3 + 24) / 0.2

void Press(UINT vk) {
  zorbel::ui::Key(vk, true);
  zorbel::ui::Key(vk, false);
  zorbel::headless::RunUntilIdle();
}

void ClickInto(CWnd& control) {
  CRect inside;
  control.GetClientRect(&inside);
  zorbel::ui::Click(control.m_hWnd, inside.CenterPoint());
  zorbel::headless::RunUntilIdle();
}

// The music page's gain field of band column `column`.
CWnd& MusicGainField(CZorbelDlg& dlg, int column) {
  return *dlg.Page(kPageMusic)
              .GetDlgItem(static_cast<int>(zorbel::resources::kMusicIds.bands.gainEdit) + column);
}

// ---- Saving a file -----------------------------------------------------------------------------

class SavedFileTest;
// Where the user edits five gains and which page saves the file.
struct SavedFileCase {
  const char* name;
  // Shows the EQ page whose gains are edited, and gives the gain field of band column `column`.
  void (*showEQ)(SavedFileTest& test);
  CWnd& (*gainField)(CZorbelDlg& dlg, int column);
  // Shows the page that saves the file, and gives it.
  void (*showFiles)(SavedFileTest& test);
  CDialog& (*filesPage)(CZorbelDlg& dlg);
  zorbel::pages::CModeFilePage& (*files)(CZorbelDlg& dlg);
  UINT nameField, saveButton;
  const char* savedAs;
};
void PrintTo(const SavedFileCase& c, std::ostream* os) { *os << c.name; }

class SavedFileTest : public SlowBoxTest, public ::testing::WithParamInterface<SavedFileCase> {
 public:
  using SlowBoxTest::ShowThroughTheBar;
  CZorbelDlg& Window() { return *dlg; }

 protected:
  void SetUp() override {
    SlowBoxTest::SetUp();
    folder = fs::path(ZORBEL_TEST_OUTPUT) / ("keptedits-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    SlowBoxTest::TearDown();
    fs::remove_all(folder);
  }
  fs::path folder;
};

CHideDlg& Hidden(CZorbelDlg& dlg) { return dlg.PageAs<CHideDlg>(kPageHidden); }

// A box 2.5 s late, one Up in each of an EQ page's first five gain fields, then the file saved: the
// file is written, and every one of the five values still reaches the box, as the page shows them.
TEST_P(SavedFileTest, SavingAFileLeavesTheEditsNotYetSentToGoOut) {
  const SavedFileCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  c.showEQ(*this);
  box.SetPolicy(SimLink(), boxsim::LinkPolicy{.latencyMicros = 2'500'000});
  c.files(*dlg).m_files.SetFolder(folder.string().c_str());
  const size_t writesBefore = Count(RequestKind::kParamWrite);

  std::vector<CString> shown;
  for (int column = 0; column < 5; ++column) {
    CWnd& field = c.gainField(*dlg, column);
    ASSERT_TRUE(field.IsWindowVisible()) << "column " << column;
    ClickInto(field);
    Press(VK_UP);
    CString text;
    field.GetWindowText(text);
    shown.push_back(text);
    // The first edit goes out; the rest wait behind it for the slow box.
    if (column == 0) {
      ASSERT_TRUE(LateTicksUntil([&] { return Count(RequestKind::kParamWrite) == writesBefore + 1; }, 400));
    }
  }
  ASSERT_EQ(Count(RequestKind::kParamWrite), writesBefore + 1) << "the box should still be taking the first";

  c.showFiles(*this);
  CDialog& page = c.filesPage(*dlg);
  ASSERT_TRUE(page.IsWindowVisible());
  page.GetDlgItem(static_cast<int>(c.nameField))->SetWindowText("kept");
  ClickInto(*page.GetDlgItem(static_cast<int>(c.saveButton)));
  ASSERT_TRUE(fs::exists(folder / c.savedAs));

  ASSERT_TRUE(LateTicksUntil(
      [&] { return Count(RequestKind::kParamWrite) >= writesBefore + 5 && QueueCount() == 0; }, 4000))
      << Count(RequestKind::kParamWrite) - writesBefore << " of the 5 edits reached the box";
  EXPECT_TRUE(BoxEqualsEditor());
  for (int column = 0; column < 5; ++column) {
    CString text;
    c.gainField(*dlg, column).GetWindowText(text);
    EXPECT_EQ(text, shown[static_cast<size_t>(column)]) << "column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedFileTest,
    ::testing::Values(
        // The music page, then the system settings page's preset file.
        SavedFileCase{"Preset", [](SavedFileTest&) {}, MusicGainField,
                      [](SavedFileTest& t) { ClickInto(t.Window().m_volumePanel.m_btnSystemSetting); },
                      [](CZorbelDlg& dlg) -> CDialog& { return dlg.m_volumePanel.m_systemSettingDlg; },
                      [](CZorbelDlg& dlg) -> zorbel::pages::CModeFilePage& {
                        return dlg.m_volumePanel.m_systemSettingDlg;
                      },
                      zorbel::resources::IDC_SS_FILE_NAME, zorbel::resources::IDC_SS_SAVE_FILE, "kept.zbdat"},
        // The hidden music EQ, then the hidden system settings page's mode file.
        SavedFileCase{
            "HiddenMode", [](SavedFileTest& t) { t.ShowThroughTheBar(kPageHidden); },
            [](CZorbelDlg& dlg, int column) -> CWnd& {
              return *Hidden(dlg).m_HideMusicDlg.GetDlgItem(
                  static_cast<int>(
                      zorbel::resources::HideEQBandIds(zorbel::resources::kHideMusicBase).gainEdit) +
                  column);
            },
            [](SavedFileTest& t) { ClickInto(Hidden(t.Window()).m_btnHideSystem); },
            [](CZorbelDlg& dlg) -> CDialog& { return Hidden(dlg).m_HideSystemSettingDlg; },
            [](CZorbelDlg& dlg) -> zorbel::pages::CModeFilePage& {
              return Hidden(dlg).m_HideSystemSettingDlg;
            },
            zorbel::resources::IDC_HS_FILE_NAME, zorbel::resources::IDC_HS_SAVE_FILE, "kept.zfhdat"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A value typed, then an action that reads the box back -------------------------------------

class TypedThenTest;
struct TypedThenCase {
  const char* name;
  bool hiddenEQ;  // typed into the hidden music EQ's band 1 gain, else the music page's
  // Does what the user does after typing, until the box has taken what the action sends.
  void (*act)(TypedThenTest& test);
  RequestKind request;  // the action's own request
};
void PrintTo(const TypedThenCase& c, std::ostream* os) { *os << c.name; }

class TypedThenTest : public LinkedWindowTest, public ::testing::WithParamInterface<TypedThenCase> {
 public:
  // Ticks until `done`.
  void TickUntil(bool (*done)()) {
    for (int i = 0; i < 400 && !done(); ++i) Tick();
  }
  CZorbelDlg& Window() { return *dlg; }
  // The answer the next message box gets.
  void Answer(int button) { env.boxes.Push(button); }
};

constexpr int kHiddenMusicModule = 22;

// 3 typed into band 1's gain, no Return, then the action: the box gets the typed value before the
// action's own request (a recall then puts the mode's value over it).
TEST_P(TypedThenTest, TheTypedValueReachesTheBoxFirst) {
  const TypedThenCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  if (c.hiddenEQ) ShowThroughTheBar(kPageHidden);
  CWnd& shown = c.hiddenEQ
                    ? *Hidden(*dlg).m_HideMusicDlg.GetDlgItem(static_cast<int>(
                          zorbel::resources::HideEQBandIds(zorbel::resources::kHideMusicBase).gainEdit))
                    : MusicGainField(*dlg, 0);
  CEdit& field = static_cast<CEdit&>(shown);
  ASSERT_TRUE(field.IsWindowVisible());
  ClickInto(field);
  field.SetSel(0, -1);
  zorbel::ui::Char('3');
  zorbel::headless::RunUntilIdle();
  ASSERT_EQ(::GetFocus(), field.m_hWnd);
  box.ClearLog();

  c.act(*this);

  const int module = c.hiddenEQ ? kHiddenMusicModule : kMusicModule;
  const auto log = Seen();
  const auto write = std::find_if(log.begin(), log.end(), [&](const boxsim::LoggedRequest& r) {
    return r.kind == RequestKind::kParamWrite && r.bytes[4] == module &&
           (r.bytes[6] | r.bytes[7] << 8) == kTypedGain;
  });
  const auto action = std::find_if(log.begin(), log.end(),
                                   [&](const boxsim::LoggedRequest& r) { return r.kind == c.request; });
  ASSERT_NE(action, log.end()) << "the action sent nothing";
  EXPECT_LT(write - log.begin(), action - log.begin())
      << "the typed value did not reach the box before the action's request";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, TypedThenTest,
    ::testing::Values(
        // The page bar's link button unlinks; the value is the box's before the next link.
        TypedThenCase{"LinkButton", false,
                      [](TypedThenTest& t) {
                        ClickInto(t.Window().m_pageBar.m_btnConnect);
                        t.TickUntil([] { return !g_Connected; });
                        EXPECT_EQ(g_Connected.load(), 0) << "the unlink never ended";
                      },
                      RequestKind::kUnlink},
        // Mode 3 recalled on the main control page, the question answered OK.
        TypedThenCase{"ModeRecall", false,
                      [](TypedThenTest& t) {
                        SetQuestionBoxRunner([](const CString&, const CString&) { g_ConfirmRecall = 1; });
                        ClickInto(*t.Window().m_volumePanel.m_mainControlDlg.GetDlgItem(
                            static_cast<int>(zorbel::resources::IDC_MC_MODE_FIRST) + 2));
                        SetQuestionBoxRunner(nullptr);
                        t.TickUntil([] { return !g_RecallModeWait; });
                        EXPECT_FALSE(g_RecallModeWait.load()) << "the recall never ended";
                      },
                      RequestKind::kRecallMode},
        // The hidden system page's mode recalled, its question answered OK.
        TypedThenCase{"HiddenModeRecall", true,
                      [](TypedThenTest& t) {
                        CHideDlg& hidden = Hidden(t.Window());
                        ClickInto(hidden.m_btnHideSystem);
                        t.Answer(IDOK);
                        ClickInto(*hidden.m_HideSystemSettingDlg.GetDlgItem(
                            static_cast<int>(zorbel::resources::IDC_HS_RECALL)));
                        t.TickUntil([] { return !g_RecallHideModeWait; });
                        EXPECT_FALSE(g_RecallHideModeWait.load()) << "the recall never ended";
                      },
                      RequestKind::kRecallHiddenMode}),
    [](const auto& info) { return std::string(info.param.name); });

// A box that falls silent with one edit in flight and another marked behind it: when the link gives
// up, the log names both, the one never sent too.
TEST_F(LinkedWindowTest, ALinkThatDropsSaysTheEditsOnlyMarkedAsNotSent) {
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kTcp));
  box.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{.silent = true});
  box.ClearLog();
  ClickInto(MusicGainField(*dlg, 0));
  Press(VK_UP);
  g_TcpIdleTicks = 0;  // no status read goes before the edit
  Ticks(2, false);     // the scan queues the edit, the next tick writes it
  ASSERT_TRUE(box.WaitForRequests(1, std::chrono::seconds(10)));
  ASSERT_EQ(Count(RequestKind::kParamWrite), 1u);
  ClickInto(MusicGainField(*dlg, 1));
  Press(VK_UP);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 2000 && g_Connected; ++i) Tick(false);
  zorbel::headless::RunUntilIdle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(g_Connected.load(), 0);
  EXPECT_NE(
      log.find(
          "Edits not sent to the device: 1 (Music). Edits sent, not confirmed by the device: 1 (Music)."),
      std::string::npos)
      << log;
}

// ---- The tool strip's group button -------------------------------------------------------------

struct GroupCase {
  const char* name;
  int from, to;  // the box's output group, and the one the strip's button picks
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
class GroupButtonTest : public LinkedWindowTest, public ::testing::WithParamInterface<GroupCase> {};

// A box in manual selection on one group, read back; on the main output page the strip's other
// group button: then a polarity, a band gain and a delay edited on every output page reach that
// group's module of the page, never the other group's.
TEST_P(GroupButtonTest, EveryOutputPageEditsTheGroupTheStripShows) {
  const GroupCase& c = GetParam();
  const auto music = [](CAudioMusicData::Param p) { return CAudioMusicData::kParams[p].word; };
  box.SetWord(0, music(CAudioMusicData::kManualMode), 1);
  box.SetWord(0, music(CAudioMusicData::kOutputGroup), static_cast<std::int16_t>(c.from));
  ASSERT_NO_FATAL_FAILURE(LinkAndReadBack(Via::kUsb));
  ASSERT_EQ(g_OutputGroup, c.from);
  ShowByItsButton(kPageMainOut);
  ClickInto(c.to == 1 ? dlg->m_toolStrip.m_btnDancing : dlg->m_toolStrip.m_btnSinging);
  ASSERT_EQ(g_OutputGroup, c.to);
  for (int tick = 0; tick < 200; ++tick) Tick();
  ASSERT_EQ(box.Word(0, music(CAudioMusicData::kOutputGroup)), c.to);

  struct Page {
    ViewPage page;
    int module;  // the left channel of the group picked
  } pages[] = {
      {kPageMainOut, 8 + c.to}, {kPageAround, 12 + c.to}, {kPageCen, 16 + c.to}, {kPageSub, 18 + c.to}};
  for (const Page& p : pages) {
    SCOPED_TRACE(testing::Message() << "page " << p.page);
    ShowByItsButton(p.page);
    COutputPage& page = dlg->PageAs<COutputPage>(p.page);
    ASSERT_TRUE(page.IsWindowVisible());
    const OutputPageIds& ids = *page.GetDesc().ids;
    box.ClearLog();
    ClickInto(*page.GetDlgItem(static_cast<int>(ids.polarity[0])));
    ClickInto(*page.GetDlgItem(static_cast<int>(ids.bands.gainEdit)));
    Press(VK_UP);
    ClickInto(*page.GetDlgItem(static_cast<int>(ids.delay[0].Slider())));
    Press(VK_UP);
    for (int tick = 0; tick < 200; ++tick) Tick();
    const auto writes = box.LogOf(RequestKind::kParamWrite);
    EXPECT_GE(writes.size(), 3u) << "the polarity, the gain and the delay";
    for (const boxsim::LoggedRequest& w : writes)
      EXPECT_EQ(static_cast<int>(w.bytes[4]), p.module) << "parameter " << static_cast<int>(w.bytes[5]);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupButtonTest,
                         ::testing::Values(GroupCase{"SingToDisco", 0, 1}, GroupCase{"DiscoToSing", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
