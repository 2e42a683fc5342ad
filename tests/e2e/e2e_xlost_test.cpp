// The editor when its X server goes: with a question open, and right after a band drag while it is
// also asked to end, it ends by itself within seconds, says why in its log and is never killed by
// a signal of its own (a crash), even with its standard error blocked. What it was writing to the
// box (a write-all, a drag's last values) reaches the box first, or the log says what did not.
// Also a question stays with the window that asked it on a desktop: transient for the main window,
// and behind another program the user clicked after it showed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "tests/e2e/desktopwindows.h"

namespace {

using namespace e2e;

// The exit status of a program whose display went.
constexpr int kDisplayLostExit = 4;

class LostDisplay : public DesktopWindows {
 protected:
  // The window `window` is transient for, as xprop shows it; 0 for none.
  Id TransientFor(Id window) {
    const std::string line = Shell("xprop -id " + std::to_string(window) + " WM_TRANSIENT_FOR 2>/dev/null");
    const size_t at = line.find("# 0x");
    return at == std::string::npos ? 0 : IdOf(line.substr(at + 2), 16);
  }

  void LoseTheServerMidWriteAll(bool silence);

  // Stops the test's X server, as when the desktop session ends, and waits for the program to end
  // by itself: it is gone within `within` (it spun or hung on the dead connection before), ended
  // by its own exit rather than a signal, and its log says the display went. `alsoEnding`: the
  // program was asked to end as well, and may have done so before it saw the server go.
  void ExpectEndsWithTheServer(std::chrono::seconds within, bool alsoEnding = false) {
    xvfb.Stop();
    int status = 0;
    const bool ended = WaitFor(within, [&] { return ::waitpid(program, &status, WNOHANG) == program; });
    if (!ended) {
      ADD_FAILURE() << "still running " << within.count() << " s after the X server went\n"
                    << guitest::ThreadsOf(program) << ProgramLog();
      return;
    }
    program = -1;
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << ProgramLog();
    ASSERT_TRUE(WIFEXITED(status));
    if (alsoEnding && WEXITSTATUS(status) == 0) return;
    EXPECT_EQ(WEXITSTATUS(status), kDisplayLostExit) << ProgramLog();
    EXPECT_NE(ProgramLog().find("the display " + display + " is gone"), std::string::npos) << ProgramLog();
  }
};

// Under openbox, with another program beside it: the write-all's question "上传模式到设备" is
// transient for the main window, and goes behind the other program once the user clicks that.
// Then, the question still open, the X server goes.
TEST_F(LostDisplay, TheWriteAllQuestionGoesBehindAnotherProgramAndTheProgramEndsWithItsServer) {
  for (const char* p : {"openbox", "xmessage", "xprop"})
    if (FindProgram(p).empty()) GTEST_SKIP() << p << " is missing";
  ASSERT_TRUE(StartWindowManager("openbox")) << ReadFile(home / "openbox.log");
  const Id otherWindow = StartOtherProgram();
  ASSERT_NE(otherWindow, 0u);

  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_NO_FATAL_FAILURE(SavePresetFile(ProgramFolder() / "Mode" / "e2e-xlost.zbdat", "e2e-xlost"));
  Click(at::kFirstFileX, at::kFirstFileY);
  Click(at::kUploadX, at::kFileButtonY);
  std::string shown;
  ASSERT_TRUE(WaitFor(60s, [&] { return !(shown = WindowTitled("上传模式到设备")).empty(); }))
      << "no question before the write";
  const Id question = IdOf(shown);
  const Id main = MainWindow();
  EXPECT_EQ(TransientFor(question), main) << "the question is not transient for the main window";
  ASSERT_TRUE(Above(question, main));

  // The user clicks the other program: it comes up over the question, which stays with its owner.
  X("mousemove --window " + std::to_string(otherWindow) + " 10 10 sleep 0.2 click 1");
  EXPECT_TRUE(Above(otherWindow, question)) << "the question stayed above the program clicked after it";
  EXPECT_TRUE(Above(question, main));
  EXPECT_FALSE(WindowTitled("上传模式到设备").empty()) << "the click answered the question";
  for (const LoggedRequest& e : Requests())
    EXPECT_NE(e.kind, RequestKind::kBlockWrite) << "written before the question was answered";

  ASSERT_NO_FATAL_FAILURE(ExpectEndsWithTheServer(30s));
  ExpectNoSanitizerReport();
}

// A band dragged, and right after it the program asked to end (the session's SIGTERM) as its X
// server goes: no crash, and gone within seconds.
TEST_F(LostDisplay, TheServerGoingRightAfterABandDragAsTheProgramIsAskedToEndEndsIt) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  DragMusicBand();
  ::kill(program, SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndsWithTheServer(30s, true));
  ExpectNoSanitizerReport();
}

