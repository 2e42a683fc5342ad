// The whole editor as a user meets it: the real program on an Xvfb display of its own, driven only
// through the X server (xdotool: mouse, keys, wheel), against the simulated box that this test
// serves on 127.0.0.1:8899, the program's default address. Results are read from the box (its
// request log and memory) and from screenshots, which are kept in the test output folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "model/datadefine.h"
#include "model/paramimage.h"
#include "tests/contrastratio.h"
#include "tests/e2e/deleterequest.h"
#include "tests/e2e/e2efixture.h"
#include "tests/e2e/windowevents.h"

namespace {

using namespace e2e;

// The titles drawn on a band of their own colour (the right panel's headers, the code fields'
// labels, the limits page's mode title) in `region` of `p`, each with the contrast of its strongest
// drawn pixel against the band: anti-aliased strokes may never reach the text's own colour. A band
// is a solid run of the band colour at least a text line high.
std::vector<std::pair<Rect, double>> TitlesOnBands(const Picture& p, Rect region) {
  constexpr COLORREF kBand = RGB(44, 72, 91);
  auto colour = [&](int x, int y) {
    const unsigned c = p.Rgb(x, y);
    return RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF);
  };
  std::vector<std::pair<Rect, double>> titles;
  std::vector<char> seen(static_cast<size_t>(region.w) * region.h, 0);
  auto seenAt = [&](int x, int y) -> char& {
    return seen[static_cast<size_t>(y - region.y) * region.w + x - region.x];
  };
  for (int y0 = region.y; y0 < region.y + region.h; ++y0)
    for (int x0 = region.x; x0 < region.x + region.w; ++x0) {
      if (seenAt(x0, y0) || colour(x0, y0) != kBand) continue;
      int left = x0, right = x0, top = y0, bottom = y0, count = 0;
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      seenAt(x0, y0) = 1;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        ++count;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
        for (const auto& [nx, ny] :
             {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}})
          if (nx >= region.x && nx < region.x + region.w && ny >= region.y && ny < region.y + region.h &&
              !seenAt(nx, ny) && colour(nx, ny) == kBand) {
            seenAt(nx, ny) = 1;
            todo.push_back({nx, ny});
          }
      }
      const Rect band{left, top, right - left + 1, bottom - top + 1};
      if (band.h < 10 || band.w < 30 || 2 * count < band.w * band.h) continue;
      double best = 1;
      for (int y = band.y; y < band.y + band.h; ++y)
        for (int x = band.x; x < band.x + band.w; ++x)
          best = std::max(best, contrast::Ratio(colour(x, y), kBand));
      titles.push_back({band, best});
    }
  return titles;
}

// Those of `titles` that read at less than 4.5:1 as drawn, one line each.
std::string FaintTitles(const std::vector<std::pair<Rect, double>>& titles) {
  std::ostringstream out;
  for (const auto& [r, best] : titles)
    if (best < contrast::kMinimum)
      out << "\n  the title at " << r.x << "," << r.y << " (" << r.w << " x " << r.h << "): at best " << best
          << ":1";
  return out.str();
}

// ---- scenarios --------------------------------------------------------------------------------

TEST_F(EndToEnd, Start) {
  // The search holds its window up for a while after the network connection is made.
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline([&] {
    std::this_thread::sleep_for(700ms);
    Shot("search");
  }));
  Shot("music-page");
  ASSERT_NO_FATAL_FAILURE(ExpectReadBack(boxsim::Link::kTcp));
  EXPECT_TRUE(Running());
}

TEST_F(EndToEnd, Close) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  EXPECT_EQ(CloseFromTitleStrip(), 0) << ProgramLog();
  ExpectNoSanitizerReport();
  for (const LoggedRequest& e : Requests()) EXPECT_NE(e.kind, RequestKind::kParamWrite);
}

