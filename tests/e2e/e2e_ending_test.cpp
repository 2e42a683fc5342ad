// How the program ends never loses what was sent for: the desktop's close right after an edit
// lets the edit reach a slow box first; a value left typed in its field goes out at a close or an
// end request; a logout's SIGTERM and SIGHUP together wait for a write-all;
// SIGTERM during the read-back ends without reading the rest; an end request answers an open
// question as its Cancel; a box gone mid write-all or right after a close is said so, naming
// what the box confirmed and what went out without an answer; a write-all cut by a kill is said
// at the next start, and one a copy beside it still writes is not.
#include <signal.h>

#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <thread>

#include "tests/e2e/deleterequest.h"
#include "tests/e2e/e2efixture.h"
#include "tests/e2e/xlook.h"

namespace e2e {
namespace {

// 3 dB as music band 1's gain holds it: (3 + 24) / 0.2.
constexpr int kTyped = 135;

class Ending : public EndToEnd {
 protected:
  // The main window's X id, for the desktop's close.
  void FindMainWindow(std::string* id) {
    *id = MainWindow();
    ASSERT_FALSE(id->empty());
  }
  // Saves a preset, changes every module of the box, and starts writing the file to a box that
  // answers half a second late; returns once the wait pop-up is up with modules still to write.
  // `before` is what the program showed before the write.
  void StartWriteAll(std::set<std::string>* before) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
    ASSERT_NO_FATAL_FAILURE(BeginWriteAllToASlowBox("e2e-ending", &saved, before));
    ASSERT_TRUE(WaitFor(30s, [&] { return ShownWindows().size() > before->size(); })) << "no wait pop-up";
    ASSERT_LT(BlockWrites(), static_cast<size_t>(boxsim::kModuleCount))
        << "the write was over before the test went on";
  }
  // Types 3.0 dB into music band 1's gain on a box that asks for every write again and so never
  // confirms one (nor lets the link drop); returns once the edit has reached the box.
  void TypeAnEditTheBoxNeverConfirms() {
    boxsim::LinkPolicy again;
    again.writeAnswer = boxsim::kAnswerAA;
    box->SetPolicy(boxsim::Link::kTcp, again);
    FocusMainWindow();
    TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
    ASSERT_TRUE(box->WaitFor(
        [](const std::vector<LoggedRequest>& log) {
          for (const LoggedRequest& e : log)
            if (SameWrite(e, MusicBandWord(0, 2).first, MusicBandWord(0, 2).second)) return true;
          return false;
        },
        120s))
        << "the edit never went out";
  }
  // SIGKILL, as a session manager sends it; returns once the box has taken in all the program sent.
  void Kill() {
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    ASSERT_NE(ExitCode(60s), -1) << "the program outlived its SIGKILL";
    ASSERT_TRUE(WaitFor(60s, [&] { return server->Open() == 0; })) << "the box never saw the link close";
  }
  // Clicks the message titled `title`, as a user does to give it the keyboard, and answers it with
  // Return; FALSE when none came up or it stayed.
  bool AnswerMessage(const std::string& title) {
    std::string id;
    if (!WaitForWindows(60s, [&] { return !(id = WindowTitled(title)).empty(); })) return false;
    X("mousemove --window " + id + " 10 10 sleep 0.2 click 1 sleep 0.3 key Return");
    return WaitForWindows(60s, [&] { return WindowTitled(title).empty(); });
  }
  // Starts the program on a box that answers 1.5 s late from its third module on; returns once the
  // read-back has asked for module 3, with 23 modules and the rest still to read.
  void StartReadBackFromASlowBox() {
    StartProgram();
    ASSERT_TRUE(box->WaitForRequests(1, 240s));
    ASSERT_TRUE(box->WaitFor(
        [](const std::vector<LoggedRequest>& log) {
          for (const LoggedRequest& e : log)
            if (e.bytes == boxsim::ReadModuleRequest(0)) return true;
          return false;
        },
        240s))
        << "start, read-back: it never began\n"
        << ProgramLog();
    SlowBox(1'500'000);
    // The read written now waits 1.5 s for its answer, and all the others behind it.
    ASSERT_TRUE(box->WaitFor(
        [](const std::vector<LoggedRequest>& log) {
          for (const LoggedRequest& e : log)
            if (e.bytes == boxsim::ReadModuleRequest(2)) return true;
          return false;
        },
        120s));
  }
  size_t Writes() {
    size_t n = 0;
    for (const LoggedRequest& e : Requests())
      n += e.kind == RequestKind::kParamWrite || e.kind == RequestKind::kSystemWrite ||
           e.kind == RequestKind::kBlockWrite || e.kind == RequestKind::kEqReset;
    return n;
  }

