// The text fields as a desktop user expects them: text copied and pasted with the desktop's
// clipboard, which another program (xclip) holds or reads.
#include <signal.h>

#include <cstdio>
#include <fstream>

#include "tests/e2e/e2efixture.h"

namespace {

using namespace e2e;

// Where the fields are in the main window.
namespace field {
// The system settings page's mode name box and the main control page's address and its apply button.
constexpr int kModeNameX = 1103, kModeNameY = 283;
constexpr int kFirstAddressFieldX = 980, kAddressY = 507;
constexpr int kApplyAddressX = 1080, kApplyAddressY = 536;
// The title strip's access-code field, which two clicks on the page bar's status label show.
constexpr int kCodeX = 1045, kCodeY = 15;
constexpr int kStatusLabelX = at::kStatusLabel.x + at::kStatusLabel.w / 2;
constexpr int kStatusLabelY = at::kStatusLabel.y + at::kStatusLabel.h / 2;
}  // namespace field

class Fields : public EndToEnd {
 protected:
  void SetUp() override {
    if (FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is missing";
    EndToEnd::SetUp();
  }
  void TearDown() override {
    for (pid_t owner : clipboardOwners) {
      ::kill(owner, SIGKILL);
      guitest::Reap(owner);
    }
    EndToEnd::TearDown();
  }

  // Another program of the desktop takes the clipboard with `text`; returns once it holds it.
  void PutOnTheClipboard(const std::string& text) {
    const fs::path file = home / "clipboard.txt";
    std::ofstream(file, std::ios::binary) << text;
    clipboardOwners.push_back(Spawn(
        {FindProgram("xclip"), "-quiet", "-display", display, "-selection", "clipboard", "-i", file.string()},
        (home / "xclip.log").string()));
    std::string read = text;  // as Shell gives it back
    while (!read.empty() && (read.back() == '\n' || read.back() == ' ')) read.pop_back();
    ASSERT_TRUE(WaitFor(30s, [&] { return Clipboard() == read; })) << "xclip never held the clipboard";
  }
  // Clicks a field, selects all of its text and presses `keys` (xdotool's names).
  void SelectAllAndPress(int x, int y, const std::string& keys) {
    X(MouseTo(x, y) + " sleep 0.2 click 1 sleep 0.3 key End shift+Home sleep 0.2 key " + keys);
  }

  std::vector<pid_t> clipboardOwners;
};

// A mode name and an address pasted from what another program put on the clipboard: the name box
// leaves out the characters the box cannot store and what passes its 20 bytes, the address field
// what is no part of an address; the box gets the name, and the program then links to the box at
// the pasted address.
TEST_F(Fields, ANameAndAnAddressPastedFromTheDesktopLeaveOutWhatTheFieldsRefuse) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  FocusMainWindow();
  const std::string panel = SettledShot(at::kRightPanel).Region(at::kRightPanel);
  Click(at::kSystemSettingX, at::kRightButtonY);
  SettledShot(at::kRightPanel, [&](const Picture& p) { return p.Region(at::kRightPanel) != panel; });

  ASSERT_NO_FATAL_FAILURE(PutOnTheClipboard("Stage{Mix}|~'\\Night夜2026 Live Version\n"));
  const auto namesBefore = box->State().names[0];
  SelectAllAndPress(field::kModeNameX, field::kModeNameY, "ctrl+v");
  Click(at::kSaveModeX, at::kSaveModeY);
  ASSERT_TRUE(AnswerWithReturn("Confirm")) << "no question before the mode save";
  const boxsim::Name expected = boxsim::NameField("StageMixNight2026 Li");
  std::vector<size_t> renamed;
  EXPECT_TRUE(WaitFor(60s,
                      [&] {
                        const auto names = box->State().names[0];
                        renamed.clear();
                        for (size_t i = 0; i < names.size(); ++i)
                          if (names[i] != namesBefore[i]) renamed.push_back(i);
                        return renamed.size() == 1 && names[renamed[0]] == expected;
                      }))
      << "slots renamed: " << renamed.size();

  // The box also answers at 127.0.0.2, where the program looks once that address is applied.
  boxsim::TcpBox second(*box, kPort, 2);
  ASSERT_TRUE(second.ok());
  ASSERT_NO_FATAL_FAILURE(PutOnTheClipboard("IP: 127.0.0.x2\n"));
  const std::string settings = SettledShot(at::kRightPanel).Region(at::kRightPanel);
  Click(at::kMainControlX, at::kRightButtonY);
  SettledShot(at::kRightPanel, [&](const Picture& p) { return p.Region(at::kRightPanel) != settings; });
  X(MouseTo(field::kFirstAddressFieldX, field::kAddressY) + " sleep 0.2 click 1 sleep 0.3 key ctrl+v");
  Click(field::kApplyAddressX, field::kApplyAddressY);
  EXPECT_TRUE(WaitFor(240s, [&] { return second.Accepted() > 0; })) << "nothing came to 127.0.0.2";
  EXPECT_TRUE(Online(SettledShot(at::kPageBar, Online, 240s))) << "no link at the pasted address";
  Shot("fields-pasted");
  second.Stop();
  EXPECT_TRUE(Running());
}

// A number field's value copied with Ctrl+C is what another program reads from the clipboard; the
// masked access-code field gives nothing away, neither by Ctrl+C nor by Ctrl+X, which leaves its
// text too.
TEST_F(Fields, ANumberFieldsValueIsCopiedAndTheCodeFieldCopiesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  FocusMainWindow();
  ASSERT_NO_FATAL_FAILURE(PutOnTheClipboard("before"));

  const Rect codeField{field::kCodeX - 35, field::kCodeY - 11, 70, 22};
  const std::string strip = SettledShot(codeField).Region(codeField);
  Click(field::kStatusLabelX, field::kStatusLabelY);
  Click(field::kStatusLabelX, field::kStatusLabelY);
  const Picture shown = SettledShot(
      codeField, [&](const Picture& p) { return p.Region(codeField) != strip; }, 30s);
  ASSERT_TRUE(shown.Region(codeField) != strip) << "the code field never showed";
  X(MouseTo(field::kCodeX, field::kCodeY) + " sleep 0.2 click 1 sleep 0.3 type 1234");
  X("sleep 0.2 key End shift+Home sleep 0.2 key ctrl+c sleep 0.2 key ctrl+x sleep 0.2 key Return");
  // A wrong code that is still there when Return leaves the field is said so.
  EXPECT_TRUE(AnswerWithReturn("zorbel")) << "the code field lost its text";
  EXPECT_EQ(Clipboard(), "before");

  const int gain = box->Word(MusicBandWord(0, 2).first, MusicBandWord(0, 2).second);
  char shownGain[32];
  std::snprintf(shownGain, sizeof shownGain, "%.1fdB", gain * 0.2 - 24);
  SelectAllAndPress(at::kBandFieldX, at::kGainFieldY, "ctrl+c");
  std::string copied;
  EXPECT_TRUE(WaitFor(30s, [&] { return (copied = Clipboard()) == shownGain; }))
      << "the clipboard holds \"" << copied << "\"";
  EXPECT_TRUE(Running());
}

}  // namespace