TEST_F(EndToEnd, Pages) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  Picture shown = Shot();
  const std::string music = shown.Region(at::kPage);
  std::vector<std::string> pages, graphs;
  for (int k = 0; k < 11; ++k) {
    if (k == 0) {
      Click(at::kPageButtonX[0], at::kPageButtonY);  // the page already shown
      shown = SettledShot(at::kPage);
    } else {
      shown = ShowPage(at::kPageButtonX[k], at::kPageButtonY, shown.Region(at::kPage));
    }
    Shot("page-" + std::to_string(k));
    pages.push_back(shown.Region(at::kPage));
    graphs.push_back(shown.Region(at::kGraph));
  }
  EXPECT_TRUE(pages[0] == music) << "the editor starts on the music page";
  // Each title on a band reads as drawn: the limits page's mode title and the main control page's
  // headers and code labels.
  std::vector<std::pair<Rect, double>> titles = TitlesOnBands(shown, at::kPage);
  EXPECT_EQ(titles.size(), 1u) << "titles on the limits page";
  const auto mainControlTitles = TitlesOnBands(shown, at::kRightPanel);
  EXPECT_EQ(mainControlTitles.size(), 9u) << "titles on the main control page";
  titles.insert(titles.end(), mainControlTitles.begin(), mainControlTitles.end());
  for (size_t i = 0; i < pages.size(); ++i)
    for (size_t j = i + 1; j < pages.size(); ++j)
      EXPECT_TRUE(pages[i] != pages[j]) << "pages " << i << " and " << j;
  // The graph draws the route of the page: music, microphone A, main output and subwoofer differ.
  std::set<std::string> routeGraphs = {graphs[0], graphs[2], graphs[5], graphs[8]};
  EXPECT_EQ(routeGraphs.size(), 4u);

  // The effect page's own buttons: echo A, echo B, reverb.
  shown = ShowPage(at::kPageButtonX[4], at::kPageButtonY, shown.Region(at::kPage));
  std::vector<std::string> effects, effectGraphs;
  for (int i = 0; i < 3; ++i) {
    if (i == 0) {
      Click(at::kEffectButtonX, at::kEffectButtonY[0]);  // the effect page opens on echo A
      shown = SettledShot(at::kPage);
    } else {
      shown = ShowPage(at::kEffectButtonX, at::kEffectButtonY[i], shown.Region(at::kPage));
    }
    Shot("effect-" + std::to_string(i));
    effects.push_back(shown.Region(at::kPage));
    effectGraphs.push_back(shown.Region(at::kGraph));
  }
  EXPECT_EQ(std::set<std::string>(effects.begin(), effects.end()).size(), 3u);
  EXPECT_TRUE(effectGraphs[0] != effectGraphs[2]) << "echo and reverb draw their own curves";

  // The right panel's system settings page, and back to the main control page.
  const std::string mainControl = shown.Region(at::kRightPanel);
  Click(at::kSystemSettingX, at::kRightButtonY);
  shown = SettledShot(at::kRightPanel,
                      [&](const Picture& p) { return p.Region(at::kRightPanel) != mainControl; });
  EXPECT_TRUE(shown.Region(at::kRightPanel) != mainControl) << "the system settings page shows";
  ShowPage(at::kPageButtonX[5], at::kPageButtonY, shown.Region(at::kPage));
  Shot("system-settings");
  const Picture systemSettingsShot = SettledShot(at::kRightPanel);
  const std::string systemSettings = systemSettingsShot.Region(at::kRightPanel);
  const auto settingsTitles = TitlesOnBands(systemSettingsShot, at::kRightPanel);
  EXPECT_EQ(settingsTitles.size(), 2u) << "titles on the system settings page";
  titles.insert(titles.end(), settingsTitles.begin(), settingsTitles.end());
  EXPECT_EQ(FaintTitles(titles), "") << "titles that read at less than 4.5:1 as drawn";
  Click(at::kMainControlX, at::kRightButtonY);
  shown = SettledShot(at::kRightPanel,
                      [&](const Picture& p) { return p.Region(at::kRightPanel) != systemSettings; });
  EXPECT_TRUE(shown.Region(at::kRightPanel) != systemSettings) << "the main control page comes back";
  EXPECT_TRUE(Running());
  for (const LoggedRequest& e : Requests()) EXPECT_NE(e.kind, RequestKind::kParamWrite);
}

TEST_F(EndToEnd, Drag) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_NO_FATAL_FAILURE(DragBand("drag"));
}

// The right music channel's high-pass handle dragged, and at once, with the release, a click on
// the microphone A page: the box's one music crossover, module 0's, takes the drag. Four times, from
// the music page shown again: the notice tick may come first now and then, a click never may.
TEST_F(EndToEnd, CrossoverDragThenAPageAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  constexpr int kHighPassFreq = 5;  // module 0's word of the high-pass frequency
  ASSERT_EQ(box->Word(0, kHighPassFreq), 0);
  const std::string left = SettledShot(at::kGraph).Region(at::kGraph);
  Click(at::kRightSideX, at::kEqResetY);
  Picture music = SettledShot(
      at::kGraph, [&](const Picture& p) { return p.Region(at::kGraph) != left; }, 30s);
  ASSERT_TRUE(music.Region(at::kGraph) != left) << "the graph shows the right channel";

  // The handle stands on the 0 dB line over its frequency, within the plot (index 0: its left edge).
  const int y = at::kPlotTop + static_cast<int>(GainToY(0.0, at::kPlotHeight));
  auto handleX = [](int index) {
    return std::max(at::kPlotLeft + 8,
                    at::kPlotLeft + static_cast<int>(FreqToX(GridFreq(index), at::kPlotWidth)));
  };
  auto to = [&](int ux, int uy) { return MouseTo(ux, uy); };
  int sent = 0;
  // Where the handle is let go: clear of the bands that sit near the 0 dB line.
  for (const int target : {150, 230, 400, 600}) {
    SCOPED_TRACE(target);
    const int x = handleX(sent);
    // Taken, then one step (the drag's only change), the release and the click in one go. The
    // pointer is given a moment at the page button, so that the press lands there.
    X(to(x, y) + " sleep 0.5 " + to(x + 1, y) + " sleep 0.5 mousedown 1 sleep 0.5 " + to(target, y) +
      " mouseup 1 " + to(at::kPageButtonX[2], at::kPageButtonY) + " sleep 0.02 click 1");
    const Picture micA = SettledShot(
        at::kPage, [&](const Picture& p) { return p.Region(at::kPage) != music.Region(at::kPage); }, 30s);
    ASSERT_TRUE(micA.Region(at::kPage) != music.Region(at::kPage)) << "the click showed no other page";
    ASSERT_TRUE(WaitFor(30s, [&] { return box->Word(0, kHighPassFreq) > sent; }))
        << "module 0 kept high-pass index " << box->Word(0, kHighPassFreq);
    ASSERT_TRUE(WaitIdle(Logged()));
    sent = box->Word(0, kHighPassFreq);
    EXPECT_LE(std::abs(handleX(sent) - target), 4) << "index " << sent;
    music = ShowPage(at::kPageButtonX[0], at::kPageButtonY, micA.Region(at::kPage));
  }
  Shot("crossover-drag");
  EXPECT_TRUE(Running());
}