  boxsim::BoxState saved;
};

// 3.0 dB typed into music band 1's gain, and at once the desktop's close (the window manager's
// delete request) while the box answers 1.5 s late: the window says it is finishing, the edit
// reaches the box, then the program ends.
TEST_F(Ending, TheDesktopsCloseRightAfterAnEditSendsTheEditFirst) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const int module = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
  ASSERT_NE(box->Word(module, gainParam), kTyped);
  std::string mainId;
  ASSERT_NO_FATAL_FAILURE(FindMainWindow(&mainId));
  SlowBox(1'500'000);
  // The box is busy with a status read most of the time now: the edit waits behind one.
  ASSERT_TRUE(box->WaitForRequests(Logged() + 1, 60s));
  FocusMainWindow();
  TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
  ASSERT_TRUE(SendDeleteRequest(display, std::stoul(mainId)));

  const int code = ExitCode(120s);
  EXPECT_EQ(box->Word(module, gainParam), kTyped) << "the close lost the edit\n" << ProgramLog();
  EXPECT_EQ(code, 0) << ProgramLog();
  EXPECT_NE(ProgramLog().find("close: finishing"), std::string::npos) << ProgramLog();
  ExpectNoSanitizerReport();
}

// 3 typed into music band 1's gain and left in its field (no Return, no click elsewhere), then the
// program ended by the desktop's close, by Alt+F4 under a window manager or by a logout's SIGTERM:
// the ending takes the typed value as any focus change does, the log names it as left to write,
// and the box holds it before the program ends.
enum class EndBy { kDesktopClose, kAltF4, kSigterm };
struct TypedLeftCase {
  const char* name;
  EndBy by;
  const char* who;  // the ending's name in the log
};
void PrintTo(const TypedLeftCase& c, std::ostream* os) { *os << c.name; }

class TypedValueLeft : public Ending, public ::testing::WithParamInterface<TypedLeftCase> {};

