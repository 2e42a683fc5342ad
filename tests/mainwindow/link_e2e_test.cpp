// The main window against the simulated box over each link, on the virtual clock: the take-over
// from the search, the read-back, edits going out, resends and the drop of a silent link, the
// sequences and the unlink, and HID removal notices that are not the box's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/mainwindowpages.h"
#include "controls/bitmapslider.h"
#include "link/clientsocket.h"
#include "link/command.h"
#include "link/connectinfodlg.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/pacingstate.h"
#include "link/usbhid.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/filter.h"
#include "model/paramimage.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/output/outputpage.h"
#include "pages/settings/maincontroldlg.h"
#include "pages/settings/systemsettingdlg.h"
#include "platform/devices/devicenotify.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "resources/hideonedlg.h"
#include "resources/inputpages.h"
#include "resources/settingsids.h"
#include "tests/boxsim/hidbox.h"
#include "tests/boxsim/outbox.h"
#include "tests/boxsim/streambox.h"
#include "tests/mainwindow/linkedwindow.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/mainwindow/slowbox.h"
#include "tests/pages/pagecontrols.h"

namespace apptest {
namespace {

using boxsim::RequestKind;

// Start words of the 25-word pieces the USB HID link reads and writes, per module 0..25.
std::vector<std::pair<int, int>> UsbPieces() {
  const int counts[26] = {4, 4, 2, 5, 5, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1};
  std::vector<std::pair<int, int>> pieces;
  for (int m = 0; m < 26; ++m)
    for (int i = 0; i < counts[m]; ++i) pieces.emplace_back(m, 25 * i);
  return pieces;
}

class EveryLinkTest : public LinkedWindowTest, public ::testing::WithParamInterface<Via> {};

TEST_P(EveryLinkTest, ReadsTheBoxBackInOrderThenSendsOnlyWhatTheUserEdits) {
  box.SetWord(3, 17, 100);  // mic A, first band's gain
  box.SetName(0, 2, "Party");
  LinkAndReadBack(GetParam());

  // Modules (whole, or 25-word pieces over USB HID), 16 names, the system items, 16 hidden names,
  // hidden items 33 and 34.
  const auto seen = Seen();
  std::vector<std::pair<int, int>> modules;
  if (Pieces()) {
    modules = UsbPieces();
  } else {
    for (int m = 0; m < 26; ++m) modules.emplace_back(m, 0);
  }
  ASSERT_EQ(seen.size(), modules.size() + 41);
  size_t i = 0;
  for (auto [module, offset] : modules) {
    ASSERT_EQ(seen[i].kind, RequestKind::kReadModule) << i;
    EXPECT_EQ(seen[i].bytes[6], module);
    EXPECT_EQ(seen[i].bytes[7], offset);
    ++i;
  }
  for (int n = 0; n < 16; ++n, ++i) {
    ASSERT_EQ(seen[i].kind, RequestKind::kReadName) << i;
    EXPECT_EQ(seen[i].bytes[6], n);
  }
  for (int item : {1, 2, 3, 4, 20, 21, 5}) {
    ASSERT_EQ(seen[i].kind, RequestKind::kReadItem) << i;
    EXPECT_EQ(seen[i++].bytes[5], item);
  }
  for (int n = 0; n < 16; ++n, ++i) {
    ASSERT_EQ(seen[i].kind, RequestKind::kReadHiddenName) << i;
    EXPECT_EQ(seen[i].bytes[6], n);
  }
  for (int item : {33, 34}) {
    ASSERT_EQ(seen[i].kind, RequestKind::kReadItem) << i;
    EXPECT_EQ(seen[i++].bytes[5], item);
  }

  // Link up: the model holds what the box holds, nothing is waiting to go out.
  EXPECT_EQ(g_ParamImage[221 + 17], 100);
  std::vector<short> model(kParamImageWords, 0);
  app.m_pAudioData->StoreToImage(model.data());
  EXPECT_EQ(model[221 + 17], 100);
  CString shown;
  dlg->m_pageBar.m_stcStatus.GetWindowText(shown);
  EXPECT_EQ(shown, g_UIText[0][20]);
  EXPECT_TRUE(dlg->IsWindowEnabled());

  // Idle: only status reads.
  const size_t before = box.Log().size();
  Ticks(200);
  for (const auto& r : Seen(before)) EXPECT_EQ(r.kind, RequestKind::kReadStatus);
  EXPECT_GE(Count(RequestKind::kReadStatus), 2u);

  // An edit through a model setter goes out as one 9-byte write on the next ticks.
  g_UsbIdleTicks = g_SerialIdleTicks = g_TcpIdleTicks = 0;
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(120);
  Ticks(3);
  const auto writes = box.LogOf(RequestKind::kParamWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].bytes, (boxsim::Bytes{0xF5, 0xC0, 0x06, 0xB7, 0x03, 0x11, 0x78, 0x00, 0x38}));
  EXPECT_EQ(g_Connected.load(), 1);
}

TEST_P(EveryLinkTest, TheUnlinkRequestEndsTheLinkWhenTheBoxAnswers) {
  LinkAndReadBack(GetParam());
  // The user is on the microphone A page when the link ends.
  zorbel::ui::Click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(kPageMicA)].m_hWnd, CPoint(3, 3));
  Tick();
  const int page = g_CurPage, route = g_CurRouteKind;
  ASSERT_TRUE(dlg->Page(kPageMicA).IsWindowVisible());
  dlg->SendMessage(WM_REQUEST_DISCONNECT, 0, 0);
  EXPECT_EQ(g_Connected.load(), 1);  // until the box answers
  for (int t = 0; t < 10 && g_Connected; ++t) Tick();
  EXPECT_EQ(Count(RequestKind::kUnlink), 1u);
  EXPECT_EQ(g_Connected.load(), 0);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_FALSE(g_UnlinkWait.load());
  CString shown;
  dlg->m_pageBar.m_stcStatus.GetWindowText(shown);
  EXPECT_EQ(shown, g_UIText[0][15]);
  // Only the link's state ends with it: the page shown and the graph's route stay.
  EXPECT_EQ(g_CurPage, page);
  EXPECT_EQ(g_CurRouteKind, route);
  EXPECT_TRUE(dlg->Page(kPageMicA).IsWindowVisible());
  // Nothing goes out any more.
  const size_t before = box.Log().size();
  Ticks(100, false);
  EXPECT_EQ(box.Log().size(), before);
}

TEST_P(EveryLinkTest, RecallingAModeReadsEveryModuleBackAndWriteAllSendsEveryModule) {
  LinkAndReadBack(GetParam());
  const size_t before = box.Log().size();
  dlg->SendMessage(WM_RECALL_DEVICE_MODE, 0, 3);
  EXPECT_TRUE(dlg->m_pConnectInfoDlg->IsWindowVisible());
  ASSERT_TRUE(TickUntilEmpty());
  auto seen = Seen(before);
  const size_t reads = Pieces() ? 73 : 26;
  ASSERT_EQ(seen.size(), 1 + reads);
  EXPECT_EQ(seen[0].kind, RequestKind::kRecallMode);
  EXPECT_EQ(seen[0].bytes, (boxsim::Bytes{0xF5, 0xC0, 0x06, 0xB7, 0x1E, 0x02, 0x02, 0x00, 0xCE}));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].kind, RequestKind::kReadModule);
  EXPECT_FALSE(g_RecallModeWait.load());
  EXPECT_FALSE(dlg->m_pConnectInfoDlg->IsWindowVisible());
  EXPECT_EQ(g_ParamImage[kWordCurrentMode], 2);

  const size_t beforeWrite = box.Log().size();
  dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
  EXPECT_TRUE(g_WriteAllWait.load());
  ASSERT_TRUE(TickUntilEmpty());
  seen = Seen(beforeWrite);
  ASSERT_EQ(seen.size(), reads + 1);
  for (size_t i = 0; i < reads; ++i) EXPECT_EQ(seen[i].kind, RequestKind::kBlockWrite) << i;
  EXPECT_EQ(seen.back().kind, RequestKind::kReadModule);
  EXPECT_EQ(seen.back().bytes[6], 25);
  // The end message, not a clock, hides the pop-up.
  EXPECT_FALSE(g_WriteAllWait.load());
  EXPECT_FALSE(dlg->m_pConnectInfoDlg->IsWindowVisible());
  EXPECT_TRUE(dlg->IsWindowEnabled());
}

INSTANTIATE_TEST_SUITE_P(Links, EveryLinkTest, ::testing::Values(Via::kUsb, Via::kSerial, Via::kTcp),
                         [](const auto& info) { return NameOf(info.param); });

// The single-channel output pages show the output group the box holds once the link is up: the
// main window puts them on that group's channel after loading the box's settings.
TEST_F(LinkedWindowTest, AfterALinkUpCentreAndSubwooferShowTheBoxsOutputGroup) {
  const auto music = [](CAudioMusicData::Param p) { return CAudioMusicData::kParams[p].word; };
  box.SetWord(0, music(CAudioMusicData::kManualMode), 1);
  box.SetWord(0, music(CAudioMusicData::kOutputGroup), 1);
  LinkAndReadBack(Via::kUsb);
  ASSERT_EQ(g_OutputGroup, 1);
  struct Case {
    ViewPage page;
    COutputPage& window;
  } cases[] = {{kPageCen, dlg->PageAs<COutputPage>(kPageCen)},
               {kPageSub, dlg->PageAs<COutputPage>(kPageSub)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page);
    zorbel::ui::Click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(c.page)].m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    ASSERT_TRUE(c.window.IsWindowVisible());
    EXPECT_EQ(c.window.GetChannel(), 1);
    int channel = 0;
    const ViewRoute* route = ShownRoute(c.page, &channel);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(ShownRouteNumber(), route->base + 1);
  }
}