TEST_F(EndToEnd, Keys) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const int volume = box->Word(kVolumeModule, kMusicVolume);
  // Keys go to the window under the pointer (there is no window manager).
  FocusMainWindow();
  X(MouseTo(480, 200) + " sleep 0.3 key ctrl+q");
  EXPECT_TRUE(WaitFor(30s, [&] { return box->Word(kVolumeModule, kMusicVolume) == volume + 1; }))
      << "music volume " << box->Word(kVolumeModule, kMusicVolume);
  X("key ctrl+a");
  EXPECT_TRUE(WaitFor(30s, [&] { return box->Word(kVolumeModule, kMusicVolume) == volume; }))
      << "music volume " << box->Word(kVolumeModule, kMusicVolume);
  int writes = 0;
  for (const LoggedRequest& e : Requests()) writes += SameWrite(e, kVolumeModule, kMusicVolume) ? 1 : 0;
  EXPECT_EQ(writes, 2);
  EXPECT_TRUE(Running());
}

TEST_F(EndToEnd, Field) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  // Plain variables: the lambdas below capture them.
  const int module = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
  auto lastWrite = [&](int m, int p) {
    int value = -1;
    for (const LoggedRequest& e : Requests())
      if (SameWrite(e, m, p)) value = boxsim::ParseRequest(e.bytes).value;
    return value;
  };
  // Types 3.0 dB into band 1's gain field: index (3 + 24) / 0.2.
  constexpr int kTyped = 135;
  FocusMainWindow();
  TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
  ASSERT_TRUE(WaitFor(30s, [&] { return box->Word(module, gainParam) == kTyped; }))
      << "gain word " << box->Word(module, gainParam);
  EXPECT_EQ(lastWrite(module, gainParam), kTyped);

  // One notch of the wheel over the band's slider.
  X(MouseTo(at::kGainSliderX, 180) + " sleep 0.3 click 4");
  ASSERT_TRUE(WaitFor(30s, [&] { return box->Word(module, gainParam) != kTyped; }))
      << "gain word " << box->Word(module, gainParam);
  ASSERT_TRUE(WaitIdle(Logged()));
  const int wheeled = box->Word(module, gainParam);
  EXPECT_GT(wheeled, kTyped);
  EXPECT_LE(wheeled - kTyped, 10);
  EXPECT_EQ(lastWrite(module, gainParam), wheeled);
  Shot("field");

  // A click on the upper arrow of the recording page's first Q spin (right of its field) steps the
  // field by one; the focus is elsewhere until the click puts it in the field.
  constexpr int kRecordModule = 20, kRecordQ = 17 + 3;
  const int q = box->Word(kRecordModule, kRecordQ);
  ShowPage(at::kPageButtonX[9], at::kPageButtonY, SettledShot(at::kPage).Region(at::kPage));
  X(MouseTo(at::kBandFieldX + 30, at::kQFieldY - 5) + " sleep 0.2 click 1");
  ASSERT_TRUE(WaitFor(30s, [&] { return box->Word(kRecordModule, kRecordQ) != q; }))
      << "Q word " << box->Word(kRecordModule, kRecordQ);
  ASSERT_TRUE(WaitIdle(Logged()));
  EXPECT_EQ(box->Word(kRecordModule, kRecordQ), q + 1);
  EXPECT_EQ(lastWrite(kRecordModule, kRecordQ), q + 1);
  EXPECT_TRUE(Running());
}