TEST_P(TypedValueLeft, ReachesTheBoxBeforeTheProgramEnds) {
  const TypedLeftCase& c = GetParam();
  if (FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is missing";
  if (c.by == EndBy::kAltF4) {
    ASSERT_TRUE(StartWindowManager("openbox")) << ReadFile(home / "openbox.log");
  }
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const int module = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
  ASSERT_NE(box->Word(module, gainParam), kTyped);
  std::string mainId;
  ASSERT_NO_FATAL_FAILURE(FindMainWindow(&mainId));
  FocusMainWindow();
  TypeIntoFieldAndLeaveIt(at::kBandFieldX, at::kGainFieldY, "3");
  // The typed text copied to the clipboard says the program has taken in the keys, which a signal
  // does not wait for; a copy leaves the field as it is.
  X("sleep 0.2 key shift+Home sleep 0.2 key ctrl+c");
  std::string copied;
  ASSERT_TRUE(WaitFor(60s, [&] { return (copied = Clipboard()) == "3"; }))
      << "the field holds \"" << copied << "\"";
  ASSERT_NE(box->Word(module, gainParam), kTyped) << "the value went out before the ending";

  switch (c.by) {
    case EndBy::kDesktopClose:
      ASSERT_TRUE(SendDeleteRequest(display, std::stoul(mainId)));
      break;
    case EndBy::kAltF4:
      X("key alt+F4");
      break;
    case EndBy::kSigterm:
      ASSERT_EQ(::kill(program, SIGTERM), 0);
      break;
  }
  const int code = ExitCode(120s);
  EXPECT_EQ(code, 0) << ProgramLog();
  EXPECT_EQ(box->Word(module, gainParam), kTyped) << "the ending lost the typed value\n" << ProgramLog();
  EXPECT_NE(ProgramLog().find(std::string(c.who) +
                              ": finishing what is left to write to the box (1 edit of Music), then ending"),
            std::string::npos)
      << ProgramLog();
  ExpectNoSanitizerReport();
}

INSTANTIATE_TEST_SUITE_P(Ending, TypedValueLeft,
                         ::testing::Values(TypedLeftCase{"DesktopClose", EndBy::kDesktopClose, "close"},
                                           TypedLeftCase{"AltF4UnderAManager", EndBy::kAltF4, "close"},
                                           TypedLeftCase{"Sigterm", EndBy::kSigterm, "signal 15"}),
                         [](const ::testing::TestParamInfo<TypedLeftCase>& info) {
                           return std::string(info.param.name);
                         });

// SIGTERM while the start reads the box back from a box that answers 1.5 s late: the reads still
// to come are not needed once the program ends, so it ends within seconds, having written nothing.
TEST_F(Ending, SigtermDuringTheReadBackEndsWithoutReadingTheRest) {
  ASSERT_NO_FATAL_FAILURE(StartReadBackFromASlowBox());
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  // Reading the rest would take the box over a minute and a half.
  EXPECT_EQ(ExitCode(60s), 0) << ProgramLog();
  EXPECT_LT(box->LogOf(RequestKind::kReadModule).size(), static_cast<size_t>(boxsim::kModuleCount))
      << "the program read the box back before it ended";
  EXPECT_EQ(Writes(), 0u) << "a write went out";
  EXPECT_NE(ProgramLog().find("signal 15: nothing is left to write to the box: ending"), std::string::npos)
      << ProgramLog();
  ExpectNoSanitizerReport();
}

// The user's close of the main window while a wait pop-up or a question holds it (the desktop's
// close, as a title bar's close or Alt+F4 makes a window manager send it, or the program's own close
// button in its title strip) is an end request: the reads of a read-back from a box answering 1.5 s
// late are dropped and nothing is written, a write-all goes on until the box holds the file, and
// "是否重置EQ?" answers as its Cancel; then the program ends.
enum class CloseBy { kDesktop, kCloseButton };
enum class During { kReadBack, kWriteAll, kQuestion };
struct HeldCloseCase {
  const char* name;
  CloseBy by;
  During during;
};
void PrintTo(const HeldCloseCase& c, std::ostream* os) { *os << c.name; }

class HeldClose : public Ending, public ::testing::WithParamInterface<HeldCloseCase> {};

TEST_P(HeldClose, EndsTheProgramAfterWhatWasSentFor) {
  const HeldCloseCase& c = GetParam();
  std::set<std::string> before;
  switch (c.during) {
    case During::kReadBack:
      ASSERT_NO_FATAL_FAILURE(StartReadBackFromASlowBox());
      break;
    case During::kWriteAll:
      ASSERT_NO_FATAL_FAILURE(StartWriteAll(&before));
      break;
    case During::kQuestion:
      ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
      ASSERT_TRUE(WaitIdle(Logged()));
      ASSERT_FALSE(AskQuestion(at::kEqResetX, at::kEqResetY).empty()) << "no question";
      break;
  }
  const size_t from = Logged();
  if (c.by == CloseBy::kDesktop) {
    std::string mainId;
    ASSERT_NO_FATAL_FAILURE(FindMainWindow(&mainId));
    ASSERT_TRUE(SendDeleteRequest(display, std::stoul(mainId)));
  } else {
    Click(Px(at::kCloseX, scale), Px(at::kCloseY, scale));
  }

  // Left alone, the read-back would take the box over a minute and a half, the write-all some.
  const int code = ExitCode(c.during == During::kWriteAll ? 300s : 60s);
  EXPECT_EQ(code, 0) << "the close was dropped\n" << ProgramLog();
  EXPECT_NE(ProgramLog().find("close: "), std::string::npos) << ProgramLog();
  switch (c.during) {
    case During::kReadBack:
      EXPECT_LT(box->LogOf(RequestKind::kReadModule).size(), static_cast<size_t>(boxsim::kModuleCount))
          << "the program read the box back before it ended";
      EXPECT_EQ(Writes(), 0u) << "a write went out";
      break;
    case During::kWriteAll:
      EXPECT_TRUE(HoldsModules(saved))
          << "the program ended before the box held the file, after " << BlockWrites() << " block writes";
      break;
    case During::kQuestion: {
      const std::vector<LoggedRequest> log = box->Log();
      for (size_t i = from; i < log.size(); ++i)
        EXPECT_TRUE(log[i].kind == RequestKind::kReadStatus || log[i].kind == RequestKind::kInvalid)
            << boxsim::RequestKindName(log[i].kind) << " sent after the close";
      EXPECT_NE(ProgramLog().find("end request: closing \"" + std::string("重置EQ")), std::string::npos)
          << ProgramLog();
      break;
    }
  }
  ExpectNoSanitizerReport();
}

// The desktop's close during a write-all: EndToEnd.TheDesktopsCloseDuringAWriteEndsOnceTheBoxHoldsIt.
INSTANTIATE_TEST_SUITE_P(
    Ending, HeldClose,
    ::testing::Values(HeldCloseCase{"DesktopDuringReadBack", CloseBy::kDesktop, During::kReadBack},
                      HeldCloseCase{"ButtonDuringReadBack", CloseBy::kCloseButton, During::kReadBack},
                      HeldCloseCase{"ButtonDuringWriteAll", CloseBy::kCloseButton, During::kWriteAll},
                      HeldCloseCase{"DesktopWithQuestion", CloseBy::kDesktop, During::kQuestion},
                      HeldCloseCase{"ButtonWithQuestion", CloseBy::kCloseButton, During::kQuestion}),
    [](const ::testing::TestParamInfo<HeldCloseCase>& info) { return std::string(info.param.name); });

// 3.0 dB typed into music band 1's gain on a box that does not confirm it, the desktop's close, and
// the box cuts its connection: the program ends, and its log and standard error name the edit the
// box never confirmed.
TEST_F(Ending, ABoxCuttingItsConnectionRightAfterACloseIsToldTheEditItDidNotConfirm) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  std::string mainId;
  ASSERT_NO_FATAL_FAILURE(FindMainWindow(&mainId));
  ASSERT_NO_FATAL_FAILURE(TypeAnEditTheBoxNeverConfirms());
  ASSERT_TRUE(SendDeleteRequest(display, std::stoul(mainId)));
  ASSERT_TRUE(WaitFor(120s, [&] { return ProgramLog().find("close: finishing") != std::string::npos; }))
      << ProgramLog();
  server->Stop();

  EXPECT_EQ(ExitCode(120s), 0) << ProgramLog();
  const std::regex named(
      "link lost: Edits (not sent to the device|sent, not confirmed by the device): 1 \\(Music\\)\\.");
  EXPECT_TRUE(std::regex_search(ProgramLog(), named)) << ProgramLog();
  ExpectNoSanitizerReport();
}