// A box in Disco (manual selection, output group 1), loaded by the read-back or by a mode recall:
// the main output and surround pages show and edit the group's left channel, so a click and a key
// on either change module 9 or 13, never the Sing group's 8 or 12.
struct DiscoLoad {
  const char* name;
  bool recall;  // linked in Sing, then a mode in Disco recalled on the panel
};
void PrintTo(const DiscoLoad& load, std::ostream* os) { *os << load.name; }
class DiscoLoadTest : public LinkedWindowTest, public ::testing::WithParamInterface<DiscoLoad> {};

TEST_P(DiscoLoadTest, TheOutputPairPagesEditTheGroupsLeftChannel) {
  const auto music = [](CAudioMusicData::Param p) { return CAudioMusicData::kParams[p].word; };
  boxsim::ModuleSet disco = box.State().blocks;
  disco[0][music(CAudioMusicData::kManualMode)] = 1;
  disco[0][music(CAudioMusicData::kOutputGroup)] = 1;
  if (GetParam().recall)
    box.SetStoredSet(2, disco);
  else
    box.SetBlock(0, disco[0]);
  LinkAndReadBack(Via::kUsb);
  if (GetParam().recall) {
    ASSERT_EQ(g_OutputGroup, 0);
    SetQuestionBoxRunner([](const CString&, const CString&) { g_ConfirmRecall = 1; });
    CWnd* third = dlg->m_volumePanel.m_mainControlDlg.GetDlgItem(
        static_cast<int>(zorbel::resources::IDC_MC_MODE_FIRST) + 2);
    ASSERT_NE(third, nullptr);
    zorbel::ui::Click(third->m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    SetQuestionBoxRunner(nullptr);
    ASSERT_TRUE(TickUntilEmpty());
  }
  ASSERT_EQ(g_OutputGroup, 1);

  struct Case {
    ViewPage page;
    int module;  // the group's left channel
  } cases[] = {{kPageMainOut, 9}, {kPageAround, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page);
    zorbel::ui::Click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(c.page)].m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    COutputPage& page = dlg->PageAs<COutputPage>(c.page);
    ASSERT_TRUE(page.IsWindowVisible());
    const OutputPageIds& ids = *page.GetDesc().ids;
    const size_t before = Count(RequestKind::kParamWrite);
    // The music send's polarity clicked, then the first band's gain one step up.
    zorbel::ui::Click(page.GetDlgItem(static_cast<int>(ids.polarity[0]))->m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
    CWnd* gain = page.GetDlgItem(static_cast<int>(ids.bands.gainEdit));
    CRect inside;
    gain->GetClientRect(&inside);
    zorbel::ui::Click(gain->m_hWnd, inside.CenterPoint());
    zorbel::headless::RunUntilIdle();
    zorbel::ui::Key(VK_UP, true);
    zorbel::ui::Key(VK_UP, false);
    zorbel::headless::RunUntilIdle();
    for (int tick = 0; tick < 100 && Count(RequestKind::kParamWrite) < before + 2; ++tick) Tick();
    const auto writes = box.LogOf(RequestKind::kParamWrite);
    ASSERT_EQ(writes.size(), before + 2);
    for (size_t i = before; i < writes.size(); ++i)
      EXPECT_EQ(static_cast<int>(writes[i].bytes[4]), c.module) << i - before;
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, DiscoLoadTest,
                         ::testing::Values(DiscoLoad{"ReadBack", false}, DiscoLoad{"Recall", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The right music channel chosen, then the pair coupled on the hidden general page: the music page
// shows channel 0, and the tool strip's EQ reset acts on it. The box is told to reset EQ 0 alone,
// and the page and the graph show channel 0's bands at their defaults.
TEST_F(LinkedWindowTest, AResetOfMusicCoupledOnTheRightChannelResetsChannel0OnThePageTheGraphAndTheBox) {
  constexpr int kFirstBandGain = 12;  // word of band 0's gain in a music block
  box.SetWord(0, kFirstBandGain, 130);
  box.SetWord(1, kFirstBandGain, 110);
  LinkAndReadBack(Via::kUsb);
  const auto click = [](CWnd& button) {
    zorbel::ui::Click(button.m_hWnd, CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
  };
  ASSERT_EQ(g_CurPage, kPageMusic);
  click(dlg->m_toolStrip.m_btnRight);
  ASSERT_EQ(ShownRouteNumber(), 1);
  EnterAccessCode("352407");
  click(dlg->m_pageBar.m_btnAux);
  click(*dlg->Page(kPageAux).GetDlgItem(static_cast<int>(zorbel::resources::IDC_HIDEONE_LR_SWITCH)));
  ASSERT_EQ(g_MusicLink, 1);
  click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(kPageMusic)]);
  ASSERT_EQ(g_CurPage, kPageMusic);

  ResetThroughTheStrip();
  ASSERT_TRUE(TickUntilEmpty());
  std::vector<int> resets;
  for (const boxsim::LoggedRequest& r : box.LogOf(RequestKind::kEqReset)) resets.push_back(r.bytes[5]);
  EXPECT_EQ(resets, std::vector<int>{0}) << "the EQ numbers the box was told to reset";
  CAudioData& doc = *app.m_pAudioData;
  EXPECT_EQ(doc.GetMusicData(0)->GetFilter(0)->GetGainIndex(), 120);
  auto* slider = dynamic_cast<CBitmapSlider*>(
      dlg->Page(kPageMusic).GetDlgItem(static_cast<int>(zorbel::resources::kMusicIds.bands.gainSlider)));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetPos(), kMaxGainIndex - 120) << "the page's first band";
  EXPECT_EQ(dlg->m_graph.GetRouteEQ(kRouteMusic), &doc.GetMusicData(0)->GetEQ()) << "the graph's bands";
}

// A box that stops answering: the head goes out six times, 62 ticks apart, and the sixth time-out
// drops the link, leaving nothing queued.
TEST_F(LinkedWindowTest, ASilentBoxGetsFiveResendsThenTheLinkDrops) {
  LinkAndReadBack(Via::kUsb);
  Ticks(60);
  ASSERT_EQ(QueueCount(), 0);
  box.SetPolicy(boxsim::Link::kHid, boxsim::LinkPolicy{.silent = true});
  g_UsbIdleTicks = 0;
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(121);
  std::vector<int> writtenAt;
  int droppedAt = -1;
  for (int t = 0; t < 500 && droppedAt < 0; ++t) {
    const size_t before = Count(RequestKind::kParamWrite);
    Tick(false);
    if (Count(RequestKind::kParamWrite) > before) writtenAt.push_back(t);
    if (!g_Connected) droppedAt = t;
  }
  ASSERT_EQ(writtenAt.size(), 6u);
  const int first = writtenAt[0];
  for (int n = 0; n < 6; ++n) EXPECT_EQ(writtenAt[n], first + 62 * n);
  EXPECT_EQ(droppedAt, first + 371);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(app.m_pCommand->AnswerWaits().Resends(), 0);
  EXPECT_FALSE(app.m_pUSBHid->IsOpen());
  EXPECT_TRUE(dlg->IsWindowEnabled());
}

// An idle link sends only its status read, every 55 ticks, and between two of them the pacing
// wakes the program no more than a few times. An edit made a tenth of a tick after a tick, while
// the pacing sleeps, is queued on the next tick and written on the one after, and the status read
// keeps its tick.
TEST_F(LinkedWindowTest, AnIdleLinkSleepsBetweenStatusReadsAndAnEditStillGoesOutOnTheSecondTick) {
  Link(Via::kUsb);
  const std::uint64_t linkedAt = env.clock.NowMicros();  // the pacing ticks from here on
  ASSERT_TRUE(TickUntilEmpty());
  Ticks(60);
  std::vector<int> statusAt;
  int farWakeTicks = 0;
  for (int t = 0; t < 200; ++t) {
    const size_t before = Count(RequestKind::kReadStatus);
    Tick();
    if (Count(RequestKind::kReadStatus) > before) statusAt.push_back(t);
    if (zorbel::NextTimerDue() > env.clock.NowMicros() + 2 * kTickMicros) ++farWakeTicks;
  }
  ASSERT_GE(statusAt.size(), 3u);
  for (size_t i = 1; i < statusAt.size(); ++i) EXPECT_EQ(statusAt[i] - statusAt[i - 1], 55);
  EXPECT_GT(farWakeTicks, 150) << "the pacing ticks although nothing is to be sent";

  // From the tick of the next status read: 21 ticks, then a tenth of a tick, then the edit.
  const size_t reads = Count(RequestKind::kReadStatus);
  for (int t = 0; t < 60 && Count(RequestKind::kReadStatus) == reads; ++t) Tick();
  ASSERT_GT(Count(RequestKind::kReadStatus), reads);
  Ticks(20);
  Run(kTickMicros - (env.clock.NowMicros() - linkedAt) % kTickMicros + kTickMicros / 10);  // tick 21
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(122);
  Run(kTickMicros * 95 / 100);  // tick 22: queued
  EXPECT_EQ(Count(RequestKind::kParamWrite), 0u);
  Tick();  // tick 23: written
  EXPECT_EQ(Count(RequestKind::kParamWrite), 1u);
  int nextStatus = -1;
  for (int t = 24; t < 80 && nextStatus < 0; ++t) {
    const size_t before = Count(RequestKind::kReadStatus);
    Tick();
    if (Count(RequestKind::kReadStatus) > before) nextStatus = t;
  }
  EXPECT_EQ(nextStatus, 55);
  EXPECT_EQ(box.LogOf(RequestKind::kParamWrite).size(), 1u);
}

// A long drag on a quick link: the edits keep going out, one every few ticks, and a status read still
// goes out between them every 55 ticks.
TEST_F(LinkedWindowTest, AStatusReadIsStillInterleavedEvery55TicksDuringALongDrag) {
  LinkAndReadBack(Via::kUsb);
  Ticks(60);
  std::vector<int> statusAt;
  for (int t = 0; t < 400; ++t) {
    app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(100 + t % 2);
    const size_t before = Count(RequestKind::kReadStatus);
    Tick();
    if (Count(RequestKind::kReadStatus) > before) statusAt.push_back(t);
  }
  EXPECT_GE(Count(RequestKind::kParamWrite), 100u);
  ASSERT_GE(statusAt.size(), 6u);
  for (size_t i = 1; i < statusAt.size(); ++i) {
    EXPECT_GE(statusAt[i] - statusAt[i - 1], 55) << i;
    EXPECT_LE(statusAt[i] - statusAt[i - 1], 58) << i;
  }
}

// The box's answer after a resend is taken normally and the next packet has its five resends again.
TEST_F(LinkedWindowTest, AnAnswerAfterAResendKeepsTheLink) {
  LinkAndReadBack(Via::kTcp);
  Ticks(60);
  box.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{.silent = true});
  g_TcpIdleTicks = 0;
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(121);
  Ticks(2 + 62 * 3, false);  // written, then three resends
  // TCP delivers on its own time: the last write may still be on its way.
  EXPECT_TRUE(PumpUntil([&] { return Count(RequestKind::kParamWrite) == 4u; }, std::chrono::seconds(5)));
  box.SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{});
  Ticks(62);
  EXPECT_EQ(Count(RequestKind::kParamWrite), 5u);
  EXPECT_EQ(g_Connected.load(), 1);
  EXPECT_EQ(app.m_pCommand->AnswerWaits().Resends(), 0);
}

// A name answer lost after the fourth: the request is resent and every name is still the box's at
// link-up, shown at once, so a save of the current mode sends the box's own name. A second box linked
// afterwards shows none of the first one's names, also while its own are still being read.
TEST_F(LinkedWindowTest, ASaveRightAfterALossyLinkUpKeepsTheBoxsNameAndARelinkShowsNoOldName) {
  for (int i = 0; i < 16; ++i) box.SetName(0, i, "Box mode " + std::to_string(i));
  box.SetItem(2, 9);  // the current mode is mode 10
  box.AddFault(boxsim::Link::kTcp, boxsim::Fault::Drop().For(RequestKind::kReadName).After(4).Times(1));
  LinkAndReadBack(Via::kTcp);
  const boxsim::Name kept = box.GetName(0, 9);
  CSystemSettingDlg& page = dlg->m_volumePanel.m_systemSettingDlg;
  ASSERT_EQ(g_CurModeIndex, 9);
  auto saveCurrentMode = [&] {
    env.boxes.Push(IDOK);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(zorbel::resources::IDC_SS_SAVE_MODE, BN_CLICKED), 0);
  };
  auto savesSent = [&] { return box.LogOf(RequestKind::kSystemWrite).size(); };

  EXPECT_EQ(g_ModeNamesKnown, 0xFFFFu);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(std::memcmp(g_ModeNames[i], box.GetName(0, i).data(), 20), 0) << "slot " << i;
  CString shown;
  page.GetDlgItem(zorbel::resources::IDC_SS_MODE_NAME)->GetWindowText(shown);
  EXPECT_EQ(shown, "Box mode 9          ");
  saveCurrentMode();
  ASSERT_TRUE(TickUntilEmpty());
  Ticks(60);
  ASSERT_EQ(savesSent(), 1u);
  EXPECT_EQ(box.GetName(0, 9), kept);

  // A second box, whose fifth name answer is lost too.
  dlg->DisconnectTcp();
  boxsim::BoxEngine second;
  for (int i = 0; i < 16; ++i) second.SetName(0, i, "Other " + std::to_string(i));
  second.AddFault(boxsim::Link::kTcp, boxsim::Fault::Drop().For(RequestKind::kReadName).After(4).Times(1));
  auto secondTcp = std::make_unique<boxsim::TcpBox>(second);
  ASSERT_TRUE(secondTcp->ok()) << secondTcp->error();
  ASSERT_TRUE(app.m_pClientSocket->Create());
  ASSERT_TRUE(app.m_pClientSocket->Connect("127.0.0.1", secondTcp->Port()));
  g_LinkAnswered = TRUE;
  auto expectNoFirstBoxName = [&](const char* when) {
    for (int i = 0; i < 16; ++i) {
      const std::string name(reinterpret_cast<const char*>(g_ModeNames[i]), 20);
      EXPECT_EQ(name.find("Box mode"), std::string::npos) << when << ", slot " << i;
    }
    CComboBox* selector = static_cast<CComboBox*>(page.GetDlgItem(zorbel::resources::IDC_SS_MODE_SELECT));
    for (int i = 0; i < selector->GetCount(); ++i) {
      CString entry;
      selector->GetLBText(i, entry);
      EXPECT_EQ(std::string(entry.GetString()).find("Box mode"), std::string::npos)
          << when << ", entry " << i;
    }
    CString typed;
    page.GetDlgItem(zorbel::resources::IDC_SS_MODE_NAME)->GetWindowText(typed);
    EXPECT_EQ(std::string(typed.GetString()).find("Box mode"), std::string::npos) << when;
  };
  dlg->ConnectVia(LinkPortOf(kTransportTcp).handOverCode);
  expectNoFirstBoxName("while the second box is read");
  ASSERT_TRUE(TickUntilEmpty());
  expectNoFirstBoxName("after the read-back");
  dlg->DisconnectTcp();
}