TEST_F(EndToEnd, Unplug) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  // The box stops answering: the program finds out through its time-outs.
  boxsim::LinkPolicy silent;
  silent.silent = true;
  box->SetPolicy(boxsim::Link::kTcp, silent);
  const auto quiet = std::chrono::steady_clock::now();
  const Picture off = SettledShot(at::kPageBar, Offline, 180s);
  ASSERT_TRUE(Offline(off)) << "the status never showed offline";
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - quiet);
  std::printf("silence to offline: %lld ms\n", static_cast<long long>(took.count()));
  RecordProperty("MillisecondsToOffline", static_cast<int>(took.count()));
  Shot("offline");
  ASSERT_TRUE(Running()) << ProgramLog();

  // The box comes back; the connect button links again and reads it back.
  server->Stop();
  server.reset();
  box->SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{});
  box->ClearLog();
  ASSERT_TRUE(WaitFor(60s, [&] {
    server = std::make_unique<boxsim::TcpBox>(*box, kPort);
    if (server->ok()) return true;
    server.reset();
    return false;
  }));
  const boxsim::Bytes last = boxsim::ReadItemRequest(34);
  bool linked = false;
  for (int attempt = 0; attempt < 10 && !linked; ++attempt) {
    Click(at::kConnectX, at::kConnectY);
    linked = box->WaitFor(
        [&](const std::vector<LoggedRequest>& log) {
          for (const LoggedRequest& e : log)
            if (e.bytes == last) return true;
          return false;
        },
        30s);
  }
  ASSERT_TRUE(linked) << "no read-back after connect";
  EXPECT_TRUE(Online(SettledShot(at::kPageBar, Online, 60s)));
  EXPECT_TRUE(Running());
}

TEST_F(EndToEnd, Mode) {
  // Mode 2 holds a louder first music band than the live memory.
  boxsim::BoxState state = box->State();
  // Plain variables: the lambdas below capture them.
  const int module = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
  boxsim::ModuleSet mode2 = state.blocks;
  mode2[module][gainParam] = 150;  // +6 dB
  box->SetStoredSet(1, mode2);
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const Rect gainField{at::kBandFieldX - 28, at::kGainFieldY - 8, 56, 16};
  const Picture before = SettledShot(at::kPage);
  box->ClearLog();

  // Mode 2 on the main control page, then OK in the question.
  ASSERT_FALSE(AskQuestion(at::kModeButtonX[1], at::kModeButtonY).empty()) << "no question";
  Click(at::kQuestionOkX, at::kQuestionOkY);
  ASSERT_TRUE(WaitFor(60s, [&] { return !box->LogOf(RequestKind::kRecallMode).empty(); }))
      << "no recall reached the box";
  ASSERT_TRUE(box->WaitFor(
      [&](const std::vector<LoggedRequest>& log) {
        bool recall = false;
        for (const LoggedRequest& e : log) {
          recall = recall || e.kind == RequestKind::kRecallMode;
          if (recall && e.bytes == boxsim::ReadModuleRequest(boxsim::kModuleCount - 1)) return true;
        }
        return false;
      },
      120s))
      << "no read-back of the modules after the recall";
  std::vector<LoggedRequest> log = Requests();
  std::erase_if(
      log, [](const LoggedRequest& e) { return e.kind == RequestKind::kReadStatus; });  // keep-alive polls
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().kind, RequestKind::kRecallMode);
  EXPECT_EQ(boxsim::ParseRequest(log.front().bytes).value, 1) << "mode 2 is stored set 1";
  std::vector<int> read;
  for (const LoggedRequest& e : log)
    if (e.kind == RequestKind::kReadModule) read.push_back(e.bytes[6]);
  EXPECT_GE(read.size(), static_cast<size_t>(boxsim::kModuleCount));
  EXPECT_EQ(box->Word(module, gainParam), 150);

  // The music page shows mode 2's gain.
  const Picture after = SettledShot(
      at::kPage, [&](const Picture& p) { return p.Region(gainField) != before.Region(gainField); });
  Shot("mode-2");
  EXPECT_TRUE(after.Region(gainField) != before.Region(gainField)) << "the page shows mode 2's gain";
  EXPECT_TRUE(Running());
}