// Ctrl+C with a typed gain the box has not confirmed, then Ctrl+C again: the program ends at once,
// saying which edit the box never confirmed.
TEST_F(Ending, CtrlCPressedAgainEndsAndNamesTheEditNotConfirmed) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_NO_FATAL_FAILURE(TypeAnEditTheBoxNeverConfirms());
  ASSERT_EQ(::kill(program, SIGINT), 0);
  ASSERT_TRUE(WaitFor(120s, [&] { return ProgramLog().find("signal 2: finishing") != std::string::npos; }))
      << ProgramLog();
  ASSERT_EQ(::kill(program, SIGINT), 0);

  EXPECT_EQ(ExitCode(120s), 0) << ProgramLog();
  const std::regex named(
      "closed again: ending before the box confirmed it all\\. Edits (not sent to the device|sent, not "
      "confirmed by the device): 1 \\(Music\\)\\.");
  EXPECT_TRUE(std::regex_search(ProgramLog(), named)) << ProgramLog();
  ExpectNoSanitizerReport();
}

// A logout sends SIGTERM and SIGHUP together: one request, which lets the write-all end first.
TEST_F(Ending, SigtermAndSighupTogetherWaitForTheWriteAll) {
  std::set<std::string> before;
  ASSERT_NO_FATAL_FAILURE(StartWriteAll(&before));
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  std::this_thread::sleep_for(20ms);
  ASSERT_EQ(::kill(program, SIGHUP), 0);
  const int code = ExitCode(300s);
  EXPECT_TRUE(HoldsModules(saved)) << "the program ended before the box held the file, after "
                                   << BlockWrites() << " block writes";
  EXPECT_EQ(code, 0) << ProgramLog();
  ExpectNoSanitizerReport();
}

// SIGTERM with "是否重置EQ?" open answers it as its Cancel: nothing is reset, the program ends.
TEST_F(Ending, SigtermWithTheEqResetQuestionOpenEndsWithoutAReset) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_TRUE(WaitIdle(Logged()));
  ASSERT_FALSE(AskQuestion(at::kEqResetX, at::kEqResetY).empty()) << "no question";
  const size_t from = Logged();
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  EXPECT_EQ(ExitCode(60s), 0) << ProgramLog();
  const std::vector<LoggedRequest> log = box->Log();
  for (size_t i = from; i < log.size(); ++i)
    EXPECT_TRUE(log[i].kind == RequestKind::kReadStatus || log[i].kind == RequestKind::kInvalid)
        << boxsim::RequestKindName(log[i].kind) << " sent after the end request";
  EXPECT_NE(ProgramLog().find("end request: closing \"" + std::string("重置EQ")), std::string::npos)
      << ProgramLog();
  ExpectNoSanitizerReport();
}

