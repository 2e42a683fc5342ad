// While the box is read or written nothing the user does is lost: the main window takes no input
// during a read-back (at start-up and after 联机), a wait pop-up stays up against the desktop's
// close, and a logout's SIGTERM or a terminal's Ctrl+C lets a write-all end before the program does.
#include <signal.h>

#include <thread>

#include "tests/e2e/deleterequest.h"
#include "tests/e2e/e2efixture.h"

namespace e2e {
namespace {

// Where the main window shows what the user's input would change, clear of the wait pop-up in its
// middle: the page bar, the left of the page (band 1's fields) and the left of the graph.
constexpr Rect kUntouched[] = {at::kPageBar, {0, 80, 400, 220}, {0, 340, 420, 267}};

class Busy : public EndToEnd {
 protected:
  bool ReadBackEnded() {
    const boxsim::Bytes last = boxsim::ReadItemRequest(34);
    for (const LoggedRequest& e : box->Log())
      if (e.bytes == last) return true;
    return false;
  }

  // From Hold until Release, the box asks for every module read again instead of answering it: a
  // read-back begun meanwhile stands still at its first module, for as long as the test's input
  // takes, and the link stays up. Then it answers the rest at once.
  void Hold() {
    box->AddFault(boxsim::Link::kTcp,
                  boxsim::Fault::Replace(boxsim::kAnswerAA).For(RequestKind::kReadModule).Always());
  }
  void Release() { box->ClearFaults(boxsim::Link::kTcp); }

  // Once the read-back has begun, held: a click on 动态均衡, a drag of band 4 on the graph and 9.0 typed
  // into band 1's gain field change nothing the main window shows, and nothing is sent; `when` names
  // the read-back. The box holds the read-back until the input is checked, or the check proves
  // nothing.
  void InputDuringReadBack(const std::string& when) {
    ASSERT_TRUE(box->WaitFor(
        [](const std::vector<LoggedRequest>& log) {
          for (const LoggedRequest& e : log)
            if (e.kind == RequestKind::kReadModule) return true;
          return false;
        },
        240s))
        << when << ": no read-back";
    // The search window that handed the link over is gone by now.
    std::this_thread::sleep_for(1s);
    const Picture before = Shot();
    Click(at::kPageButtonX[1], at::kPageButtonY);
    DragMusicBand();
    TypeIntoField(at::kBandFieldX, at::kGainFieldY, "9.0");
    std::this_thread::sleep_for(1s);
    const Picture after = Shot("busy-" + when);
    const bool ended = ReadBackEnded();
    Release();
    ASSERT_FALSE(ended) << when << ": the read-back ended before the input was checked";
    for (const Rect& r : kUntouched)
      EXPECT_TRUE(after.Region(r) == before.Region(r)) << when << ": input taken at " << r.x << "," << r.y;
    const double s = scale;
    auto online = [s](const Picture& p) { return StatusIs(p, true, s); };
    ASSERT_TRUE(online(SettledShot(at::kPage, online, 240s))) << when << ": the status never showed online";
    for (const LoggedRequest& e : Requests())
      EXPECT_NE(e.kind, RequestKind::kParamWrite) << when << ": an edit reached the box";
  }

  // Saves a preset, changes every module of the box, and starts writing the file to the slow box;
  // returns when the wait pop-up is up with modules still to write. `popUp` is its X window.
  void StartWriteAll(std::string* popUp) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
    std::set<std::string> main;
    ASSERT_NO_FATAL_FAILURE(BeginWriteAllToASlowBox("e2e-busy", &saved, &main));
    ASSERT_TRUE(WaitFor(30s, [&] {
      for (const std::string& id : ShownWindows())
        if (!main.count(id)) *popUp = id;
      return !popUp->empty();
    })) << "no wait pop-up";
    ASSERT_LT(BlockWrites(), static_cast<size_t>(boxsim::kModuleCount))
        << "the write was over before the test went on";
  }

  // `signo` during the write-all: the program says it is finishing, the box gets every module, then
  // the program ends as its own close ends it.
  void SignalEndsAfterTheWrite(int signo) {
    ASSERT_EQ(::kill(program, signo), 0);
    ASSERT_TRUE(WaitFor(60s, [&] { return ProgramLog().find("finishing") != std::string::npos; }))
        << ProgramLog();
    const int code = ExitCode(300s);
    EXPECT_TRUE(HoldsModules(saved)) << "the program ended before the box held the file, after "
                                     << box->LogOf(RequestKind::kBlockWrite).size() << " block writes";
    EXPECT_EQ(code, 0) << ProgramLog();
    ExpectNoSanitizerReport();
  }

  boxsim::BoxState saved;
};

// Input during the read-back after linking, at start-up and after 联机, is not taken; with nothing in
// progress, SIGTERM ends the program at once.
TEST_F(Busy, InputDuringAReadBackIsNotTaken) {
  Hold();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(InputDuringReadBack("start"));

  // 联机 while linked unlinks; pressed again, it searches and links anew.
  ASSERT_TRUE(WaitIdle(Logged()));
  Click(at::kConnectX, at::kConnectY);
  ASSERT_TRUE(WaitFor(60s, [&] { return Offline(Shot()); })) << "the unlink never showed";
  box->ClearLog();
  Hold();
  ASSERT_TRUE(WaitFor(60s, [&] {
    Click(at::kConnectX, at::kConnectY);
    return box->WaitForRequests(1, 3s);
  })) << "联机 started no search";
  ASSERT_NO_FATAL_FAILURE(InputDuringReadBack("relink"));

  ASSERT_TRUE(WaitIdle(Logged()));
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  EXPECT_EQ(ExitCode(30s), 0) << ProgramLog();
  ExpectNoSanitizerReport();
}

// The desktop's close sent to the write-all's wait pop-up leaves it up; then SIGINT (Ctrl+C in the
// terminal) waits for the write.
TEST_F(Busy, APopUpKeepsItsWaitAndCtrlCWaitsForTheWriteAll) {
  std::string popUp;
  ASSERT_NO_FATAL_FAILURE(StartWriteAll(&popUp));
  ASSERT_TRUE(SendDeleteRequest(display, std::stoul(popUp)));
  const size_t blocks = box->LogOf(RequestKind::kBlockWrite).size();
  ASSERT_TRUE(WaitFor(60s, [&] { return box->LogOf(RequestKind::kBlockWrite).size() > blocks + 1; }));
  EXPECT_TRUE(ShownWindows().count(popUp))
      << "the pop-up closed on the desktop's close, after " << blocks << " block writes";
  SignalEndsAfterTheWrite(SIGINT);
}

TEST_F(Busy, ALogoutWaitsForTheWriteAll) {
  std::string popUp;
  ASSERT_NO_FATAL_FAILURE(StartWriteAll(&popUp));
  SignalEndsAfterTheWrite(SIGTERM);
}

}  // namespace
}  // namespace e2e