// Keys and clicks that must not reach the box: Return and Escape in a question, and a drop list
// opened by a tap and left. The program starts with more preset files than its list takes, which
// must hold neither the start nor the search for the box.
TEST_F(EndToEnd, Answers) {
  for (const fs::path& folder : {ProgramFolder() / "Mode", home / "data" / "zorbel" / "Mode"}) {
    fs::create_directories(folder);
    for (int i = 0; i <= 1000; ++i) std::ofstream(folder / ("p" + std::to_string(i) + ".zbdat")) << 'x';
  }
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  box->ClearLog();
  auto edits = [&] {
    std::string sent;
    for (const LoggedRequest& e : Requests())
      if (e.kind != RequestKind::kReadStatus) sent += std::string(" ") + boxsim::RequestKindName(e.kind);
    return sent;
  };

  // The EQ reset of the tool strip and mode 2 of the main control page: Return and Escape, each
  // pressed as the question opens, answer no.
  FocusMainWindow();
  const std::pair<int, int> askers[] = {{at::kEqResetX, at::kEqResetY},
                                        {at::kModeButtonX[1], at::kModeButtonY}};
  for (const auto& [x, y] : askers)
    for (const char* key : {"Return", "Escape"}) {
      SCOPED_TRACE(std::to_string(x) + " " + key);
      const std::string asked = AskQuestion(x, y);
      ASSERT_FALSE(asked.empty()) << "no question";
      X(std::string("key ") + key);
      ASSERT_TRUE(QuestionGone(asked)) << "the question stayed";
    }
  ASSERT_TRUE(WaitIdle(Logged()));
  EXPECT_EQ(edits(), "") << "sent after a key in a question";
  Shot("answers-questions");

  // The music page's high-pass type list, opened by a tap (no motion after the press), then left
  // by Escape, by a click outside it and by a switch to the subwoofer page. Once closed, a click
  // where its item "24dB Butterworth" stood reaches no list.
  const std::function<void()> leave[] = {
      [&] { X("key Escape"); },
      [&] { Click(20, 600); },  // beside the graph's frequency axis
      [&] { Click(at::kPageButtonX[8], at::kPageButtonY); },
  };
  for (size_t i = 0; i < std::size(leave); ++i) {
    SCOPED_TRACE(i);
    const std::string closed = SettledShot(at::kHighPassList).Region(at::kHighPassList);
    Click(at::kHighPassTypeX, at::kHighPassTypeY);
    const Picture open = SettledShot(
        at::kHighPassList, [&](const Picture& p) { return p.Region(at::kHighPassList) != closed; }, 30s);
    ASSERT_TRUE(open.Region(at::kHighPassList) != closed) << "the list did not open";
    if (i == 0) Shot("answers-list-open");
    leave[i]();
    const Picture left = SettledShot(
        at::kHighPassList,
        [&](const Picture& p) { return p.Region(at::kHighPassList) != open.Region(at::kHighPassList); }, 30s);
    EXPECT_TRUE(left.Region(at::kHighPassList) != open.Region(at::kHighPassList)) << "the list stayed open";
    const size_t clicked = Logged();
    Click(at::kHighPassItemX, at::kHighPassItemY);
    ASSERT_TRUE(WaitIdle(clicked));
  }
  Shot("answers-lists");
  EXPECT_EQ(edits(), "") << "sent after a list was left";
  EXPECT_TRUE(Running());
}

// Over a link whose answers come 1.1 s late and lose every third, what the user changes still
// reaches the box soon: a typed gain, a drag on the graph and a mode save. A preset file written to
// the box keeps the wait pop-up up until the box holds the whole file.
TEST_F(EndToEnd, EditsReachASlowLossyBoxAndTheWriteAllWaitsForIt) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const fs::path file = ProgramFolder() / "Mode" / "e2e-slow.zbdat";
  ASSERT_NO_FATAL_FAILURE(SavePresetFile(file, "e2e-slow"));
  const boxsim::BoxState saved = box->State();
  boxsim::LinkPolicy slow;
  slow.latencyMicros = 1'100'000;
  box->SetPolicy(boxsim::Link::kTcp, slow);
  box->AddFault(boxsim::Link::kTcp, boxsim::Fault::Drop().Every(3).Always());

  // Plain variables: the lambdas below capture them.
  const int gainModule = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
  constexpr int kTyped = 135;  // 3.0 dB
  ASSERT_NE(box->Word(gainModule, gainParam), kTyped);
  FocusMainWindow();
  TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
  EXPECT_TRUE(WaitFor(60s, [&] { return box->Word(gainModule, gainParam) == kTyped; }))
      << "typed gain: box " << box->Word(gainModule, gainParam);

  const int bandModule = MusicBandWord(kDragBand, 1).first, freqParam = MusicBandWord(kDragBand, 1).second,
            bandGainParam = MusicBandWord(kDragBand, 2).second;
  const int freqIndex = box->Word(bandModule, freqParam), bandGain = box->Word(bandModule, bandGainParam);
  DragMusicBand();
  EXPECT_TRUE(WaitFor(60s,
                      [&] {
                        return box->Word(bandModule, freqParam) > freqIndex &&
                               box->Word(bandModule, bandGainParam) > bandGain;
                      }))
      << "drag: frequency " << box->Word(bandModule, freqParam) << " gain "
      << box->Word(bandModule, bandGainParam);

  // The mode save of the system settings page (shown since the file was saved), and OK.
  const size_t saves = box->LogOf(RequestKind::kSystemWrite).size();
  Click(at::kSaveModeX, at::kSaveModeY);
  ASSERT_TRUE(AnswerWithReturn("Confirm")) << "no question before the mode save";
  EXPECT_TRUE(WaitFor(60s, [&] { return box->LogOf(RequestKind::kSystemWrite).size() > saves; }))
      << "the mode save never reached the box";

  // The box's memory changed behind the editor's back, so that it holds the file only once every
  // module is written; then the file goes to the box.
  ChangeEveryModule(saved);
  auto holdsTheFile = [&] { return HoldsModules(saved); };
  const std::set<std::string> main = ShownWindows();
  Click(at::kFirstFileX, at::kFirstFileY);
  Click(at::kUploadX, at::kFileButtonY);
  ASSERT_TRUE(AnswerWithReturn("上传模式到设备")) << "no question before the write";
  const auto popUp = [&] { return ShownWindows().size() > main.size(); };
  ASSERT_TRUE(WaitForWindows(30s, popUp)) << "no wait pop-up";
  const auto started = std::chrono::steady_clock::now();
  const bool hid = WaitForWindows(300s, [&] { return !popUp(); });
  // Looked at right away: the last writes take seconds on this link, so a pop-up that hid early
  // leaves the box still short of the file.
  const bool whole = holdsTheFile();
  EXPECT_TRUE(hid) << "the pop-up stayed";
  EXPECT_TRUE(whole) << "the pop-up hid before the box held the file";
  EXPECT_TRUE(WaitFor(60s, holdsTheFile)) << "the box never held the file";
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::printf("write-all over the slow lossy link: %lld ms\n", static_cast<long long>(took.count()));
  Shot("slow-lossy");
  EXPECT_TRUE(Running()) << ProgramLog();
}

