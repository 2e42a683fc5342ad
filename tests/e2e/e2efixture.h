// What every end-to-end scenario shares: the test's X server, the simulated box on 127.0.0.1:8899,
// the program started from a folder of the test's own, screenshots, and the user's mouse and keys
// through xdotool. Windows, their names, places and the focus are read from the X server itself
// (xlook.h). Scenario files include it and add their tests on `EndToEnd`.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/streambox.h"
#include "tests/boxsim/wire.h"
#include "tests/gui/process.h"

namespace boxsim {
// Links by name in the tests' messages.
inline void PrintTo(Link link, std::ostream* os) { *os << LinkName(link); }
}  // namespace boxsim

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using boxsim::LoggedRequest;
using boxsim::RequestKind;

constexpr std::uint16_t kPort = 8899;

// ---- processes and files ----------------------------------------------------------------------

using guitest::FindProgram;
using guitest::ReadFile;
using guitest::Shell;
using guitest::Spawn;

// Polls `done` until it holds or the deadline passes; the machine may be busy, so deadlines are long.
inline bool WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done) {
  return guitest::WaitFor(timeout, done, 100ms);
}

// Other work that keeps every core busy while it lives, so the program, the window manager and the
// X server each take in what happens later than they would on an idle machine.
class BusyCores {
 public:
  BusyCores();
  ~BusyCores();
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::vector<pid_t> m_loops;
};

// ---- screenshots ------------------------------------------------------------------------------

struct Rect {
  int x, y, w, h;
};
// "x,y wxh", for the tests' messages.
std::ostream& operator<<(std::ostream& os, const Rect& r);

// The whole screen, read in the main window's coordinates: `left`, `top` is the window's top-left
// pixel on the screen when the picture was taken.
struct Picture {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::string pixels;  // RGB, 8 bits a sample
  unsigned Rgb(int x, int y) const {
    const size_t i = (static_cast<size_t>(y + top) * width + x + left) * 3;
    return (static_cast<unsigned char>(pixels[i]) << 16) | (static_cast<unsigned char>(pixels[i + 1]) << 8) |
           static_cast<unsigned char>(pixels[i + 2]);
  }
  std::string Region(Rect r) const;
  // Pixels of the rectangle for which `pick` holds.
  int Count(Rect r, const std::function<bool(int red, int green, int blue)>& pick) const;
};

// Where things are in the main window (it has no frame around it), from its top-left corner.
namespace at {
constexpr Rect kPageBar{0, 40, 960, 40};
constexpr Rect kPage{0, 80, 960, 220};
constexpr Rect kGraph{0, 340, 960, 267};
constexpr Rect kStatusLabel{731, 48, 64, 22};
constexpr int kPageButtonY = 59;
// Centres of the page buttons 0..10 (music ... user EQ limits).
constexpr int kPageButtonX[11] = {39, 104, 170, 235, 300, 366, 431, 496, 561, 627, 694};
constexpr int kConnectX = 824, kConnectY = 62;
constexpr int kCloseX = 1177, kCloseY = 15;
// Effect page: echo A, echo B and reverb buttons.
constexpr int kEffectButtonX = 52;
constexpr int kEffectButtonY[3] = {122, 150, 178};
// The graph's plot area on the screen.
constexpr int kPlotLeft = 35, kPlotTop = 350, kPlotWidth = 915, kPlotHeight = 237;
// Music band columns: left edge of column 0's fields, the step to the next column, field rows.
constexpr int kBandFieldX = 84, kBandStep = 62, kGainFieldY = 111, kFreqFieldY = 251;
// Column 0's gain slider and Q field.
constexpr int kGainSliderX = 65, kQFieldY = 272;
// The right panel: its page buttons and, on the main control page, the mode buttons 1 and 2.
constexpr Rect kRightPanel{960, 80, 240, 527};
constexpr int kMainControlX = 1023, kSystemSettingX = 1137, kRightButtonY = 58;
constexpr int kModeButtonX[2] = {980, 1014};
constexpr int kModeButtonY = 323;
// The system settings page's preset files: the list's first row, the file-name box, and the
// buttons that load a file and write it to the box, and save the document into a file.
constexpr int kFirstFileX = 1100, kFirstFileY = 357;
constexpr int kFileNameX = 1113, kFileNameY = 541;
constexpr int kUploadX = 1024, kSaveFileX = 1136, kFileButtonY = 570;
// Its mode save button, which saves the editor's settings into the box's current mode.
constexpr int kSaveModeX = 1136, kSaveModeY = 310;
// The tool strip's "EQ重置", and its right-side button (on the music page the right channel).
constexpr int kEqResetX = 847, kEqResetY = 319;
constexpr int kRightSideX = 336;
// The question box opens centred over the main window: where it stands, and its OK button.
constexpr Rect kQuestion{490, 249, 221, 109};
constexpr int kQuestionOkX = kQuestion.x + 50, kQuestionOkY = kQuestion.y + 78;
// The music page's high-pass type list: its button, where its list opens, and its item 8.
constexpr int kHighPassTypeX = 880, kHighPassTypeY = 94;
constexpr Rect kHighPassList{845, 104, 120, 130};
constexpr int kHighPassItemX = 900, kHighPassItemY = 222;
}  // namespace at