// The sound enhance page lists the hidden modes: after a lost hidden name answer every hidden name
// is still the box's at link-up; linking another box clears the shown page at once, and the page
// shows that box's names once they are read.
TEST_F(LinkedWindowTest, HiddenNamesAfterALostAnswerReachTheShownPageAndARelinkClearsIt) {
  auto hiddenNames = [](boxsim::BoxEngine& b, const std::string& stem) {
    for (int i = 0; i < 16; ++i) b.SetName(1, i, stem + std::to_string(i));
    b.AddFault(boxsim::Link::kTcp, boxsim::Fault::Drop().For(RequestKind::kReadHiddenName).After(4).Times(1));
  };
  hiddenNames(box, "Hidden ");
  LinkAndReadBack(Via::kTcp);
  EXPECT_EQ(g_HideModeNamesKnown, 0xFFFFu);
  zorbel::ui::Click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(kPageSoundEnhance)].m_hWnd, CPoint(3, 3));
  Ticks(1);
  CComboBox* selector =
      static_cast<CComboBox*>(dlg->Page(kPageSoundEnhance).GetDlgItem(zorbel::resources::IDC_SE_MODE_SELECT));
  ASSERT_TRUE(dlg->Page(kPageSoundEnhance).IsWindowVisible());
  auto entry = [&](int i) {
    CString text;
    selector->GetLBText(i, text);
    return std::string(text.GetString());
  };
  auto expectShown = [&](const std::string& stem) {
    ASSERT_EQ(selector->GetCount(), 16);
    for (int i = 0; i < 16; ++i) {
      const std::string shown = std::to_string(i + 1) + "-" + stem + std::to_string(i);
      EXPECT_EQ(entry(i).rfind(shown, 0), 0u) << entry(i);
    }
  };
  expectShown("Hidden ");

  dlg->DisconnectTcp();
  boxsim::BoxEngine second;
  hiddenNames(second, "Second ");
  auto secondTcp = std::make_unique<boxsim::TcpBox>(second);
  ASSERT_TRUE(secondTcp->ok()) << secondTcp->error();
  ASSERT_TRUE(app.m_pClientSocket->Create());
  ASSERT_TRUE(app.m_pClientSocket->Connect("127.0.0.1", secondTcp->Port()));
  g_LinkAnswered = TRUE;
  dlg->ConnectVia(LinkPortOf(kTransportTcp).handOverCode);
  for (int i = 0; i < selector->GetCount(); ++i) EXPECT_EQ(entry(i).find("Hidden"), std::string::npos) << i;
  ASSERT_TRUE(TickUntilEmpty());
  zorbel::ui::Click(dlg->m_pageBar.m_btnPage[BarButtonOfPage(kPageSoundEnhance)].m_hWnd, CPoint(3, 3));
  Ticks(1);
  ASSERT_TRUE(dlg->Page(kPageSoundEnhance).IsWindowVisible());
  expectShown("Second ");
  dlg->DisconnectTcp();
}