// The desktop's close (the window manager's delete request, as a title bar's close or Alt+F4 sends
// it) while a preset file is written to a slow box: the main window takes no input while the wait
// pop-up is up, but its close is an end request all the same; the box gets the whole file, and then
// the program ends.
TEST_F(EndToEnd, TheDesktopsCloseDuringAWriteEndsOnceTheBoxHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::string mainId = MainWindow();
  ASSERT_FALSE(mainId.empty());
  const unsigned long mainWindow = std::stoul(mainId);

  boxsim::BoxState saved;
  std::set<std::string> main;
  ASSERT_NO_FATAL_FAILURE(BeginWriteAllToASlowBox("e2e-close", &saved, &main));
  const auto popUp = [&] { return ShownWindows().size() > main.size(); };
  ASSERT_TRUE(WaitFor(30s, popUp)) << "no wait pop-up";
  const size_t blocksBefore = box->LogOf(RequestKind::kBlockWrite).size();
  ASSERT_LT(blocksBefore, static_cast<size_t>(boxsim::kModuleCount)) << "the write was over before the close";
  ASSERT_TRUE(e2e::SendDeleteRequest(display, mainWindow));
  Shot("desktop-close-during-write");

  EXPECT_EQ(ExitCode(300s), 0) << "the close was dropped\n" << ProgramLog();
  EXPECT_TRUE(HoldsModules(saved)) << "the program ended before the box held the file, after "
                                   << box->LogOf(RequestKind::kBlockWrite).size() << " block writes";
  EXPECT_NE(ProgramLog().find("close: finishing"), std::string::npos) << ProgramLog();
  ExpectNoSanitizerReport();
}

// Started from the desktop's menu, nobody sees the program's standard error: each of its log lines
// is also in the log file of the user's state folder ($XDG_STATE_HOME/zorbel/zorbel.log), here one
// about a scale setting it could not use.
TEST_F(EndToEnd, TheLogIsAlsoInTheUsersStateFolder) {
  ::setenv("ZORBEL_SCALE", "large", 1);
  StartProgram();
  ::unsetenv("ZORBEL_SCALE");
  const fs::path file = home / "state" / "zorbel" / "zorbel.log";
  ASSERT_TRUE(WaitFor(120s, [&] { return ReadFile(file).find("ZORBEL_SCALE") != std::string::npos; }))
      << "log file: " << ReadFile(file) << "\nstandard error: " << ProgramLog();
  // There each line names its process.
  const std::string self = " zorbel[" + std::to_string(program) + "]: ";
  std::vector<std::string> lines;
  std::istringstream said(ProgramLog());
  for (std::string line; std::getline(said, line);)
    if (line.rfind("zorbel: ", 0) == 0) lines.push_back(self + line.substr(8) + "\n");
  EXPECT_FALSE(lines.empty());
  EXPECT_TRUE(WaitFor(30s,
                      [&] {
                        const std::string logged = ReadFile(file);
                        for (const std::string& line : lines)
                          if (logged.find(line) == std::string::npos) return false;
                        return true;
                      }))
      << "log file: " << ReadFile(file) << "\nstandard error: " << ProgramLog();
  EXPECT_NE(ReadFile(file).find(self + "started"), std::string::npos);
  EXPECT_TRUE(Running()) << ProgramLog();
}

TEST_F(EndToEnd, Preset) { PresetRoundTrip(nullptr); }

// The same over a link that loses every third answer: what was lost is sent again, and no late or
// missing answer makes a module be skipped.
TEST_F(EndToEnd, PresetOverALossyLink) {
  PresetRoundTrip([&] { box->AddFault(boxsim::Link::kTcp, boxsim::Fault::Drop().Every(3).Always()); });
}

TEST_F(EndToEnd, InstalledCopyKeepsPresetsInTheUsersDataFolder) {
  // Its bin/ folder is writable, yet no "Mode" folder may appear there.
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_NO_FATAL_FAILURE(SavePresetFile(UserModeFolder() / "installed.zbdat", "installed"));
  EXPECT_FALSE(fs::exists(installed.parent_path() / "Mode"));
  EXPECT_TRUE(Running());
}