// The X server goes while a preset is being written to a box that answers half a second late, once
// the box has taken 5 of the 26 modules (`silence`: and the box stops answering then): the program
// writes the rest over the link alone (the link is not the display's) and then ends, or says in
// its log how many modules reached the box. What the next start will say follows the box too: the
// write-all's mark in the state folder is gone once the box holds the file, and otherwise names a
// module no later than the first one the box does not hold.
void LostDisplay::LoseTheServerMidWriteAll(bool silence) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  boxsim::BoxState saved;
  ASSERT_NO_FATAL_FAILURE(BeginWriteAllToASlowBox("e2e-xlost", &saved));
  constexpr size_t kTakenBeforeTheServerGoes = 5;
  ASSERT_TRUE(WaitFor(120s, [&] { return BlockWrites() >= kTakenBeforeTheServerGoes; }));
  ASSERT_LT(BlockWrites(), static_cast<size_t>(boxsim::kModuleCount)) << "the write was over first";
  if (silence) {
    boxsim::LinkPolicy silent;
    silent.silent = true;
    box->SetPolicy(boxsim::Link::kTcp, silent);
  }

  ASSERT_NO_FATAL_FAILURE(ExpectEndsWithTheServer(300s));
  const fs::path mark = home / "state" / "zorbel" / "write-all.mark";
  if (HoldsModules(saved)) {
    EXPECT_FALSE(fs::exists(mark)) << "the next start would say the write did not finish: " << ReadFile(mark);
    return;
  }
  int firstNotHeld = 0;
  while (box->GetBlock(firstNotHeld) == saved.blocks[firstNotHeld]) ++firstNotHeld;
  const std::string marked = ReadFile(mark);
  EXPECT_TRUE(!marked.empty() && std::stoi(marked) <= firstNotHeld)
      << "the mark names module \"" << marked << "\" and the box does not hold module " << firstNotHeld;
  const std::string log = ProgramLog();
  std::smatch said;
  ASSERT_TRUE(std::regex_search(log, said,
                                std::regex("display lost: The write to the device stopped.*\\((\\d+)/26\\)")))
      << "the box holds " << BlockWrites() << " block writes of 26 and the log does not say so\n"
      << log;
  // A module the box took without answering may have reached it unconfirmed.
  EXPECT_LE(std::stoul(said[1]), BlockWrites());
}

TEST_F(LostDisplay, TheServerGoingMidWriteAllLeavesTheBoxWithTheWholeFileOrSaysHowFarItGot) {
  LoseTheServerMidWriteAll(false);
}

TEST_F(LostDisplay, TheServerGoingMidWriteAllWithTheBoxSilentSaysHowFarItGot) {
  LoseTheServerMidWriteAll(true);
}

// A band dragged on a box that answers 3 s late, and the X server gone as soon as the page shows
// the drag's end: the drag's last values reach the box before the program ends, or the log names
// the edits that did not.
TEST_F(LostDisplay, TheServerGoingRightAfterABandDragLeavesTheLastValuesOnTheBoxOrSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const auto freq = MusicBandWord(kDragBand, 1);
  const auto gain = MusicBandWord(kDragBand, 2);
  const Rect gainField = {at::kBandFieldX - 28 + kDragBand * at::kBandStep, at::kGainFieldY - 8, 56, 16};
  const std::string before = SettledShot(at::kPage).Region(gainField);
  SlowBox(3'000'000);
  DragMusicBand();
  // The page has taken the whole drag in once its gain field shows a new value and keeps it.
  SettledShot(gainField, [&](const Picture& p) { return p.Region(gainField) != before; });

  ASSERT_NO_FATAL_FAILURE(ExpectEndsWithTheServer(300s));
  if (box->Word(freq.first, freq.second) == kDraggedFreqIndex &&
      box->Word(gain.first, gain.second) == kDraggedGainIndex)
    return;
  const std::string log = ProgramLog();
  EXPECT_TRUE(log.find("display lost: ") != std::string::npos &&
              (log.find("Edits not sent") != std::string::npos ||
               log.find("Edits sent, not confirmed") != std::string::npos))
      << "the box holds frequency " << box->Word(freq.first, freq.second) << " and gain "
      << box->Word(gain.first, gain.second) << " of " << kDraggedFreqIndex << " and " << kDraggedGainIndex
      << " and the log does not say so\n"
      << log;
}

// The line that says the display went goes to the program's standard error, and that may block
// (a pipe nobody reads any more, a log on a stalled disk): the program ends all the same.
TEST_F(LostDisplay, AStandardErrorThatBlocksDoesNotKeepTheProgramFromEnding) {
  const fs::path pipe = home / "stderr.fifo";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0) << std::strerror(errno);
  ASSERT_NO_FATAL_FAILURE(StartProgram(pipe));
  // The pipe filled up to its last byte: the next line the program writes there waits for a reader.
  const int filler = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0) << std::strerror(errno);
  const char byte = 'x';
  while (::write(filler, &byte, 1) == 1) {
  }
  xvfb.Stop();
  int status = 0;
  const bool ended = WaitFor(120s, [&] { return ::waitpid(program, &status, WNOHANG) == program; });
  ::close(filler);
  ::close(reader);
  ASSERT_TRUE(ended) << "still running, its standard error full, after the X server went\n"
                     << guitest::ThreadsOf(program);
  program = -1;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kDisplayLostExit);
}

}  // namespace
