// The editor when its X server goes: with a question open, and right after a band drag while it is
// also asked to end, it ends by itself within seconds, says why in its log and is never killed by
// a signal of its own (a crash). Also a question stays with the window that asked it on a desktop:
// transient for the main window, and behind another program the user clicked after it showed.
#include <cstdlib>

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

}  // namespace