// The upload question of the system settings page and the EQ reset question, opened and closed
// 300 times in all: closing a window never ends the program (the X server may still report on a
// window that is gone), and neither question, declined, sends anything.
TEST_F(EndToEnd, QuestionsOpenedAndClosedAgainAndAgain) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const fs::path file = ProgramFolder() / "Mode" / "e2e-question.zbdat";
  ASSERT_NO_FATAL_FAILURE(SavePresetFile(file, "e2e-question"));
  Click(at::kFirstFileX, at::kFirstFileY);
  box->ClearLog();

  const std::set<std::string> before = ShownWindows();
  ASSERT_FALSE(before.empty());
  // The screen's windows as the X server reports them to the test: a question is looked for as soon
  // as a window shows or goes, without a process of its own for each look.
  WindowEvents windows(display);
  const std::set<unsigned long> shown = windows.Shown();
  ASSERT_EQ(shown.size(), before.size());
  // Opens a question with a click, waits for its window, answers it with `keys` and waits until it
  // is gone.
  auto askAndClose = [&](int x, int y, const std::string& keys) {
    X(MouseTo(x, y) + " click 1");
    unsigned long id = 0;
    auto up = [&] {
      for (unsigned long w : windows.Shown())
        if (!shown.count(w)) return (id = w) != 0;
      return false;
    };
    if (!windows.WaitFor(30s, up)) return false;
    X("windowfocus --sync " + std::to_string(id) + " key " + keys);
    return windows.WaitFor(30s, [&] { return windows.Shown() == shown; });
  };
  constexpr int kRounds = 150;
  for (int round = 0; round < kRounds; ++round) {
    // "否" is the second button of the Yes/No box.
    ASSERT_TRUE(askAndClose(at::kUploadX, at::kFileButtonY, "Tab Return"))
        << "upload question, round " << round << "\n"
        << ProgramLog();
    ASSERT_TRUE(askAndClose(at::kEqResetX, at::kEqResetY, "Escape"))
        << "EQ reset question, round " << round << "\n"
        << ProgramLog();
    ASSERT_TRUE(Running()) << "round " << round << "\n" << ProgramLog();
  }
  Shot("questions");
  EXPECT_TRUE(Running()) << ProgramLog();
  EXPECT_EQ(ShownWindows(), before) << "the program's own windows after the questions";
  for (const LoggedRequest& e : Requests())
    EXPECT_EQ(e.kind, RequestKind::kReadStatus) << boxsim::RequestKindName(e.kind);
  EXPECT_EQ(CloseFromTitleStrip(), 0) << ProgramLog();
}

// ---- the editor on a high-density screen --------------------------------------------------------

// A screen of a high-density display (192 dpi), large enough for the main window at twice its size.
class ScaledEndToEnd : public EndToEnd {
 protected:
  ScaledEndToEnd() {
    screen = "2560x1440x24";
    // -noreset: the resources xrdb sets before the program connects stay (a server whose last
    // client left starts afresh, without them).
    serverOptions = {"-dpi", "192", "-noreset"};
  }
  void TearDown() override {
    ::unsetenv("ZORBEL_SCALE");
    EndToEnd::TearDown();
  }

  // One start of the program at the test's scale and everything a user points at on it: the window's size,
  // a band dragged on the graph, a drop list, every page button, and the question box answered by
  // key and by mouse. Pictures of the pages go to the test output as "<label>-page-N".
  void RunAtScale(const std::string& label, int width, int height) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
    const Rect window = WindowPlace(MainWindow()).value_or(Rect{0, 0, 0, 0});
    EXPECT_TRUE(window.w == width && window.h == height) << window;

    // The drag of the band lands on the same values as at scale 1.
    ASSERT_NO_FATAL_FAILURE(DragBand(label + "-drag"));

    // The music page's high-pass type list opens under its button; a click on its row 8 picks
    // "24dB Butterworth", which the box is sent.
    const Rect list = Px(at::kHighPassList, scale);
    const std::string closed = SettledShot(list).Region(list);
    box->ClearLog();
    Click(Px(at::kHighPassTypeX, scale), Px(at::kHighPassTypeY, scale));
    const Picture open = SettledShot(
        list, [&](const Picture& p) { return p.Region(list) != closed; }, 30s);
    ASSERT_TRUE(open.Region(list) != closed) << "the list did not open under its button";
    Shot(label + "-list");
    Click(Px(at::kHighPassItemX, scale), Px(at::kHighPassItemY, scale));
    constexpr int kPickedRow = 8;
    EXPECT_TRUE(WaitFor(30s,
                        [&] {
                          for (const LoggedRequest& e : Requests())
                            if (e.kind == RequestKind::kParamWrite &&
                                boxsim::ParseRequest(e.bytes).value == kPickedRow)
                              return true;
                          return false;
                        }))
        << "no write of row " << kPickedRow;

    // Each page button, clicked at its centre, shows a page of its own.
    const Rect page = Px(at::kPage, scale);
    Picture shown = SettledShot(page);
    std::vector<std::string> pages;
    for (int k = 0; k < 11; ++k) {
      const std::string before = shown.Region(page);
      Click(Px(at::kPageButtonX[k], scale), Px(at::kPageButtonY, scale));
      shown = k == 0 ? SettledShot(page)
                     : SettledShot(
                           page, [&](const Picture& p) { return p.Region(page) != before; }, 30s);
      Shot(label + "-page-" + std::to_string(k));
      pages.push_back(shown.Region(page));
    }
    for (size_t i = 0; i < pages.size(); ++i)
      for (size_t j = i + 1; j < pages.size(); ++j)
        EXPECT_TRUE(pages[i] != pages[j]) << "pages " << i << " and " << j;