// Removal notices of HID devices other than the box leave a serial link alone, and so does the
// box's own removal while the link in use is serial.
TEST_F(LinkedWindowTest, HidRemovalsLeaveASerialLinkUp) {
  usb = std::make_unique<boxsim::HidBox>(box, bus);
  LinkAndReadBack(Via::kSerial);
  ASSERT_TRUE(app.m_pUSBHid->IsOpen());
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Removal);  // a mouse, say
  Ticks(5);
  EXPECT_EQ(g_Connected.load(), 1);
  EXPECT_TRUE(app.m_pUSBHid->IsOpen());

  usb->Unplug();
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Removal);
  Ticks(5);
  EXPECT_EQ(g_Connected.load(), 1);
  EXPECT_FALSE(app.m_pUSBHid->IsOpen());

  g_SerialIdleTicks = 0;
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(119);
  Ticks(3);
  EXPECT_EQ(Count(RequestKind::kParamWrite), 1u);
}

// The box's own removal while it carries the link drops that link; plugged in again, it is opened
// and read from again.
TEST_F(LinkedWindowTest, TheBoxsRemovalDropsItsUsbLinkAndItsReturnReopensIt) {
  LinkAndReadBack(Via::kUsb);
  usb->Unplug();
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Removal);
  zorbel::headless::RunUntilIdle();
  EXPECT_EQ(g_Connected.load(), 0);
  EXPECT_FALSE(app.m_pUSBHid->IsOpen());
  EXPECT_EQ(g_LinkStage.Port(), &LinkPortOf(kTransportSerial));
  usb->Plug();
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Arrival);
  zorbel::headless::RunUntilIdle();
  EXPECT_TRUE(app.m_pUSBHid->IsOpen());
  EXPECT_EQ(g_LinkStage.Port(), &LinkPortOf(kTransportUsb));
  EXPECT_NE(app.m_pUSBHid->ReadThread(), nullptr);
}

TEST_F(LinkedWindowTest, SequencesAreRefusedWithoutALinkAndModesOutsideOneToSixteenIgnored) {
  OpenWindow();
  CreatePagesNow();
  dlg->SendMessage(WM_RECALL_DEVICE_MODE, 0, 3);
  dlg->SendMessage(WM_RECALL_HIDDEN_MODE, 0, 3);
  dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
  EXPECT_EQ(g_Connected.load(), 0);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_FALSE(g_RecallModeWait.load());
  const auto shown = env.boxes.Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, g_UIText[13][2]);

  LinkAndReadBack(Via::kUsb);
  for (LPARAM mode : {0, 17, -1}) {
    dlg->SendMessage(WM_RECALL_DEVICE_MODE, 0, mode);
    dlg->SendMessage(WM_RECALL_HIDDEN_MODE, 0, mode);
  }
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(g_ParamImage[kWordCurrentMode], box.Item(2));
}

TEST_F(LinkedWindowTest, AHiddenModeRecallReadsTheHiddenEQsAndTheVolumesFirstPiece) {
  LinkAndReadBack(Via::kUsb);
  const size_t before = box.Log().size();
  dlg->SendMessage(WM_RECALL_HIDDEN_MODE, 0, 1);
  ASSERT_TRUE(TickUntilEmpty());
  const auto seen = Seen(before);
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].kind, RequestKind::kRecallHiddenMode);
  const std::pair<int, int> pieces[] = {{22, 0}, {22, 25}, {23, 0}, {23, 25}, {24, 0}, {24, 25}, {25, 0}};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(seen[i + 1].bytes[6], pieces[i].first);
    EXPECT_EQ(seen[i + 1].bytes[7], pieces[i].second);
  }
  EXPECT_FALSE(g_RecallHideModeWait.load());
}