// ---- the box ----------------------------------------------------------------------------------

// Module and parameter of an image word.
std::pair<int, int> ModuleParamOf(int word);

// The music EQ, left channel: band `band`'s field `field` (0 type, 1 frequency, 2 gain, 3 Q).
inline std::pair<int, int> MusicBandWord(int band, int field) { return {0, 10 + 5 * band + field}; }

constexpr int kVolumeModule = 25, kMusicVolume = 1, kMaxMusicVolume = 4;
// Where the drag of music band 4 (EndToEnd::DragBand) leaves its frequency and gain words.
constexpr int kDraggedFreqIndex = 104, kDraggedGainIndex = 156;
constexpr int kLimitsModule = 21, kFirstLimitWord = 31, kLastLimitWord = 42;

// A box that sounds like one in use: every EQ band a peak at its usual frequency with a gain and Q
// of its own (so that each route draws a curve of its own), open crossovers and room on the volumes.
boxsim::BoxState SeededBox();

bool SameWrite(const LoggedRequest& e, int module, int param);

// ---- the fixture ------------------------------------------------------------------------------

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override;

  void TearDown() override;

  // The program runs as a link in the test's folder: its preset files go to a "Mode" folder beside
  // it, which is then this test's own and never the build tree's. A test may install it instead.
  // Its standard output and error go to `out`, by default the log ProgramLog reads.
  void StartProgram(const fs::path& out = {});
  fs::path ProgramFolder() const { return home / "bin"; }
  // The folder of preset files that the program's data folder ($XDG_DATA_HOME) holds.
  fs::path UserModeFolder() const { return home / "data" / "zorbel" / "Mode"; }

  // Installs the program from its build tree into a prefix of this test's own, as
  // `cmake --install build --prefix ...` does; the program then started is the installed one.
  void Install();

  // Types a file name on the system settings page and saves the document with "保存数据到电脑"; waits
  // for `file` to hold a whole preset and for the list to show it.
  void SavePresetFile(const fs::path& file, const std::string& name);

  // The screen pixel of a unit of the program's own (96-dpi) coordinates at `scale`, as the
  // program maps them.
  static int Px(int units, double scale) { return static_cast<int>(std::floor(units * scale + 0.5)); }
  static Rect Px(Rect r, double scale) {
    const int x = Px(r.x, scale), y = Px(r.y, scale);
    return {x, y, Px(r.x + r.w, scale) - x, Px(r.y + r.h, scale) - y};
  }

  // Drags the handle of music band 4 on the graph right and up, as a user does, in units of the
  // window shown at the test's scale: over it (it takes the band), press, move in steps, release.
  static constexpr int kDragBand = 3;
  void DragMusicBand();

  // Takes the music page's band 4 by its handle on the graph and drags it right and up in steps,
  // all in units of the window shown at the test's scale. The box ends holding the drag's last values (which
  // the tests compare across scales), and the band's fields show them; the screen is kept as `label`.
  void DragBand(const std::string& label);

  // Starts the window manager `wm` (openbox, metacity ...) on the test's display and waits until it
  // manages the screen: the root names a check window that names itself. It starts only on a display
  // that takes clients, and again (up to three times) when it ended saying it could not open one
  // that does. False when the manager is not installed or never took the screen; its output goes to
  // <wm>.log in the test's folder, and the test's own word on what went wrong follows it there.
  bool StartWindowManager(const std::string& wm);

  std::string ProgramLog() { return ReadFile(home / "zorbel.log"); }
  // The program's windows on the screen.
  std::set<std::string> ShownWindows();
  // The sanitizer build's program reports what it found in its log.
  void ExpectNoSanitizerReport();

  // The exit code once the program ends, -1 while it runs.
  int ExitCode(std::chrono::milliseconds wait);

  bool Running() { return program > 0 && ::waitpid(program, nullptr, WNOHANG) == 0; }

  Picture Shot(const std::string& label = "");

  // A screenshot once `region` has stopped changing (two grabs alike) and `ready` holds for it.
  Picture SettledShot(Rect region, const std::function<bool(const Picture&)>& ready = nullptr,
                      std::chrono::milliseconds timeout = 60s);

  // Gives the main window the keyboard, as a window manager would when the user clicks it (pop-ups
  // such as the search window are windows of their own, and with no window manager the focus does
  // not come back by itself when they close).
  void FocusMainWindow();

  // The id of the shown window titled `title`, or empty.
  std::string WindowTitled(const std::string& title);

  // Waits until `done` holds, checking it again as soon as a window on the screen comes, changes or
  // goes, and as often as WaitFor besides.
  bool WaitForWindows(std::chrono::milliseconds timeout, const std::function<bool()>& done);

  // Waits for the window titled `title` (a message box, a question) and presses Return in it,
  // which takes its default button; FALSE when none came up or it stayed.
  bool AnswerWithReturn(const std::string& title, std::chrono::milliseconds timeout = 60s);

  // Clicks at x, y and waits until the question box shows over the middle of the main window; what
  // its place shows then, or empty when nothing came up.
  std::string AskQuestion(int x, int y);
  // Waits until the question's place no longer shows the question `asked`.
  bool QuestionGone(const std::string& asked);

  void X(const std::string& args) { Shell("xdotool " + args + " 2>/dev/null"); }

  // The main window's top-left pixel on the screen. Every place a test points at or reads is in
  // the window's pixels and counted from here: read once the window shows, and again (Reorigin)
  // after the test moved the window.
  struct Point {
    int x = 0, y = 0;
  };
  Point Origin();
  // Reads the main window's place once it shows and a window manager has put it there: two reads
  // a while apart agree.
  void Reorigin();
  // The main window's X id, empty while it does not show.
  std::string MainWindow();
  // The one shown window of the program besides the main window; empty until there is one.
  std::string OnePopUp();
  // A click on the main window's own maximise button, left of its close button in the title strip,
  // wherever the window is and however wide it is now.
  void ClickMaximise();
  // The work area the window manager gives the desktop's windows (that of the first desktop);
  // empty where it names none.
  Rect WorkArea();
  // A window's top-left pixel on the screen and its size, as the X server has them, whatever frame
  // a manager put around it (xdotool counts a place a manager reports inside its frame twice).
  std::optional<Rect> WindowPlace(const std::string& id);
  // Waits until window `id` stands moved by dx, dy from `start`; otherwise fails, saying where it
  // went instead.
  ::testing::AssertionResult MovedBy(const std::string& id, const Rect& start, int dx, int dy);
  // The xdotool command that moves the pointer to x, y of the main window.
  std::string MouseTo(int x, int y);
  void Click(int x, int y) { X(MouseTo(x, y) + " sleep 0.2 click 1"); }
  // Clicks a value field, replaces its text by `text` and enters it.
  void TypeIntoField(int x, int y, const std::string& text);
  // The same, the field keeping the focus and the typed text.
  void TypeIntoFieldAndLeaveIt(int x, int y, const std::string& text);
  // What the desktop's clipboard holds, as another program reads it.
  std::string Clipboard();

  // "设备已连接" is drawn green, "设备未连接" a light red; the window shown at `scale`.
  static bool StatusIs(const Picture& p, bool online, double scale);
  static bool Online(const Picture& p) { return StatusIs(p, true, 1); }
  static bool Offline(const Picture& p) { return StatusIs(p, false, 1); }

  // Waits until the program has nothing more to send: two status reads in a row reach the box after
  // the first `from` requests of its log (the status is read only when nothing else waits).
  bool WaitIdle(size_t from, std::chrono::milliseconds timeout = 60s);
  size_t Logged() const { return box->Log().size(); }

  // The links the requests in the box's log came over.
  std::set<boxsim::Link> LinksUsed();

  std::vector<LoggedRequest> Requests();

  // Waits for the last request of the read-back (hidden system item 34) and the "online" status.
  // `searching` runs once the program has reached the box's port, while the search window is up.
  void StartAndWaitOnline(const std::function<void()>& searching = nullptr);

  // The read-back after a link, all of it over `link`: the link request, then the whole memory in
  // its documented order (the modules, over USB HID in pieces, the mode names, the system items,
  // the hidden mode names and the hidden items). Before the link only status reads may come (the
  // search asks who is there).
  void ExpectReadBack(boxsim::Link link);

  // Clicks a page button and waits until the page area shows something new and settles.
  Picture ShowPage(int x, int y, const std::string& before);

  // Clicks the close button of the title strip until the program ends; the exit code.
  int CloseFromTitleStrip();

  // The first file chosen in the list, "上传数据到设备", and Yes to the question: the file is loaded
  // and every module written to the box; returns once the volumes are read back after them.
  void UploadTheFirstFile();
  // Saves the box's settings to a preset file, changes a value, then loads the file and writes it to
  // the box with "上传数据到设备"; `beforeUpload` runs right before the upload (a link fault, say). The
  // box ends holding what the file holds and the program runs on.
  void PresetRoundTrip(const std::function<void()>& beforeUpload);
  // The same on the link that is up.
  void WriteAPresetToTheBox(const std::function<void()>& beforeUpload);

  // Changes every word of the box's modules from what `saved` holds, so that the box holds those
  // modules again only once each of them is written.
  void ChangeEveryModule(const boxsim::BoxState& saved);
  // The box answers every request over TCP this late.
  void SlowBox(std::uint64_t micros);
  size_t BlockWrites() { return box->LogOf(RequestKind::kBlockWrite).size(); }
  // Saves the preset `name` in the program's folder, changes every module of the box from what it
  // held (`saved`), and has the file written to a box that answers half a second late, as the
  // system settings page's upload and its question do; returns once the question is answered.
  // `shown`, where given: the windows up before the write, so that its wait pop-up can be told.
  void BeginWriteAllToASlowBox(const std::string& name, boxsim::BoxState* saved,
                               std::set<std::string>* shown = nullptr);
  bool HoldsModules(const boxsim::BoxState& saved);

  // Variables of the program's environment besides the test's own: name, value.
  std::vector<std::pair<std::string, std::string>> programEnvironment;
  // The test's screen, more options of its server, and the scale the program shows its windows at.
  std::string screen = "1280x720x24";
  double scale = 1;
  std::vector<std::string> serverOptions;
  std::string name, display;
  fs::path home, installed;
  guitest::XvfbServer xvfb;
  pid_t program = -1;
  pid_t windowManager = -1;     // StartWindowManager
  std::optional<Point> origin;  // Origin
  std::unique_ptr<boxsim::BoxEngine> box;
  std::unique_ptr<boxsim::TcpBox> server;
};

}  // namespace e2e