// The box stops answering at about 10 of 26 modules of a write-all and goes: a message says the
// write stopped, which modules the box confirmed and which one went out without an answer, as the
// box holds them; the status shows offline, the log says the same. An end request then closes the
// message and ends the program.
TEST_F(Ending, ABoxGoneMidWriteAllIsSaidAndAnEndRequestClosesTheMessage) {
  std::set<std::string> before;
  ASSERT_NO_FATAL_FAILURE(StartWriteAll(&before));
  ASSERT_TRUE(WaitFor(120s, [&] { return BlockWrites() >= 10; }));
  box->SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{.silent = true});
  // The next block reaches the box after it fell silent: the box holds it, unanswered.
  const size_t silentFrom = BlockWrites();
  ASSERT_TRUE(WaitFor(120s, [&] { return BlockWrites() > silentFrom; }));
  server->Stop();
  const int unanswered = boxsim::ParseRequest(box->LogOf(RequestKind::kBlockWrite).back().bytes).data[0];
  std::set<int> held;
  const boxsim::BoxState now = box->State();
  for (int m = 0; m < boxsim::kModuleCount; ++m)
    if (now.blocks[m] == saved.blocks[m]) held.insert(m);
  ASSERT_EQ(held.count(unanswered), 1u);
  held.erase(unanswered);
  std::string confirmed;
  for (int m : held)
    if (!held.count(m - 1))
      confirmed += (confirmed.empty() ? "" : ", ") + std::to_string(m + 1);
    else if (!held.count(m + 1))
      confirmed += "-" + std::to_string(m + 1);

  std::string log;
  const std::string said =
      "link lost: The write to the device stopped: the link went. Modules the device confirmed: " +
      confirmed + " (" + std::to_string(held.size()) +
      "/26); sent, not confirmed: " + std::to_string(unanswered + 1) +
      ". The device now holds only part of it.";
  EXPECT_TRUE(WaitFor(120s, [&] { return (log = ProgramLog()).find(said) != std::string::npos; }))
      << "expected: " << said << "\n"
      << log;
  EXPECT_TRUE(Offline(SettledShot(at::kPageBar, Offline, 60s))) << "the status never showed offline";
  // The message is a window of its own over the main window (the wait pop-up has gone).
  ASSERT_TRUE(WaitFor(60s, [&] {
    for (const std::string& id : ShownWindows())
      if (!before.count(id)) return true;
    return false;
  })) << "no message";
  Shot("ending-box-gone");

  ASSERT_EQ(::kill(program, SIGTERM), 0);
  EXPECT_EQ(ExitCode(60s), 0) << ProgramLog();
  EXPECT_NE(ProgramLog().find("end request: closing"), std::string::npos) << ProgramLog();
  ExpectNoSanitizerReport();
}

// A session manager's SIGKILL cuts a write-all to a box that answers half a second late: the next
// start says, in its log and by a message, that the last write to the box did not finish, from a
// module no later than the first one the box does not hold. That start's own write-all, which the
// box confirms to its end, leaves nothing for the start after it to say.
TEST_F(Ending, AWriteAllCutByAKillIsSaidAtTheNextStart) {
  std::set<std::string> before;
  ASSERT_NO_FATAL_FAILURE(StartWriteAll(&before));
  ASSERT_TRUE(WaitFor(120s, [&] { return BlockWrites() >= 5; }));
  ASSERT_NO_FATAL_FAILURE(Kill());
  // Modules written, each once however often it went out.
  std::set<int> modules;
  for (const LoggedRequest& e : box->LogOf(RequestKind::kBlockWrite))
    modules.insert(boxsim::ParseRequest(e.bytes).data[0]);
  const size_t written = modules.size();
  ASSERT_LT(written, static_cast<size_t>(boxsim::kModuleCount)) << "the write was over before the kill";
  int firstNotHeld = 0;
  while (firstNotHeld < boxsim::kModuleCount && box->GetBlock(firstNotHeld) == saved.blocks[firstNotHeld])
    ++firstNotHeld;

  box->SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{});
  box->ClearLog();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const std::regex said(
      "start: The last write to the device did not finish: from module ([0-9]+) of 26 on, the device did not "
      "confirm it");
  std::smatch found;
  std::string log;
  ASSERT_TRUE(WaitFor(60s, [&] { return std::regex_search(log = ProgramLog(), found, said); })) << log;
  // Every module before the one named went out and was confirmed; the program had noted at least
  // every module but the last one written.
  const int named = std::stoi(found[1].str());
  EXPECT_LE(named - 1, firstNotHeld) << "the box does not hold module " << firstNotHeld + 1 << "\n" << log;
  EXPECT_GE(named, static_cast<int>(written)) << written << " modules were written\n" << log;
  Shot("ending-write-all-unfinished");
  EXPECT_TRUE(AnswerMessage("zorbel")) << "no message";

  // The same file written again, to a box that confirms every module, and the program killed once
  // the box has confirmed the last.
  FocusMainWindow();
  const std::string mainControl = SettledShot(at::kRightPanel).Region(at::kRightPanel);
  Click(at::kSystemSettingX, at::kRightButtonY);
  SettledShot(at::kRightPanel, [&](const Picture& p) { return p.Region(at::kRightPanel) != mainControl; });
  box->ClearLog();
  ASSERT_NO_FATAL_FAILURE(UploadTheFirstFile());
  ASSERT_NO_FATAL_FAILURE(Kill());
  EXPECT_FALSE(fs::exists(home / "state" / "zorbel" / "write-all.mark")) << "a finished write left its mark";

  box->ClearLog();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  EXPECT_EQ(ProgramLog().find("did not finish"), std::string::npos) << ProgramLog();
  ExpectNoSanitizerReport();
}