    // Mode 2's question: Escape closes it with nothing sent, OK recalls the mode.
    const Rect question = Px(at::kQuestion, scale);
    const int modeX = Px(at::kModeButtonX[1], scale), modeY = Px(at::kModeButtonY, scale);
    auto ask = [&] {
      const std::string before = SettledShot(question).Region(question);
      Click(modeX, modeY);
      const std::string asked =
          SettledShot(
              question, [&](const Picture& p) { return p.Region(question) != before; }, 30s)
              .Region(question);
      return asked != before ? asked : "";
    };
    auto gone = [&](const std::string& asked) {
      return SettledShot(
                 question, [&](const Picture& p) { return p.Region(question) != asked; }, 30s)
                 .Region(question) != asked;
    };
    box->ClearLog();
    std::string asked = ask();
    ASSERT_FALSE(asked.empty()) << "no question";
    Shot(label + "-question");
    X("key Escape");
    ASSERT_TRUE(gone(asked)) << "Escape left the question up";
    asked = ask();
    ASSERT_FALSE(asked.empty()) << "no question the second time";
    Click(Px(at::kQuestionOkX, scale), Px(at::kQuestionOkY, scale));
    EXPECT_TRUE(gone(asked)) << "OK left the question up";
    ASSERT_TRUE(WaitFor(60s, [&] { return !box->LogOf(RequestKind::kRecallMode).empty(); }))
        << "OK recalled no mode";
    EXPECT_EQ(box->LogOf(RequestKind::kRecallMode).size(), 1u) << "Escape recalled one too";
    EXPECT_TRUE(Running()) << ProgramLog();
  }
};

// A desktop at 200 %: the server at 192 dpi and Xft.dpi 192 in its resources, as desktops set it.
TEST_F(ScaledEndToEnd, DesktopAt192Dpi) {
  if (FindProgram("xrdb").empty()) GTEST_SKIP() << "xrdb is missing";
  // The server was started before this body; its resources are read by the program at start.
  ASSERT_EQ(guitest::RunShell("echo 'Xft.dpi: 192' | xrdb -display " + display + " -merge"), 0);
  scale = 2;
  RunAtScale("scale2", 2400, 1214);
}

// A scale the user sets for the program alone, between whole numbers.
TEST_F(ScaledEndToEnd, ScaleSetForTheProgram) {
  ::setenv("ZORBEL_SCALE", "1.5", 1);
  scale = 1.5;
  RunAtScale("scale1.5", 1800, 911);
}

// A desktop scale at which the window would not fit the screen: the program draws at the largest
// quarter step at which it does, says so in its log, and its close button is on the screen.
struct SmallScreen {
  const char* screen;
  const char* dpi;
  double scale;
  const char* geometry;
};

void PrintTo(const SmallScreen& s, std::ostream* os) { *os << s.screen << " at " << s.dpi << " dpi"; }

class SmallScreenEndToEnd : public EndToEnd, public ::testing::WithParamInterface<SmallScreen> {
 protected:
  SmallScreenEndToEnd() {
    screen = std::string(GetParam().screen) + "x24";
    serverOptions = {"-dpi", GetParam().dpi};
  }
};

TEST_P(SmallScreenEndToEnd, TheWindowFitsTheScreen) {
  if (FindProgram("xrdb").empty()) GTEST_SKIP() << "xrdb is missing";
  const SmallScreen& p = GetParam();
  ASSERT_EQ(
      guitest::RunShell("echo 'Xft.dpi: " + std::string(p.dpi) + "' | xrdb -display " + display + " -merge"),
      0);
  scale = p.scale;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  Shot(name);
  const Rect shown = WindowPlace(MainWindow()).value_or(Rect{0, 0, 0, 0});
  EXPECT_EQ(std::to_string(shown.w) + "x" + std::to_string(shown.h), p.geometry) << shown;
  std::ostringstream said;
  said << "windows drawn at scale " << p.scale << " (Xft.dpi " << p.dpi << " gives ";
  EXPECT_NE(ProgramLog().find(said.str()), std::string::npos) << ProgramLog();
  EXPECT_NE(ProgramLog().find("lowered so that the 1200 x 607 window fits the work area"), std::string::npos)
      << ProgramLog();
  EXPECT_EQ(CloseFromTitleStrip(), 0) << ProgramLog();
}

// 200 % on a full-HD screen (the window 2400 wide at 2) and 125 % on a small laptop's (134 pixels
// too wide at 1.25).
INSTANTIATE_TEST_SUITE_P(Desktops, SmallScreenEndToEnd,
                         ::testing::Values(SmallScreen{"1920x1080", "192", 1.5, "1800x911"},
                                           SmallScreen{"1366x768", "120", 1, "1200x607"}),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                           return std::string(info.param.dpi) + "dpi";
                         });

}  // namespace