// A recall (of a mode or of a hidden mode) on a box slower than the pop-up's 3 s: the pop-up stays
// and the main window takes no input until the recall's reads are in. A drag on the graph after
// the 3 s moves no band; once the reads are in, the window is the user's again and nothing was sent.
TEST_F(LinkedWindowTest, AfterARecallsPopUpTimeTheWindowWaitsForTheReads) {
  const struct Case {
    const char* what;
    UINT message;
    const std::atomic<BOOL>* wait;
  } cases[] = {{"mode", WM_RECALL_DEVICE_MODE, &g_RecallModeWait},
               {"hidden mode", WM_RECALL_HIDDEN_MODE, &g_RecallHideModeWait}};
  LinkAndReadBack(Via::kUsb);
  const CFilter& band = *app.m_pAudioData->GetMusicData(0)->GetFilter(3);
  for (const Case& c : cases) {
    const size_t writes = Count(RequestKind::kParamWrite);
    box.SetPolicy(boxsim::Link::kHid, boxsim::LinkPolicy{.latencyMicros = 600'000});
    dlg->SendMessage(c.message, 0, 2);
    Run(3'200'000);
    ASSERT_TRUE(c.wait->load()) << c.what << ": the reads were in before the pop-up's time";
    EXPECT_TRUE(dlg->m_pConnectInfoDlg->IsWindowVisible()) << c.what;

    const int freq = band.GetFreqIndex(), gain = band.GetGainIndex();
    CPoint at = band.m_rcHandle.CenterPoint();
    dlg->m_graph.ClientToScreen(&at);
    zorbel::ui::MouseMove(at);
    zorbel::ui::MouseButton(at, VK_LBUTTON, true);
    for (int step = 1; step <= 4; ++step) zorbel::ui::MouseMove(at + CPoint(10 * step, -8 * step));
    zorbel::ui::MouseButton(at + CPoint(40, -32), VK_LBUTTON, false);
    zorbel::headless::RunUntilIdle();
    EXPECT_EQ(band.GetFreqIndex(), freq) << c.what << ": the drag was taken";
    EXPECT_EQ(band.GetGainIndex(), gain) << c.what << ": the drag was taken";

    box.SetPolicy(boxsim::Link::kHid, boxsim::LinkPolicy{});
    ASSERT_TRUE(TickUntilEmpty()) << c.what;
    EXPECT_FALSE(c.wait->load()) << c.what;
    Run(300'000);
    EXPECT_FALSE(dlg->m_pConnectInfoDlg->IsWindowVisible()) << c.what;
    EXPECT_TRUE(dlg->IsWindowEnabled()) << c.what;
    Ticks(3);
    EXPECT_EQ(Count(RequestKind::kParamWrite), writes) << c.what;
  }
}

// A recall the user confirms on the main control page reaches the box through the main window:
// the recall of the mode under the pressed button, then the read-back of every module.
TEST_F(LinkedWindowTest, AModeRecallConfirmedOnThePanelReachesTheBox) {
  LinkAndReadBack(Via::kTcp);
  SetQuestionBoxRunner([](const CString&, const CString&) { g_ConfirmRecall = 1; });
  CMainControlDlg& page = dlg->m_volumePanel.m_mainControlDlg;
  ASSERT_TRUE(page.IsWindowVisible());
  const size_t before = box.Log().size();
  CWnd* third = page.GetDlgItem(static_cast<int>(zorbel::resources::IDC_MC_MODE_FIRST) + 2);
  ASSERT_NE(third, nullptr);
  zorbel::ui::Click(third->m_hWnd, CPoint(3, 3));
  zorbel::headless::RunUntilIdle();
  SetQuestionBoxRunner(nullptr);
  ASSERT_TRUE(TickUntilEmpty());
  const auto seen = Seen(before);
  ASSERT_EQ(seen.size(), 27u);
  EXPECT_EQ(seen[0].kind, RequestKind::kRecallMode);
  EXPECT_EQ(seen[0].bytes[6], 2) << "mode 3";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].kind, RequestKind::kReadModule) << i;
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A write-all settles only the modules it writes: a lock switched before it still goes out, and
// after a hidden write-all an unsent edit of another module does too.
TEST_F(LinkedWindowTest, WriteAllsKeepThePendingEditsOfModulesTheyDoNotWrite) {
  LinkAndReadBack(Via::kUsb);
  app.m_pAudioData->m_SystemData.SetPanelLock(1);
  dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
  ASSERT_TRUE(TickUntilEmpty());
  Ticks(3);
  ASSERT_TRUE(TickUntilEmpty());
  EXPECT_EQ(box.Item(4), 1) << "the lock reached the box";

  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(121);
  const size_t writes = Count(RequestKind::kParamWrite);
  dlg->SendMessage(WM_UPLOAD_HIDDEN_PARAMS, 0, 0);
  ASSERT_TRUE(TickUntilEmpty());
  Ticks(3);
  ASSERT_TRUE(TickUntilEmpty());
  EXPECT_EQ(Count(RequestKind::kParamWrite), writes + 1) << "the mic edit still went out";
}

// A box whose panel is locked keeps the window disabled behind the unlock dialog, and a link that
// drops meanwhile does not give the window back.
TEST_F(LinkedWindowTest, ADroppedLinkLeavesTheLockedWindowDisabled) {
  box.SetItem(4, 1);
  LinkAndReadBack(Via::kUsb);
  ASSERT_EQ(g_ParamImage[kWordPanelLock], 1);
  EXPECT_FALSE(dlg->IsWindowEnabled());
  usb->Unplug();
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Removal);
  zorbel::headless::RunUntilIdle();
  EXPECT_EQ(g_Connected.load(), 0);
  EXPECT_FALSE(dlg->IsWindowEnabled());
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// What every control of `page` shows, by id.
std::string TextsOf(CWnd& page) {
  std::string all;
  for (int id = 1; id < 10000; ++id) {
    CWnd* control = page.GetDlgItem(id);
    if (control == nullptr) continue;
    CString text;
    control->GetWindowText(text);
    all += std::to_string(id) + "=" + text.GetString() + "\n";
  }
  return all;
}

// Notices from the graph or the decoders that name no page, band or position are dropped before
// any page sees them.
TEST_F(MainWindowTest, NoticesOutsideTheirRangesReachNoPage) {
  OpenWindow();
  dlg->SendMessage(WM_DEVICE_KEY_SHIFT, 7, 0);  // before the pages exist
  CreatePagesNow();
  // Crossovers the pages do not show yet: a page that followed a notice would show them.
  CAudioData& doc = *app.m_pAudioData;
  for (CAudioEQModule* m : {static_cast<CAudioEQModule*>(doc.GetMusicData(0)),
                            static_cast<CAudioEQModule*>(doc.GetMainOutData(0))}) {
    m->GetHighPassFilter()->SetCrossoverFreqIndex(77);
    m->GetLowPassFilter()->SetCrossoverFreqIndex(88);
  }
  CWnd* pages[] = {&dlg->Page(kPageMusic), &dlg->Page(kPageDynamicEQ), &dlg->Page(kPageMainOut)};
  std::vector<std::string> before;
  for (CWnd* page : pages) before.push_back(TextsOf(*page));

  const std::pair<WPARAM, LPARAM> curves[] = {{0, -1}, {0, 25}, {0, 30},        {0, 99},
                                              {12, 8}, {99, 0}, {~WPARAM{0}, 2}};
  for (auto [band, route] : curves) {
    EXPECT_EQ(dlg->SendMessage(WM_CURVE_FILTER_MOVED, band, route), 0);
    EXPECT_EQ(dlg->SendMessage(WM_CURVE_FILTER_Q_CHANGED, band, route), 0);
  }
  for (WPARAM position : {WPARAM{15}, WPARAM{1000}, ~WPARAM{0}})
    EXPECT_EQ(dlg->SendMessage(WM_DEVICE_KEY_SHIFT, position, 0), 0);
  for (size_t i = 0; i < std::size(pages); ++i) EXPECT_EQ(TextsOf(*pages[i]), before[i]) << "page " << i;

  // In range: the output page takes its band, scrolled into its columns.
  EXPECT_EQ(dlg->SendMessage(WM_CURVE_FILTER_MOVED, 11, 8), 0);
  EXPECT_NE(TextsOf(dlg->Page(kPageMainOut)), before[2]);
}

// A serial hand-over names an entry of the search's port list: any other index is refused and
// leaves the link state alone; an index past ten is as good as any in the list.
TEST_F(MainWindowTest, AHandOverOutsideThePortListIsRefused) {
  OpenWindow();
  CreatePagesNow();
  dlg->m_strPortNames.assign(12, "ttyZorbelGone");
  dlg->m_strPortNames[3].Empty();
  g_LinkAnswered = TRUE;
  for (int code : {-1, 3, 12, 999, 1002}) {
    dlg->ConnectVia(code);
    EXPECT_TRUE(g_LinkAnswered.load()) << code;
    EXPECT_EQ(g_Connected.load(), 0) << code;
    EXPECT_EQ(g_Transport.load(), kTransportUsb) << code;
  }
  // The port is in the list but gone: it is tried, and the answer that named it is dropped.
  dlg->ConnectVia(11);
  EXPECT_EQ(g_Transport.load(), kTransportSerial);
  EXPECT_FALSE(g_LinkAnswered.load());
  EXPECT_EQ(g_Connected.load(), 0);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The box's USB HID node appearing while the link runs over TCP changes nothing about that link: a
// mode recall still reads every module whole over TCP.
TEST_F(LinkedWindowTest, AUsbArrivalDuringATcpLinkLeavesARecallOnTcp) {
  LinkAndReadBack(Via::kTcp);
  usb = std::make_unique<boxsim::HidBox>(box, bus);
  zorbel::DeliverHidDeviceEvent(zorbel::DeviceEvent::Arrival);
  zorbel::headless::RunUntilIdle();
  ASSERT_TRUE(app.m_pUSBHid->IsOpen());
  const size_t before = box.Log().size();
  dlg->SendMessage(WM_RECALL_DEVICE_MODE, 0, 3);
  ASSERT_TRUE(TickUntilEmpty());
  const auto seen = Seen(before);
  ASSERT_EQ(seen.size(), 27u);
  EXPECT_EQ(seen[0].kind, RequestKind::kRecallMode);
  for (int module = 0; module < 26; ++module) {
    const auto& read = seen[static_cast<size_t>(module) + 1];
    EXPECT_EQ(read.link, boxsim::Link::kTcp) << module;
    EXPECT_EQ(read.kind, RequestKind::kReadModule) << module;
    EXPECT_EQ(read.bytes[6], module);
    EXPECT_EQ(read.bytes[7], 0) << "a whole module, not a piece";
  }
  EXPECT_EQ(g_Connected.load(), 1);
  EXPECT_FALSE(g_RecallModeWait.load());
  EXPECT_FALSE(dlg->m_pConnectInfoDlg->IsWindowVisible());
}

struct LateCase {
  Via via;
  std::uint64_t latencyMicros;
};

class LateAnswerTest : public SlowBoxTest, public ::testing::WithParamInterface<LateCase> {};

// Each packet is resent before its answer comes, and the box answers every write: the repeated
// answers must not end packets that have not gone out, so every module reaches the box and the
// write-all says it is done only once they have.
TEST_P(LateAnswerTest, AWriteAllReachesTheBoxWholeAndEndsOnlyThen) {
  LinkAndReadBack(GetParam().via);
  ScrambleBox();
  box.SetPolicy(SimLink(), boxsim::LinkPolicy{.latencyMicros = GetParam().latencyMicros});
  dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
  ASSERT_TRUE(g_WriteAllWait.load());
  ASSERT_TRUE(LateTicksUntil([] { return !g_WriteAllWait; }, 30000));
  EXPECT_TRUE(BoxEqualsEditor());
  EXPECT_EQ(g_Connected.load(), 1);
  // Once the box's answer time is known, its packets go out once each.
  EXPECT_LE(Count(RequestKind::kBlockWrite), 26u + 3) << "a steady box was sent its packets twice";
  EXPECT_FALSE(dlg->m_pConnectInfoDlg->IsWindowVisible());
  // What is still on its way changes nothing.
  for (int i = 0; i < 400; ++i) LateTick();
  EXPECT_TRUE(BoxEqualsEditor());
  EXPECT_EQ(g_Connected.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, LateAnswerTest,
                         ::testing::Values(LateCase{Via::kTcp, 1'400'000}, LateCase{Via::kTcp, 2'500'000},
                                           LateCase{Via::kSerial, 1'400'000},
                                           LateCase{Via::kSerial, 2'500'000}),
                         [](const auto& info) {
                           return NameOf(info.param.via) + std::to_string(info.param.latencyMicros / 1000) +
                                  "ms";
                         });

struct ChunkCase {
  Via via;
  size_t bytes;             // per chunk
  std::uint64_t gapMicros;  // between chunks
};

class ChunkedAnswerTest : public SlowBoxTest, public ::testing::WithParamInterface<ChunkCase> {};

// A box that sends its answers a few bytes at a time takes longer than the resend time for one
// module; the answer is still taken, as nothing is resent while its bytes keep coming.
TEST_P(ChunkedAnswerTest, ASlowlyArrivingReadBackIsExact) {
  // Words every field takes as they are, so that the image keeps them after the pages have shown them.
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    boxsim::Block words(static_cast<size_t>(boxsim::ModuleWords(m)));
    for (size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int16_t>((m + k) % 2);
    box.SetBlock(m, words);
  }
  box.SetName(0, 4, "Chunked");
  via_ = GetParam().via;
  box.AddFault(
      SimLink(),
      boxsim::Fault::Split(std::vector<size_t>(400, GetParam().bytes), GetParam().gapMicros).Always());
  Link(GetParam().via);
  ASSERT_TRUE(
      LateTicksUntil([&] { return QueueCount() == 0 && !dlg->m_pConnectInfoDlg->IsWindowVisible(); }, 20000));
  EXPECT_TRUE(BoxEqualsImage());
  EXPECT_EQ(0, std::memcmp(g_ModeNames[4], box.GetName(0, 4).data(), 20));
  EXPECT_EQ(g_Connected.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, ChunkedAnswerTest,
                         ::testing::Values(ChunkCase{Via::kTcp, 1, 5'000}, ChunkCase{Via::kTcp, 8, 40'000},
                                           ChunkCase{Via::kSerial, 1, 5'000},
                                           ChunkCase{Via::kSerial, 8, 40'000}),
                         [](const auto& info) {
                           return NameOf(info.param.via) + std::to_string(info.param.bytes) + "Bytes";
                         });

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A link whose answers come late, or get lost now and then, or both.
struct FaultCase {
  Via via;
  std::uint64_t latencyMicros;
  int loseEvery;  // every n-th answer is lost (0: none)
};

std::string NameOf(const FaultCase& c) {
  std::string name = NameOf(c.via);
  if (c.latencyMicros) name += std::to_string(c.latencyMicros / 1000) + "ms";
  if (c.loseEvery) name += "Lose" + std::to_string(c.loseEvery);
  return name;
}

class FaultyLinkFixture : public SlowBoxTest {
 protected:
  // The box answers over `c.via` as the case says.
  void UseFaults(const FaultCase& c) {
    fault_ = c;
    via_ = c.via;
    box.SetPolicy(FaultLink(), boxsim::LinkPolicy{.latencyMicros = c.latencyMicros});
    if (c.loseEvery) box.AddFault(FaultLink(), boxsim::Fault::Drop().Every(c.loseEvery).Always());
  }
  // LateTick on every link. Over USB HID: every report due by now is on the bus and the editor
  // has taken it in, round after round until the box puts nothing more on the bus.
  void SlowTick() {
    if (!usb) {
      LateTick();
      return;
    }
    env.clock.Advance(NextTickMicros());
    for (;;) {
      const int pushed = usb->ReportsPushed();
      ASSERT_TRUE(PumpUntil(
          [&] {
            return usb->Delivered(boxsim::NowMicros()) &&
                   app.m_pUSBHid->ReportsHandled() >= usb->ReportsPushed();
          },
          std::chrono::seconds(10)))
          << "reports left on their way at " << boxsim::NowMicros() << " us";
      if (usb->ReportsPushed() == pushed) return;
    }
  }
  // The head as this tick left it: its bytes, how often and when it first went out.
  struct Head {
    std::vector<BYTE> bytes;
    int writes = 0;
    unsigned long long firstWriteMs = 0;
    bool operator==(const Head&) const = default;
  };
  std::optional<Head> HeadNow() {
    CCommand& cmd = *app.m_pCommand;
    CSingleLock lock(&cmd.GetLock(), TRUE);
    if (cmd.GetQueueCount() == 0) return std::nullopt;
    const CSendData* head = cmd.GetHead();
    return Head{std::vector<BYTE>(head->GetBytes(), head->GetBytes() + head->GetLength()),
                head->GetWriteCount(), head->GetFirstWriteMs()};
  }
  static bool IsStatusRead(const Head& h) {
    return h.bytes.size() == 9 && h.bytes[5] == 0x10 && h.bytes[6] == 0x30;
  }
  // Ticks until `done`; false when the link dropped or `seconds` of the program's clock passed.
  bool SlowTicksUntil(const std::function<bool()>& done, double seconds) {
    const std::uint64_t until = boxsim::NowMicros() + static_cast<std::uint64_t>(seconds * 1e6);
    while (!done()) {
      if (!g_Connected || boxsim::NowMicros() > until) return false;
      SlowTick();
    }
    return true;
  }
  static double Seconds(std::uint64_t micros) { return static_cast<double>(micros) / 1e6; }
  // What one status read may take at most: its answer late, one resend on a lost answer, late ticks.
  double StatusReadSeconds() const {
    return Seconds(fault_.latencyMicros) + 64 * Seconds(kTickMicros + 14'000);
  }
  // When the box first took a request of `kind` at or after `from` (0: never).
  std::uint64_t FirstTaken(RequestKind kind, std::uint64_t from) const {
    for (const auto& r : box.LogOf(kind))
      if (r.micros >= from) return r.micros;
    return 0;
  }
  boxsim::Link FaultLink() const { return via_ == Via::kUsb ? boxsim::Link::kHid : SimLink(); }
  // Both name lists are read whole, each slot holding the box's name of that slot.
  ::testing::AssertionResult NamesAreTheBoxs() const {
    if (g_ModeNamesKnown != 0xFFFFu || g_HideModeNamesKnown != 0xFFFFu)
      return ::testing::AssertionFailure()
             << "names read: " << std::hex << g_ModeNamesKnown << ", hidden " << g_HideModeNamesKnown;
    for (int list = 0; list < 2; ++list)
      for (int i = 0; i < 16; ++i)
        if (std::memcmp(list ? g_HideModeNames[i] : g_ModeNames[i], box.GetName(list, i).data(), 20) != 0)
          return ::testing::AssertionFailure()
                 << (list ? "hidden slot " : "slot ") << i << " is not the box's";
    return ::testing::AssertionSuccess();
  }

  FaultCase fault_{};
};

class FaultyLinkTest : public FaultyLinkFixture, public ::testing::WithParamInterface<FaultCase> {};

// Over a slow or lossy link: the read-back holds no packet back and reads every name in its one
// pass; an edit and a mode save made while a status read is on its way reach the box within a
// status read of each other once it is answered; a write-all's pop-up stays until the box holds
// every word of the editor. The figures of each phase go to the test's properties.
TEST_P(FaultyLinkTest, EditsSavesAndWriteAllsReachTheBoxSoonAndTheProgramSaysSoTruthfully) {
  const FaultCase& c = GetParam();
  UseFaults(c);
  for (int list = 0; list < 2; ++list)
    for (int i = 0; i < 16; ++i) box.SetName(list, i, (list ? "Hidden " : "Mode ") + std::to_string(i));
  box.SetItem(2, 4);  // the current mode is mode 5

  // The read-back: a head is never left unwritten for a tick.
  Link(c.via);
  const std::uint64_t linkedAt = boxsim::NowMicros();
  int heldTicks = 0;
  std::optional<Head> last;
  ASSERT_TRUE(SlowTicksUntil(
      [&] {
        const std::optional<Head> now = HeadNow();
        if (now && now->writes == 0 && now == last) ++heldTicks;
        last = now;
        return !now && !dlg->m_pConnectInfoDlg->IsWindowVisible();
      },
      900));
  RecordProperty("readBackSeconds", std::to_string(Seconds(boxsim::NowMicros() - linkedAt)));
  EXPECT_EQ(heldTicks, 0) << "ticks a read-back packet waited unwritten";
  EXPECT_TRUE(NamesAreTheBoxs());
  EXPECT_TRUE(BoxEqualsImage());

  // A status read is on its way when the user edits a gain and saves the current mode.
  std::optional<Head> status;
  ASSERT_TRUE(SlowTicksUntil(
      [&] {
        status = HeadNow();
        return status && IsStatusRead(*status) && status->writes > 0;
      },
      10));
  const boxsim::Name kept = box.GetName(0, 4);
  app.m_pAudioData->GetMICData(0)->GetEQ().GetFilter(0)->SetGainIndex(131);
  env.boxes.Push(IDOK);
  dlg->m_volumePanel.m_systemSettingDlg.SendMessage(
      WM_COMMAND, MAKEWPARAM(zorbel::resources::IDC_SS_SAVE_MODE, BN_CLICKED), 0);
  ASSERT_TRUE(SlowTicksUntil(
      [&] {
        const std::optional<Head> h = HeadNow();
        return !h || h->firstWriteMs != status->firstWriteMs;
      },
      2 * StatusReadSeconds()));
  const std::uint64_t drainedAt = boxsim::NowMicros();
  SlowTicksUntil(
      [&] { return box.GetBlock(3)[17] == 131 && FirstTaken(RequestKind::kSystemWrite, drainedAt); },
      10 * StatusReadSeconds());
  const std::uint64_t editAt = FirstTaken(RequestKind::kParamWrite, drainedAt);
  const std::uint64_t saveAt = FirstTaken(RequestKind::kSystemWrite, drainedAt);
  RecordProperty("editSeconds", editAt ? std::to_string(Seconds(editAt - drainedAt)) : "never");
  RecordProperty("saveSeconds", saveAt ? std::to_string(Seconds(saveAt - drainedAt)) : "never");
  ASSERT_NE(editAt, 0u) << "the edit never reached the box";
  ASSERT_NE(saveAt, 0u) << "the mode save never reached the box";
  // The first goes out at once; the second after the first's answer and one status read, each
  // perhaps resent, a hold after a resent write, and room for one answer cut by a resend.
  EXPECT_LE(Seconds(std::min(editAt, saveAt) - drainedAt), 3 * Seconds(kTickMicros + 14'000));
  EXPECT_LE(Seconds(std::max(editAt, saveAt) - drainedAt), 4 * StatusReadSeconds());
  EXPECT_EQ(box.GetName(0, 4), kept) << "the save sent the box's own name";

  // A write-all: the pop-up is up until the box holds every word of the editor.
  ScrambleBox();
  const std::uint64_t writeAllAt = boxsim::NowMicros();
  dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
  ASSERT_TRUE(dlg->m_pConnectInfoDlg->IsWindowVisible());
  ASSERT_TRUE(SlowTicksUntil([&] { return !dlg->m_pConnectInfoDlg->IsWindowVisible(); }, 900));
  RecordProperty("writeAllSeconds", std::to_string(Seconds(boxsim::NowMicros() - writeAllAt)));
  EXPECT_TRUE(BoxEqualsEditor()) << "the pop-up went while writes were still to come";
  EXPECT_FALSE(g_WriteAllWait.load());
  EXPECT_TRUE(dlg->IsWindowEnabled());
  EXPECT_EQ(g_Connected.load(), 1);
}

std::vector<FaultCase> FaultCases() {
  std::vector<FaultCase> cases;
  for (Via via : {Via::kUsb, Via::kSerial, Via::kTcp})
    for (auto [latency, lose] :
         {std::pair<std::uint64_t, int>{1'100'000, 0}, {2'500'000, 0}, {0, 3}, {1'100'000, 3}})
      cases.push_back(FaultCase{via, latency, lose});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Links, FaultyLinkTest, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) { return NameOf(info.param); });

// A box whose mode names repeat: name n of its 32 (the first list, then the hidden one).
struct NamePattern {
  const char* label;
  std::string (*name)(int n);
};

const NamePattern kNamePatterns[] = {
    {"AllBlank", [](int) { return std::string(); }},
    {"AllEqual", [](int) { return std::string("Same"); }},
    {"RunsOf2", [](int n) { return "Mode " + std::to_string(n / 2); }},
    {"RunsOf5", [](int n) { return "Mode " + std::to_string(n / 5); }},
    {"RunsOf16", [](int n) { return "Mode " + std::to_string(n / 16); }},
    // A box whose user named the first six modes of each list only.
    {"SixNamedThenBlank", [](int n) { return n % 16 < 6 ? "Mode " + std::to_string(n) : std::string(); }},
};

struct RepeatedNamesCase {
  FaultCase fault;
  NamePattern names;
};

class RepeatedNamesTest : public FaultyLinkFixture,
                          public ::testing::WithParamInterface<RepeatedNamesCase> {};

// Equal names in a row are still each read into their own slot: the link comes up on every faulty
// line and both lists are the box's. The time to link up goes to the test's properties.
TEST_P(RepeatedNamesTest, TheLinkComesUpWithTheBoxsOwnNames) {
  const RepeatedNamesCase& c = GetParam();
  UseFaults(c.fault);
  // Every tick on time: a request answered 1.1 s late has been sent again by then.
  ticksOnTime_ = true;
  for (int list = 0; list < 2; ++list)
    for (int i = 0; i < 16; ++i) box.SetName(list, i, c.names.name(16 * list + i));
  Link(c.fault.via);
  const std::uint64_t linkedAt = boxsim::NowMicros();
  const bool up = SlowTicksUntil(
      [&] { return g_Connected && QueueCount() == 0 && !dlg->m_pConnectInfoDlg->IsWindowVisible(); }, 900);
  RecordProperty("linkUpSeconds", up ? std::to_string(Seconds(boxsim::NowMicros() - linkedAt)) : "never");
  ASSERT_TRUE(up) << "the link dropped after " << Seconds(boxsim::NowMicros() - linkedAt) << " s";
  EXPECT_EQ(g_Connected.load(), 1);
  CString shown;
  dlg->m_pageBar.m_stcStatus.GetWindowText(shown);
  EXPECT_EQ(shown, g_UIText[0][20]);
  EXPECT_TRUE(NamesAreTheBoxs());
  EXPECT_TRUE(BoxEqualsImage());
}

std::vector<RepeatedNamesCase> RepeatedNamesCases() {
  std::vector<RepeatedNamesCase> cases;
  for (const FaultCase& fault : FaultCases())
    for (const NamePattern& names : kNamePatterns) cases.push_back(RepeatedNamesCase{fault, names});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Links, RepeatedNamesTest, ::testing::ValuesIn(RepeatedNamesCases()),
                         [](const auto& info) {
                           return NameOf(info.param.fault) + std::string(info.param.names.label);
                         });

class EditAfterResentStatusTest : public FaultyLinkFixture,
                                  public ::testing::WithParamInterface<FaultCase> {};

// Right after a status read that had to be resent, the next one is due; the user types a gain at
// that moment. That status read goes out at once (a late answer to the one before carries the same
// status) and the edit follows it: it waits at most one status read, and nothing waits unwritten
// meanwhile. Three edits, each after a resent status read; their delays go to the properties.
TEST_P(EditAfterResentStatusTest, ATypedEditWaitsAtMostOneStatusRead) {
  UseFaults(GetParam());
  Link(GetParam().via);
  ASSERT_TRUE(
      SlowTicksUntil([&] { return QueueCount() == 0 && !dlg->m_pConnectInfoDlg->IsWindowVisible(); }, 900));
  const auto& bands = zorbel::resources::kMusicIds.bands;
  ASSERT_TRUE(dlg->Page(kPageMusic).IsWindowVisible());
  std::string delays;
  for (int edit = 0; edit < 3; ++edit) {
    SCOPED_TRACE("edit " + std::to_string(edit));
    // A status read that went out more than once is answered, and the next one is queued.
    std::optional<Head> last;
    bool resentAnswered = false;
    ASSERT_TRUE(SlowTicksUntil(
        [&] {
          const std::optional<Head> now = HeadNow();
          if (last && IsStatusRead(*last) && last->writes > 1 && now != last &&
              (!now || now->firstWriteMs != last->firstWriteMs))
            resentAnswered = true;
          last = now;
          return resentAnswered && now && IsStatusRead(*now) && now->writes == 0;
        },
        30));
    const std::uint64_t keyAt = boxsim::NowMicros();
    const size_t writes = Count(RequestKind::kParamWrite);
    pagetest::TypeAndEnter(
        pagetest::Ctl<CEdit>(dlg->Page(kPageMusic), static_cast<UINT>(bands.gainEdit + edit)),
        std::to_string(edit + 1));
    int heldTicks = 0;
    last.reset();
    ASSERT_TRUE(SlowTicksUntil(
        [&] {
          const std::optional<Head> now = HeadNow();
          if (now && now->writes == 0 && now == last) ++heldTicks;
          last = now;
          return Count(RequestKind::kParamWrite) > writes;
        },
        10 * StatusReadSeconds()));
    const double delay = Seconds(box.LogOf(RequestKind::kParamWrite)[writes].micros - keyAt);
    delays += (delays.empty() ? "" : " ") + std::to_string(delay);
    EXPECT_EQ(heldTicks, 0) << "ticks a packet waited unwritten while the edit waited";
    EXPECT_LE(delay, StatusReadSeconds());
  }
  RecordProperty("editSeconds", delays);
  EXPECT_EQ(g_Connected.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, EditAfterResentStatusTest,
                         ::testing::Values(FaultCase{Via::kUsb, 1'100'000, 3},
                                           FaultCase{Via::kSerial, 1'100'000, 3},
                                           FaultCase{Via::kTcp, 1'100'000, 3}),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A box that answers 1.5 s late give or take up to `jitterMicros` (uniformly, in order), and that
// gets about one request in `loseOneIn` damaged and ignores it (0: none).
struct JitterCase {
  Via via;
  std::uint64_t jitterMicros;
  int loseOneIn;
};

class JitteryBoxTest : public FaultyLinkFixture, public ::testing::WithParamInterface<JitterCase> {
 protected:
  static constexpr std::uint64_t kLatencyMicros = 1'500'000;
  void MakeJittery() {
    const JitterCase& c = GetParam();
    box.SetPolicy(FaultLink(), boxsim::LinkPolicy{.latencyMicros = kLatencyMicros,
                                                  .jitterMicros = c.jitterMicros,
                                                  .loseOneIn = c.loseOneIn,
                                                  .seed = 20261215});
  }
  // Said by a message shown after the first `from`.
  bool Said(const CString& text, size_t from) const {
    const auto shown = env.boxes.Shown();
    for (size_t i = from; i < shown.size(); ++i)
      if (shown[i].text.Find(text) >= 0) return true;
    return false;
  }
  bool MarkStays() const { return std::filesystem::exists(stateHome + "/zorbel/write-all.mark"); }
};

// After each of three write-alls to such a box it holds every module, or the program has said that
// it may not hold all of it and kept the write-all's mark for the next start. An edit typed
// afterwards on the same link reaches the box.
TEST_P(JitteryBoxTest, EachWriteAllIsWholeOrSaidNotToBeAndAnEditReachesTheBox) {
  const JitterCase& c = GetParam();
  via_ = c.via;
  Link(c.via);
  ASSERT_TRUE(
      SlowTicksUntil([&] { return QueueCount() == 0 && !dlg->m_pConnectInfoDlg->IsWindowVisible(); }, 900));
  MakeJittery();
  // What the program says of a write-all the box may not hold whole (group 13, item 50).
  const CString mayNotHoldAll = kUITextItems > 50 ? g_UIText[13][kUITextItems - 1] : CString();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("write-all " + std::to_string(round + 1));
    ScrambleBox();
    const size_t shown = env.boxes.Shown().size();
    dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
    ASSERT_TRUE(dlg->m_pConnectInfoDlg->IsWindowVisible());
    ASSERT_TRUE(SlowTicksUntil([&] { return !dlg->m_pConnectInfoDlg->IsWindowVisible(); }, 900));
    // Answers still on their way come in; what they show is said.
    const std::uint64_t endedAt = boxsim::NowMicros();
    ASSERT_TRUE(SlowTicksUntil([&] { return boxsim::NowMicros() > endedAt + 3 * kLatencyMicros; }, 900));
    const bool said = !mayNotHoldAll.IsEmpty() && Said(mayNotHoldAll, shown);
    RecordProperty("said" + std::to_string(round + 1), said ? "may not hold all of it" : "nothing");
    if (said)
      EXPECT_TRUE(MarkStays()) << "said, but the next start would not know";
    else
      EXPECT_TRUE(BoxEqualsEditor()) << "the box lost modules and nothing was said";
  }

  // An edit typed on the music page.
  const auto& bands = zorbel::resources::kMusicIds.bands;
  ASSERT_TRUE(dlg->Page(kPageMusic).IsWindowVisible());
  CEdit* gain = pagetest::Ctl<CEdit>(dlg->Page(kPageMusic), static_cast<UINT>(bands.gainEdit));
  std::vector<short> before(kParamImageWords, 0), after(kParamImageWords, 0);
  app.m_pAudioData->StoreToImage(before.data());
  CString shown;
  gain->GetWindowText(shown);
  pagetest::TypeAndEnter(gain, shown == "3" ? "4" : "3");
  app.m_pAudioData->StoreToImage(after.data());
  std::vector<std::pair<int, int>> edited;  // module, word
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    ModuleBlock block;
    ASSERT_TRUE(GetModuleBlock(m, block));
    for (int k = 0; k < block.words; ++k)
      if (before[static_cast<size_t>(block.base + k)] != after[static_cast<size_t>(block.base + k)])
        edited.emplace_back(m, k);
  }
  ASSERT_FALSE(edited.empty()) << "the typed gain changed nothing";
  const auto reached = [&] {
    for (auto [m, k] : edited) {
      ModuleBlock block;
      GetModuleBlock(m, block);
      if (box.GetBlock(m)[static_cast<size_t>(k)] != after[static_cast<size_t>(block.base + k)]) return false;
    }
    return true;
  };
  EXPECT_TRUE(SlowTicksUntil(reached, 120)) << "the edit never reached the box";
  EXPECT_EQ(g_Connected.load(), 1);
}

std::vector<JitterCase> JitterCases() {
  std::vector<JitterCase> cases;
  for (Via via : {Via::kUsb, Via::kSerial, Via::kTcp})
    for (std::uint64_t jitter : {0, 300'000, 700'000})
      for (int lose : {0, 20, 5}) cases.push_back(JitterCase{via, jitter, lose});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Links, JitteryBoxTest, ::testing::ValuesIn(JitterCases()), [](const auto& info) {
  const JitterCase& c = info.param;
  return NameOf(c.via) + "Jitter" + std::to_string(c.jitterMicros / 1000) + "ms" +
         (c.loseOneIn ? "Lose" + std::to_string(c.loseOneIn) : std::string("NoLoss"));
});

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A box whose answer times change as a write-all starts, after a read-back at full speed: the
// measure of its answer times starts low. A packet goes out again, and the next is lost on the line.
enum class Turn {
  kTwoLateAnswers,  // the first two answers 1.2 s and 3.05 s late, the rest 0.1 s; module 1's first
                    // write lost
  kTurnsSlow,       // 1.5 s +- 0.7 s, one request in five lost
  kAlternates,      // every 7 s between 0.1 s and 3 s +- 1.5 s, one request in five lost
};

struct DoubtCase {
  Via via;
  Turn turn;
};

class DoubtedWriteAllTest : public FaultyLinkFixture, public ::testing::WithParamInterface<DoubtCase> {
 protected:
  static constexpr std::uint64_t kTurnMicros = 7'000'000;
  boxsim::LinkPolicy PolicyAt(std::uint64_t sinceStart, int round) const {
    // A draw of its own for each write-all and each turn.
    const auto seed = static_cast<std::uint32_t>(20261215 + 100 * round + sinceStart / kTurnMicros);
    switch (GetParam().turn) {
      case Turn::kTwoLateAnswers:
        return boxsim::LinkPolicy{.latencyMicros = 100'000, .keepOrder = true};
      case Turn::kTurnsSlow:
        return boxsim::LinkPolicy{
            .latencyMicros = 1'500'000, .jitterMicros = 700'000, .loseOneIn = 5, .seed = seed};
      case Turn::kAlternates:
        if (sinceStart / kTurnMicros % 2 == 0)
          return boxsim::LinkPolicy{
              .latencyMicros = 100'000, .keepOrder = true, .loseOneIn = 5, .seed = seed};
        return boxsim::LinkPolicy{
            .latencyMicros = 3'000'000, .jitterMicros = 1'500'000, .loseOneIn = 5, .seed = seed};
    }
    return {};
  }
  void TurnBox(int round) {
    box.ClearFaults(FaultLink());
    box.SetPolicy(FaultLink(), PolicyAt(0, round));
    if (GetParam().turn != Turn::kTwoLateAnswers) return;
    box.AddFault(FaultLink(), boxsim::Fault::Delay(1'100'000).For(RequestKind::kBlockWrite).Times(1));
    box.AddFault(FaultLink(),
                 boxsim::Fault::Delay(2'950'000).For(RequestKind::kBlockWrite).After(1).Times(1));
    box.AddFault(FaultLink(), boxsim::Fault::LoseRequest().ForBlockWriteOf(1).Times(1));
  }
  // The module the write-all mark names, or -1 when there is none.
  int MarkedModule() const {
    std::ifstream mark(stateHome + "/zorbel/write-all.mark");
    int module = -1;
    return mark >> module ? module : -1;
  }
  // The first module whose words on the box are not the editor's, or -1.
  int FirstModuleNotOnTheBox() {
    std::vector<short> image(kParamImageWords, 0);
    app.m_pAudioData->StoreToImage(image.data());
    for (int m = 0; m < boxsim::kModuleCount; ++m) {
      ModuleBlock block;
      GetModuleBlock(m, block);
      const boxsim::Block words = box.GetBlock(m);
      for (int k = 0; k < block.words; ++k)
        if (words[static_cast<size_t>(k)] != image[static_cast<size_t>(block.base + k)]) return m;
    }
    return -1;
  }
  bool Said(const CString& text, size_t from) const {
    const auto shown = env.boxes.Shown();
    for (size_t i = from; i < shown.size(); ++i)
      if (shown[i].text.Find(text) >= 0) return true;
    return false;
  }
};

// After each write-all to such a box it holds every module and the mark is gone, or the program
// has said that it may not hold all of it and the mark names the first module the box does not
// hold. While the write-all runs the mark goes only once the box holds the whole file, and never
// comes back: a kill at any moment leaves the next start saying the truth.
TEST_P(DoubtedWriteAllTest, EachWriteAllIsWholeOrTheMarkNamesTheFirstModuleMissing) {
  const DoubtCase& c = GetParam();
  via_ = c.via;
  // The answer times are the box's alone.
  ticksOnTime_ = true;
  Link(c.via);
  ASSERT_TRUE(
      SlowTicksUntil([&] { return QueueCount() == 0 && !dlg->m_pConnectInfoDlg->IsWindowVisible(); }, 900));
  const CString mayNotHoldAll = g_UIText[13][50];
  std::string said;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("write-all " + std::to_string(round + 1));
    ScrambleBox();
    const size_t shown = env.boxes.Shown().size();
    TurnBox(round);
    const std::uint64_t startedAt = boxsim::NowMicros();
    dlg->SendMessage(WM_UPLOAD_ALL_PARAMS, 0, 0);
    ASSERT_TRUE(dlg->m_pConnectInfoDlg->IsWindowVisible());
    // Whenever there is no mark, a kill would leave the next start saying nothing: the box must
    // hold the whole file then, and the mark must not come back.
    bool markWent = false, markGoneEarly = false, markBack = false;
    std::uint64_t turnedAt = startedAt;
    const auto follow = [&] {
      if (boxsim::NowMicros() >= turnedAt + kTurnMicros && c.turn == Turn::kAlternates) {
        turnedAt += kTurnMicros;
        box.SetPolicy(FaultLink(), PolicyAt(turnedAt - startedAt, round));
      }
      const bool running = dlg->m_pConnectInfoDlg->IsWindowVisible();
      const bool marked = MarkedModule() >= 0;
      if (running && !marked && !markWent) markGoneEarly = FirstModuleNotOnTheBox() >= 0;
      if (marked && markWent) markBack = true;
      if (!marked) markWent = true;
      return !running;
    };
    const bool ended = SlowTicksUntil(follow, 900);
    EXPECT_FALSE(markGoneEarly) << "the mark went while the box did not hold every module";
    EXPECT_FALSE(markBack) << "the mark went and came back";
    // Answers still on their way come in; what they show is said.
    const std::uint64_t endedAt = boxsim::NowMicros();
    const bool linked =
        ended && SlowTicksUntil([&] { return follow(), boxsim::NowMicros() > endedAt + 9'000'000; }, 900);
    const int missing = FirstModuleNotOnTheBox();
    if (!linked) {
      // The link gave up: the stop is said, and the mark names no module after the first missing.
      ASSERT_FALSE(g_Connected.load()) << "the write-all never ended";
      EXPECT_TRUE(PumpUntil([&] { return env.boxes.Shown().size() > shown; }, std::chrono::seconds(10)))
          << "the stop was not said";
      EXPECT_GE(MarkedModule(), 0) << "the next start would not know";
      if (missing >= 0) {
        EXPECT_LE(MarkedModule(), missing) << "the mark names a later module";
      }
      said += "stopped";
      break;
    }
    if (Said(mayNotHoldAll, shown)) {
      said += std::to_string(round + 1) + " ";
      if (missing >= 0) {
        EXPECT_EQ(MarkedModule(), missing) << "the mark names another module";
      }
      EXPECT_GE(MarkedModule(), 0) << "said, but the next start would not know";
    } else {
      EXPECT_EQ(missing, -1) << "the box lost a module and nothing was said";
      EXPECT_EQ(MarkedModule(), -1) << "a whole write-all left its mark";
    }
  }
  RecordProperty("saidMayNotHoldAll", said);
}

std::vector<DoubtCase> DoubtCases() {
  std::vector<DoubtCase> cases;
  for (Via via : {Via::kUsb, Via::kSerial, Via::kTcp})
    for (Turn turn : {Turn::kTwoLateAnswers, Turn::kTurnsSlow, Turn::kAlternates})
      cases.push_back(DoubtCase{via, turn});
  return cases;
}

std::string NameOf(const DoubtCase& c) {
  const char* turn = c.turn == Turn::kTwoLateAnswers ? "TwoLateAnswers"
                     : c.turn == Turn::kTurnsSlow    ? "TurnsSlow"
                                                     : "Alternates";
  return NameOf(c.via) + turn;
}

INSTANTIATE_TEST_SUITE_P(Links, DoubtedWriteAllTest, ::testing::ValuesIn(DoubtCases()),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace apptest