// Two logins of one user: a second copy of the program, with a runtime folder of its own (so the
// first copy does not turn it away) but the same home, starts while the first writes the file to
// the box. It finds no box (a network of its own) and is ended by SIGTERM during its search. It
// says nothing of the first copy's write and leaves its mark, which the first copy removes once
// the box has confirmed the whole file; its log says that it ended, with no box linked.
TEST_F(Ending, ASecondCopyLeavesTheWriteAllMarkOfTheFirstToIt) {
  const std::string unshare = FindProgram("unshare");
  if (unshare.empty()) GTEST_SKIP() << "unshare is missing";
  std::set<std::string> before;
  ASSERT_NO_FATAL_FAILURE(StartWriteAll(&before));
  // The box asks for every write again: the first copy keeps writing, its mark in place.
  boxsim::LinkPolicy again;
  again.writeAnswer = boxsim::kAnswerAA;
  box->SetPolicy(boxsim::Link::kTcp, again);
  const fs::path mark = home / "state" / "zorbel" / "write-all.mark";
  ASSERT_TRUE(WaitFor(60s, [&] { return fs::exists(mark); })) << "the first copy wrote no mark";

  fs::create_directories(home / "run2");
  const fs::path secondLog = home / "second.log";
  ::setenv("XDG_RUNTIME_DIR", (home / "run2").c_str(), 1);
  std::string trouble;
  const pid_t second = guitest::StartOnDisplay({unshare, "--net", (ProgramFolder() / "zorbel").string()},
                                               secondLog.string(), display, &trouble);
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  ASSERT_GT(second, 0) << trouble;
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      guitest::Reap(pid);
    }
  } reaper{second};
  // Its search is on: its main window and the search's.
  ASSERT_TRUE(WaitFor(120s, [&] { return xlook::ViewableOf(display, second).size() >= 2; }))
      << ReadFile(secondLog);
  EXPECT_EQ(ReadFile(secondLog).find("did not finish"), std::string::npos) << ReadFile(secondLog);
  EXPECT_TRUE(fs::exists(mark)) << "the second copy took the first copy's mark";

  ASSERT_EQ(::kill(second, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(WaitFor(60s, [&] { return ::waitpid(second, &status, WNOHANG) == second; }))
      << "the second copy outlived its SIGTERM";
  guitest::ForgetChild(second);
  reaper.pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string said = ReadFile(secondLog);
  EXPECT_NE(said.find("signal 15: no box is linked: ending"), std::string::npos) << said;
  EXPECT_EQ(said.find("did not finish"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(mark)) << "the second copy's end took the first copy's mark";

  // The box confirms again, and at once: what follows is the mark's going with the write's end.
  box->SetPolicy(boxsim::Link::kTcp, boxsim::LinkPolicy{});
  ASSERT_TRUE(WaitFor(300s, [&] { return HoldsModules(saved) && !fs::exists(mark); }))
      << "the first copy's write never ended, or left its mark\n"
      << ProgramLog();
  EXPECT_EQ(ProgramLog().find("did not finish"), std::string::npos) << ProgramLog();
  ExpectNoSanitizerReport();
}

}  // namespace
}  // namespace e2e
