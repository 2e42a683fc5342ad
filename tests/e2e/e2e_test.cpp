// The whole editor as a user meets it: the real program on an Xvfb display of its own, driven only
// through the X server (xdotool: mouse, keys, wheel), against the simulated box that this test
// serves on 127.0.0.1:8899, the program's default address. Results are read from the box (its
// request log and memory) and from screenshots, which are kept in the test output folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/datadefine.h"
#include "model/paramimage.h"
#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/streambox.h"
#include "tests/boxsim/wire.h"
#include "tests/e2e/deleterequest.h"
#include "tests/gui/process.h"

namespace {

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
bool WaitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done) {
  return guitest::WaitFor(timeout, done, 100ms);
}

// ---- screenshots ------------------------------------------------------------------------------

struct Rect {
  int x, y, w, h;
};

struct Picture {
  int width = 0, height = 0;
  std::string pixels;  // RGB, 8 bits a sample
  unsigned Rgb(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (static_cast<unsigned char>(pixels[i]) << 16) | (static_cast<unsigned char>(pixels[i + 1]) << 8) |
           static_cast<unsigned char>(pixels[i + 2]);
  }
  std::string Region(Rect r) const {
    std::string out;
    for (int y = r.y; y < r.y + r.h && y < height; ++y)
      out.append(pixels, (static_cast<size_t>(y) * width + r.x) * 3, static_cast<size_t>(r.w) * 3);
    return out;
  }
  // Pixels of the rectangle for which `pick` holds.
  int Count(Rect r, const std::function<bool(int red, int green, int blue)>& pick) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        const unsigned c = Rgb(x, y);
        n += pick(c >> 16, (c >> 8) & 0xFF, c & 0xFF) ? 1 : 0;
      }
    return n;
  }
};

// Where things are on the screen: the window sits at 0,0 with no frame around it.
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
std::pair<int, int> ModuleParamOf(int word) {
  for (int m = 0; m < kBlockModuleCount; ++m) {
    ModuleBlock b;
    GetModuleBlock(m, b);
    if (word >= b.base && word < b.base + b.words) return {m, word - b.base};
  }
  return {-1, -1};
}

// The music EQ, left channel: band `band`'s field `field` (0 type, 1 frequency, 2 gain, 3 Q).
std::pair<int, int> MusicBandWord(int band, int field) { return {0, 10 + 5 * band + field}; }

constexpr int kVolumeModule = 25, kMusicVolume = 1, kMaxMusicVolume = 4;
// Where the drag of music band 4 (EndToEnd::DragBand) leaves its frequency and gain words.
constexpr int kDraggedFreqIndex = 104, kDraggedGainIndex = 156;
constexpr int kLimitsModule = 21, kFirstLimitWord = 31, kLastLimitWord = 42;

// A box that sounds like one in use: every EQ band a peak at its usual frequency with a gain and Q
// of its own (so that each route draws a curve of its own), open crossovers and room on the volumes.
boxsim::BoxState SeededBox() {
  boxsim::BoxState s = boxsim::BoxState::Defaults();
  auto set = [&](int word, int value) {
    const auto [m, p] = ModuleParamOf(word);
    if (m >= 0 && p < static_cast<int>(s.blocks[m].size())) s.blocks[m][p] = static_cast<std::int16_t>(value);
  };
  for (int kind = 0; kind <= 13; ++kind) {
    int count = 0;
    const double* freqs = GetDefaultEQFreqTable(kind, &count);
    EQImageLayout first;
    if (!freqs || !GetEQImageLayout(kind, 0, first)) continue;
    for (int ch = 0; ch < 4; ++ch) {
      EQImageLayout l;
      // A single-channel EQ gives its one block for every channel.
      if (!GetEQImageLayout(kind, ch, l) || (ch > 0 && l.block == first.block)) break;
      for (int b = 0; b < count; ++b) {
        const int w = l.block + l.first + b * l.stride;
        set(w + 0, 1);
        set(w + 1, FreqToIndex(freqs[b]));
        set(w + 2, kFlatGainIndex + ((kind * 7 + b * 13) % 41) - 20);
        set(w + 3, 10 + (kind * 3 + b) % 12);
      }
      if (l.crossover >= 0) {
        set(l.block + l.crossover + 1, 0);
        set(l.block + l.crossover + 3, kMaxFreqIndex);
      }
    }
  }
  // The band the drag scenario takes sits flat, at a known place.
  s.blocks[0][MusicBandWord(3, 2).second] = kFlatGainIndex;
  s.blocks[kVolumeModule][kMusicVolume] = 20;
  s.blocks[kVolumeModule][kMaxMusicVolume] = 60;
  // The user EQ limits of a box in use: 0 dB highest gain, -12 dB deepest cut for every band.
  for (int w = kFirstLimitWord; w <= kLastLimitWord; ++w)
    s.blocks[kLimitsModule][w] =
        static_cast<std::int16_t>((w - kFirstLimitWord) % 2 == 0 ? kFlatGainIndex : 60);
  for (auto& stored : s.storedSets) stored = s.blocks;
  return s;
}

bool SameWrite(const LoggedRequest& e, int module, int param) {
  if (e.kind != RequestKind::kParamWrite || e.bytes.size() != 9) return false;
  const boxsim::Request r = boxsim::ParseRequest(e.bytes);
  return r.a == module && r.b == param;
}

// ---- the fixture ------------------------------------------------------------------------------

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* p : {"Xvfb", "xdotool", "xwd", "xwdtopnm"})
      if (FindProgram(p).empty()) GTEST_SKIP() << p << " is missing";
    name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    home = fs::path(ZORBEL_TEST_OUTPUT) / ("e2e-" + name);
    fs::remove_all(home);
    fs::create_directories(home / "run");
    // The single-instance lock and the program's own files stay inside this test.
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    ASSERT_TRUE(xvfb.Start(screen, serverOptions));
    display = xvfb.Display();
    // The program and its box on a network of this test's own, so that tests run side by side; the
    // X server stays on the machine's (see XvfbServer) and is reached by its socket file.
    guitest::OwnNetwork();
    ::setenv("DISPLAY", display.c_str(), 1);
    box = std::make_unique<boxsim::BoxEngine>(SeededBox());
    // Without a network of its own, other test runs on this machine may hold the port, one after
    // another, for a while.
    ASSERT_TRUE(WaitFor(900s,
                        [&] {
                          server = std::make_unique<boxsim::TcpBox>(*box, kPort);
                          if (server->ok()) return true;
                          server.reset();
                          return false;
                        }))
        << "port " << kPort << " stayed taken";
  }

  void TearDown() override {
    if (program > 0) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
    if (server) server->Stop();
    server.reset();
    xvfb.Stop();
  }

  // The program runs as a link in the test's folder: its preset files go to a "Mode" folder beside
  // it, which is then this test's own and never the build tree's. A test may install it instead.
  void StartProgram() {
    const fs::path copy = installed.empty() ? ProgramFolder() / "zorbel" : installed;
    if (!fs::exists(copy)) {
      fs::create_directories(copy.parent_path());
      std::error_code linked;
      fs::create_hard_link(ZORBEL_EXECUTABLE, copy, linked);
      if (linked) fs::copy_file(ZORBEL_EXECUTABLE, copy);
    }
    program = Spawn({copy.string()}, (home / "zorbel.log").string());
    ASSERT_GT(program, 0);
  }
  fs::path ProgramFolder() const { return home / "bin"; }
  // The folder of preset files that the program's data folder ($XDG_DATA_HOME) holds.
  fs::path UserModeFolder() const { return home / "data" / "zorbel" / "Mode"; }

  // Installs the program from its build tree into a prefix of this test's own, as
  // `cmake --install build --prefix ...` does; the program then started is the installed one.
  void Install() {
    const fs::path prefix = home / "prefix";
    const std::string log = (home / "install.log").string();
    ASSERT_EQ(std::system(("cmake --install '" + fs::path(ZORBEL_EXECUTABLE).parent_path().string() +
                           "' --prefix '" + prefix.string() + "' > '" + log + "' 2>&1")
                              .c_str()),
              0)
        << ReadFile(log);
    installed = prefix / "bin" / "zorbel";
  }

  // Types a file name on the system settings page and saves the document with "保存数据到电脑"; waits
  // for `file` to hold a whole preset and for the list to show it.
  void SavePresetFile(const fs::path& file, const std::string& name) {
    constexpr std::uintmax_t kPresetBytes = 18568;
    const std::string mainControl = SettledShot(at::kRightPanel).Region(at::kRightPanel);
    Click(at::kSystemSettingX, at::kRightButtonY);
    const Picture settings = SettledShot(
        at::kRightPanel, [&](const Picture& p) { return p.Region(at::kRightPanel) != mainControl; });
    ASSERT_TRUE(settings.Region(at::kRightPanel) != mainControl) << "the system settings page shows";
    FocusMainWindow();
    X("mousemove " + std::to_string(at::kFileNameX) + " " + std::to_string(at::kFileNameY) +
      " sleep 0.2 click 1 sleep 0.3 type " + name);
    Click(at::kSaveFileX, at::kFileButtonY);
    std::error_code error;
    ASSERT_TRUE(WaitFor(60s, [&] { return fs::file_size(file, error) == kPresetBytes; }))
        << file << ": " << fs::file_size(file, error) << " bytes";
    const Rect firstRow{965, at::kFirstFileY - 7, 230, 14};
    const Picture listed = SettledShot(
        at::kRightPanel, [&](const Picture& p) { return p.Region(firstRow) != settings.Region(firstRow); });
    EXPECT_TRUE(listed.Region(firstRow) != settings.Region(firstRow)) << "the list shows the saved file";
  }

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
  void DragMusicBand() {
    const auto freqWord = MusicBandWord(kDragBand, 1);
    const int x = at::kPlotLeft + static_cast<int>(FreqToX(
                                      GridFreq(box->Word(freqWord.first, freqWord.second)), at::kPlotWidth));
    const int y = at::kPlotTop + static_cast<int>(GainToY(0.0, at::kPlotHeight));
    auto to = [&](int ux, int uy) {
      return std::to_string(Px(ux, scale)) + " " + std::to_string(Px(uy, scale));
    };
    std::string drag =
        "mousemove " + to(x, y) + " sleep 0.5 mousemove " + to(x + 1, y) + " sleep 0.5 mousedown 1 sleep 0.3";
    for (int step = 1; step <= 8; ++step)
      drag += " mousemove " + to(x + 10 * step, y - 6 * step) + " sleep 0.1";
    drag += " sleep 0.3 mouseup 1";
    X(drag);
  }

  // Takes the music page's band 4 by its handle on the graph and drags it right and up in steps,
  // all in units of the window shown at the test's scale. The box ends holding the drag's last values (which
  // the tests compare across scales), and the band's fields show them; the screen is kept as `label`.
  void DragBand(const std::string& label) {
    constexpr int kBand = kDragBand;
    // Plain variables, not a structured binding: the lambdas below capture them (clang 14 cannot).
    const auto freqWord = MusicBandWord(kBand, 1);
    const auto module = freqWord.first;
    const auto freqParam = freqWord.second;
    const int gainParam = MusicBandWord(kBand, 2).second;
    const int freqIndex = box->Word(module, freqParam);
    ASSERT_EQ(box->Word(module, gainParam), kFlatGainIndex);
    const Rect fields[2] = {
        Px({at::kBandFieldX - 28 + kBand * at::kBandStep, at::kGainFieldY - 8, 56, 16}, scale),
        Px({at::kBandFieldX - 28 + kBand * at::kBandStep, at::kFreqFieldY - 8, 56, 16}, scale)};
    const Rect page = Px(at::kPage, scale);
    const Picture before = SettledShot(page);

    DragMusicBand();

    ASSERT_TRUE(box->WaitFor(
        [&](const std::vector<LoggedRequest>& log) {
          bool freq = false, gain = false;
          for (const LoggedRequest& e : log) {
            freq = freq || SameWrite(e, module, freqParam);
            gain = gain || SameWrite(e, module, gainParam);
          }
          return freq && gain;
        },
        60s))
        << "no 9-byte writes of the band's frequency and gain";
    // The box settles on the last values sent; they moved the way the mouse went.
    ASSERT_TRUE(WaitFor(30s,
                        [&] {
                          return box->Word(module, freqParam) > freqIndex &&
                                 box->Word(module, gainParam) > kFlatGainIndex;
                        }))
        << "frequency " << box->Word(module, freqParam) << " gain " << box->Word(module, gainParam);
    ASSERT_TRUE(WaitIdle(Logged())) << "the last write of the drag never came";
    const int newFreq = box->Word(module, freqParam), newGain = box->Word(module, gainParam);
    int lastFreq = -1, lastGain = -1;
    for (const LoggedRequest& e : Requests()) {
      if (SameWrite(e, module, freqParam)) lastFreq = boxsim::ParseRequest(e.bytes).value;
      if (SameWrite(e, module, gainParam)) lastGain = boxsim::ParseRequest(e.bytes).value;
    }
    EXPECT_EQ(lastFreq, newFreq);
    EXPECT_EQ(lastGain, newGain);
    // Where the drag leaves the band at every scale.
    EXPECT_EQ(newFreq, kDraggedFreqIndex);
    EXPECT_EQ(newGain, kDraggedGainIndex);

    // The band's gain and frequency fields show the new values.
    const Picture after = SettledShot(page);
    Shot(label);
    for (const Rect& r : fields)
      EXPECT_TRUE(after.Region(r) != before.Region(r)) << "field at " << r.x << "," << r.y;
    EXPECT_TRUE(Running());
  }

  std::string ProgramLog() { return ReadFile(home / "zorbel.log"); }
  // The program's windows on the screen; a search that does not come back (seen on a crowded
  // machine) finds none this time.
  std::set<std::string> ShownWindows() {
    std::set<std::string> ids;
    std::istringstream list(
        Shell("timeout 20 xdotool search --onlyvisible --pid " + std::to_string(program) + " 2>/dev/null"));
    for (std::string id; list >> id;) ids.insert(id);
    return ids;
  }
  // The sanitizer build's program reports what it found in its log.
  void ExpectNoSanitizerReport() {
    const std::string out = ProgramLog();
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error", "ERROR: LeakSanitizer"})
      EXPECT_EQ(out.find(report), std::string::npos) << out;
  }

  // The exit code once the program ends, -1 while it runs.
  int ExitCode(std::chrono::milliseconds wait) {
    int code = -1;
    WaitFor(wait, [&] {
      int status = 0;
      if (::waitpid(program, &status, WNOHANG) != program) return false;
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      program = -1;
      return true;
    });
    return code;
  }

  bool Running() { return program > 0 && ::waitpid(program, nullptr, WNOHANG) == 0; }

  Picture Shot(const std::string& label = "") {
    Picture p;
    const std::string ppm = (home / "screen.ppm").string();
    const std::string grab = "xwd -root -silent -display " + display +
                             " | xwdtopnm 2>/dev/null | pamdepth 255 > " + ppm + " 2>/dev/null";
    if (std::system(grab.c_str()) != 0) return p;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    p.pixels.assign(static_cast<size_t>(p.width) * p.height * 3, '\0');
    in.read(p.pixels.data(), static_cast<std::streamsize>(p.pixels.size()));
    if (magic != "P6" || maxval != 255 || !in) return Picture{};
    if (!label.empty()) {
      // Tests running side by side may save a picture of the same name: each writes its own file
      // and puts it in place whole.
      const fs::path png = fs::path(ZORBEL_TEST_OUTPUT) / ("e2e-" + label + ".png");
      const fs::path part = home / "screen.png";
      if (std::system(("pnmtopng < " + ppm + " > " + part.string() + " 2>/dev/null").c_str()) == 0) {
        std::error_code ignored;
        fs::rename(part, png, ignored);
      }
    }
    return p;
  }

  // A screenshot once `region` has stopped changing (two grabs alike) and `ready` holds for it.
  Picture SettledShot(Rect region, const std::function<bool(const Picture&)>& ready = nullptr,
                      std::chrono::milliseconds timeout = 60s) {
    Picture last = Shot();
    WaitFor(timeout, [&] {
      std::this_thread::sleep_for(200ms);
      Picture now = Shot();
      const bool settled = now.width > 0 && now.Region(region) == last.Region(region);
      last = std::move(now);
      return settled && (!ready || ready(last));
    });
    return last;
  }

  // Gives the main window the keyboard, as a window manager would when the user clicks it (pop-ups
  // such as the search window are windows of their own, and with no window manager the focus does
  // not come back by itself when they close).
  void FocusMainWindow() {
    const std::string id = Shell("xdotool search --name '^Zorbel Editor$' 2>/dev/null | head -1");
    if (!id.empty()) X("windowfocus --sync " + id);
  }

  // The id of the window titled `title`, or empty. Titles are compared as read back, since the
  // search's own pattern does not match Chinese titles.
  std::string WindowTitled(const std::string& title) {
    std::istringstream ids(Shell("xdotool search --name . 2>/dev/null"));
    for (std::string id; ids >> id;)
      if (Shell("xdotool getwindowname " + id + " 2>/dev/null") == title) return id;
    return "";
  }

  // Waits for the window titled `title` (a message box, a question) and presses Return in it,
  // which takes its default button; FALSE when none came up or it stayed.
  bool AnswerWithReturn(const std::string& title, std::chrono::milliseconds timeout = 60s) {
    std::string id;
    if (!WaitFor(timeout, [&] { return !(id = WindowTitled(title)).empty(); })) return false;
    X("windowfocus --sync " + id + " sleep 0.3 key Return");
    return WaitFor(timeout, [&] { return WindowTitled(title).empty(); });
  }

  // Clicks at x, y and waits until the question box shows over the middle of the main window; what
  // its place shows then, or empty when nothing came up.
  std::string AskQuestion(int x, int y) {
    const std::string before = SettledShot(at::kQuestion).Region(at::kQuestion);
    Click(x, y);
    const std::string asked =
        SettledShot(
            at::kQuestion, [&](const Picture& p) { return p.Region(at::kQuestion) != before; }, 30s)
            .Region(at::kQuestion);
    return asked != before ? asked : "";
  }
  // Waits until the question's place no longer shows the question `asked`.
  bool QuestionGone(const std::string& asked) {
    const Picture after = SettledShot(
        at::kQuestion, [&](const Picture& p) { return p.Region(at::kQuestion) != asked; }, 30s);
    return after.Region(at::kQuestion) != asked;
  }

  void X(const std::string& args) { Shell("xdotool " + args + " 2>/dev/null"); }
  void Click(int x, int y) {
    X("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1");
  }
  // Clicks a value field, replaces its text by `text` and enters it.
  void TypeIntoField(int x, int y, const std::string& text) {
    std::string erase;
    for (int i = 0; i < 10; ++i) erase += " BackSpace";
    X("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1 sleep 0.3 key End" +
      erase + " sleep 0.2 type " + text);
    X("sleep 0.2 key Return");
  }

  // "设备已连接" is drawn green, "设备未连接" a light red; the window shown at `scale`.
  static bool StatusIs(const Picture& p, bool online, double scale) {
    return p.width > 0 && p.Count(Px(at::kStatusLabel, scale), [online](int r, int g, int b) {
      return online ? g > 150 && r < 100 && b < 100 : r > 200 && r - g > 80 && r - b > 80;
    }) > 20 * scale * scale;
  }
  static bool Online(const Picture& p) { return StatusIs(p, true, 1); }
  static bool Offline(const Picture& p) { return StatusIs(p, false, 1); }

  // Waits until the program has nothing more to send: two status reads in a row reach the box after
  // the first `from` requests of its log (the status is read only when nothing else waits).
  bool WaitIdle(size_t from, std::chrono::milliseconds timeout = 60s) {
    return box->WaitFor(
        [&](const std::vector<LoggedRequest>& log) {
          bool status = false;
          for (size_t i = from; i < log.size(); ++i) {
            if (log[i].kind == RequestKind::kInvalid) continue;
            if (log[i].kind == RequestKind::kReadStatus && status) return true;
            status = log[i].kind == RequestKind::kReadStatus;
          }
          return false;
        },
        timeout);
  }
  size_t Logged() const { return box->Log().size(); }

  std::vector<LoggedRequest> Requests() {
    std::vector<LoggedRequest> out;
    for (LoggedRequest& e : box->Log())
      if (e.kind != RequestKind::kInvalid) out.push_back(std::move(e));
    return out;
  }

  // Waits for the last request of the read-back (hidden system item 34) and the "online" status.
  // `searching` runs once the program has reached the box's port, while the search window is up.
  void StartAndWaitOnline(const std::function<void()>& searching = nullptr) {
    StartProgram();
    if (searching && WaitFor(240s, [&] { return server->Accepted() > 0; })) searching();
    const boxsim::Bytes last = boxsim::ReadItemRequest(34);
    ASSERT_TRUE(box->WaitFor(
        [&](const std::vector<LoggedRequest>& log) {
          for (const LoggedRequest& e : log)
            if (e.bytes == last) return true;
          return false;
        },
        240s))
        << ProgramLog() << "\non display " << display << ", connections the box took: " << server->Accepted()
        << ", requests: " << Requests().size() << "\n"
        << guitest::ThreadsOf(program);
    const double s = scale;
    auto online = [s](const Picture& p) { return StatusIs(p, true, s); };
    const Picture p = SettledShot(Px(at::kPage, s), online, 120s);
    ASSERT_TRUE(online(p)) << "the status never showed online";
  }

  // Clicks a page button and waits until the page area shows something new and settles.
  Picture ShowPage(int x, int y, const std::string& before) {
    Click(x, y);
    return SettledShot(
        at::kPage, [&](const Picture& p) { return p.Region(at::kPage) != before; }, 30s);
  }

  // Clicks the close button of the title strip until the program ends (it takes no clicks while a
  // modal window is up); the exit code.
  int CloseFromTitleStrip() {
    int code = -1;
    for (int attempt = 0; attempt < 60 && code == -1; ++attempt) {
      Click(Px(at::kCloseX, scale), Px(at::kCloseY, scale));
      code = ExitCode(2s);
    }
    return code;
  }

  // Saves the box's settings to a preset file, changes a value, then loads the file and writes it to
  // the box with "上传数据到设备"; `beforeUpload` runs right before the upload (a link fault, say). The
  // box ends holding what the file holds and the program runs on.
  void PresetRoundTrip(const std::function<void()>& beforeUpload) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
    // Plain variables: the lambdas below capture them.
    const int module = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
    const fs::path file = ProgramFolder() / "Mode" / "e2e-preset.zbdat";
    constexpr std::uintmax_t kPresetBytes = 18568;

    ASSERT_NO_FATAL_FAILURE(SavePresetFile(file, "e2e-preset"));
    const boxsim::BoxState saved = box->State();
    Shot("preset-saved");

    // A value changed after the save: 3.0 dB typed into music band 1's gain field.
    constexpr int kTyped = 135;
    ASSERT_NE(saved.blocks[module][gainParam], kTyped);
    TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
    ASSERT_TRUE(WaitFor(30s, [&] { return box->Word(module, gainParam) == kTyped; }))
        << "gain word " << box->Word(module, gainParam);
    box->ClearLog();
    if (beforeUpload) beforeUpload();

    // The file chosen in the list, "上传数据到设备", and Yes to the question: the file is loaded and
    // every module written to the box, then the volumes are read back.
    Click(at::kFirstFileX, at::kFirstFileY);
    Click(at::kUploadX, at::kFileButtonY);
    ASSERT_TRUE(AnswerWithReturn("上传模式到设备")) << "no question before the write";
    ASSERT_TRUE(box->WaitFor(
        [&](const std::vector<LoggedRequest>& log) {
          std::set<int> written;
          for (const LoggedRequest& e : log) {
            if (e.kind == RequestKind::kBlockWrite) written.insert(boxsim::ParseRequest(e.bytes).data[0]);
            if (written.size() == boxsim::kModuleCount && e.bytes == boxsim::ReadModuleRequest(kVolumeModule))
              return true;
          }
          return false;
        },
        300s))
        << "no write of every module followed by the read of the volumes";
    Shot("preset-loaded");

    // The box holds what it held when the file was saved, word for word (the simulated box changes
    // none of its words by itself); nothing else was sent.
    const boxsim::BoxState now = box->State();
    EXPECT_EQ(now.blocks[module][gainParam], saved.blocks[module][gainParam]) << "the changed gain";
    std::string differ;
    for (int m = 0; m < boxsim::kModuleCount; ++m)
      for (size_t w = 0; w < saved.blocks[m].size(); ++w)
        if (now.blocks[m][w] != saved.blocks[m][w])
          differ += " " + std::to_string(m) + ":" + std::to_string(w) + "=" +
                    std::to_string(now.blocks[m][w]) + "/" + std::to_string(saved.blocks[m][w]);
    EXPECT_TRUE(differ.empty()) << "module:word=now/saved" << differ;
    EXPECT_EQ(now.items, saved.items);
    EXPECT_EQ(now.names, saved.names);
    for (const LoggedRequest& e : Requests())
      EXPECT_TRUE(e.kind == RequestKind::kBlockWrite || e.kind == RequestKind::kReadModule ||
                  e.kind == RequestKind::kReadStatus)
          << boxsim::RequestKindName(e.kind);
    std::error_code error;
    EXPECT_EQ(fs::file_size(file, error), kPresetBytes);
    EXPECT_TRUE(Running());
    ExpectNoSanitizerReport();
  }

  // Changes every word of the box's modules from what `saved` holds, so that the box holds those
  // modules again only once each of them is written.
  void ChangeEveryModule(const boxsim::BoxState& saved) {
    for (int m = 0; m < boxsim::kModuleCount; ++m) {
      boxsim::Block words = saved.blocks[m];
      for (auto& w : words) w = static_cast<std::int16_t>(w ^ 1);
      box->SetBlock(m, words);
    }
  }
  bool HoldsModules(const boxsim::BoxState& saved) {
    const boxsim::BoxState now = box->State();
    for (int m = 0; m < boxsim::kModuleCount; ++m)
      if (now.blocks[m] != saved.blocks[m]) return false;
    return true;
  }

  // The test's screen, more options of its server, and the scale the program shows its windows at.
  std::string screen = "1280x720x24";
  double scale = 1;
  std::vector<std::string> serverOptions;
  std::string name, display;
  fs::path home, installed;
  guitest::XvfbServer xvfb;
  pid_t program = -1;
  std::unique_ptr<boxsim::BoxEngine> box;
  std::unique_ptr<boxsim::TcpBox> server;
};

// ---- scenarios --------------------------------------------------------------------------------

TEST_F(EndToEnd, Start) {
  // The search holds its window up for a while after the network connection is made.
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline([&] {
    std::this_thread::sleep_for(700ms);
    Shot("search");
  }));
  Shot("music-page");
  const std::vector<LoggedRequest> log = Requests();

  // Link, then the whole memory in its documented order: the modules, the mode names, the system
  // items, the hidden mode names and the hidden items.
  std::vector<boxsim::Bytes> expected = {boxsim::LinkRequest()};
  for (int m = 0; m < boxsim::kModuleCount; ++m) expected.push_back(boxsim::ReadModuleRequest(m));
  for (int i = 0; i < 16; ++i) expected.push_back(boxsim::ReadNameRequest(0, i));
  for (int item : {1, 2, 3, 4, 20, 21, 5}) expected.push_back(boxsim::ReadItemRequest(item));
  for (int i = 0; i < 16; ++i) expected.push_back(boxsim::ReadNameRequest(1, i));
  for (int item : {33, 34}) expected.push_back(boxsim::ReadItemRequest(item));
  // Before the link only status reads may come (the search asks who is there).
  size_t first = 0;
  while (first < log.size() && log[first].kind == RequestKind::kReadStatus) ++first;
  ASSERT_GE(log.size(), first + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(log[first + i].bytes, expected[i]) << "request " << i << " of the read-back";
    EXPECT_EQ(log[first + i].link, boxsim::Link::kTcp);
  }
  for (const LoggedRequest& e : log) EXPECT_NE(e.kind, RequestKind::kParamWrite) << "nothing was edited";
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
    shown = ShowPage(at::kEffectButtonX, at::kEffectButtonY[i], shown.Region(at::kPage));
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
  const std::string systemSettings = SettledShot(at::kRightPanel).Region(at::kRightPanel);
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
  auto to = [](int ux, int uy) { return std::to_string(ux) + " " + std::to_string(uy); };
  int sent = 0;
  // Where the handle is let go: clear of the bands that sit near the 0 dB line.
  for (const int target : {150, 230, 400, 600}) {
    SCOPED_TRACE(target);
    const int x = handleX(sent);
    // Taken, then one step (the drag's only change), the release and the click in one go. The
    // pointer is given a moment at the page button, so that the press lands there.
    X("mousemove " + to(x, y) + " sleep 0.5 mousemove " + to(x + 1, y) +
      " sleep 0.5 mousedown 1 sleep 0.5 mousemove " + to(target, y) + " mouseup 1 mousemove " +
      to(at::kPageButtonX[2], at::kPageButtonY) + " sleep 0.02 click 1");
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
  X("mousemove 480 200 sleep 0.3 key ctrl+q");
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
  X("mousemove " + std::to_string(at::kGainSliderX) + " 180 sleep 0.3 click 4");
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
  X("mousemove " + std::to_string(at::kBandFieldX + 30) + " " + std::to_string(at::kQFieldY - 5) +
    " sleep 0.2 click 1");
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
  ASSERT_TRUE(WaitFor(30s, popUp)) << "no wait pop-up";
  const auto started = std::chrono::steady_clock::now();
  const bool hid = WaitFor(300s, [&] { return !popUp(); });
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
// pop-up is up, so it takes no close either, as its own close button does not; the box gets the
// whole file and the program runs on. Once the write is done the desktop's close ends it.
TEST_F(EndToEnd, TheDesktopsCloseWaitsForTheWriteToTheBox) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  const fs::path file = ProgramFolder() / "Mode" / "e2e-close.zbdat";
  ASSERT_NO_FATAL_FAILURE(SavePresetFile(file, "e2e-close"));
  const boxsim::BoxState saved = box->State();
  ChangeEveryModule(saved);
  auto holdsTheFile = [&] { return HoldsModules(saved); };
  boxsim::LinkPolicy slow;
  slow.latencyMicros = 500'000;
  box->SetPolicy(boxsim::Link::kTcp, slow);
  const std::string mainId = Shell("xdotool search --name '^Zorbel Editor$' 2>/dev/null | head -1");
  ASSERT_FALSE(mainId.empty());
  const unsigned long mainWindow = std::stoul(mainId);

  const std::set<std::string> main = ShownWindows();
  box->ClearLog();
  Click(at::kFirstFileX, at::kFirstFileY);
  Click(at::kUploadX, at::kFileButtonY);
  ASSERT_TRUE(AnswerWithReturn("上传模式到设备")) << "no question before the write";
  const auto popUp = [&] { return ShownWindows().size() > main.size(); };
  ASSERT_TRUE(WaitFor(30s, popUp)) << "no wait pop-up";
  const size_t blocksBefore = box->LogOf(RequestKind::kBlockWrite).size();
  ASSERT_LT(blocksBefore, static_cast<size_t>(boxsim::kModuleCount)) << "the write was over before the close";
  ASSERT_TRUE(e2e::SendDeleteRequest(display, mainWindow));
  // The program goes on writing after it had the request in its queue.
  WaitFor(60s, [&] { return !Running() || box->LogOf(RequestKind::kBlockWrite).size() > blocksBefore + 1; });
  ASSERT_TRUE(Running()) << "the desktop's close ended the program during the write, after "
                         << box->LogOf(RequestKind::kBlockWrite).size() << " block writes\n"
                         << ProgramLog();
  Shot("desktop-close-during-write");
  EXPECT_TRUE(WaitFor(300s, [&] { return !Running() || holdsTheFile(); }) && holdsTheFile())
      << "the box never held the file";
  EXPECT_TRUE(WaitFor(60s, [&] { return !popUp(); })) << "the pop-up stayed";
  ASSERT_TRUE(WaitIdle(Logged()));
  EXPECT_TRUE(Running()) << ProgramLog();

  ASSERT_TRUE(e2e::SendDeleteRequest(display, mainWindow));
  EXPECT_EQ(ExitCode(60s), 0) << ProgramLog();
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
  std::vector<std::string> lines;
  std::istringstream said(ProgramLog());
  for (std::string line; std::getline(said, line);)
    if (line.rfind("zorbel: ", 0) == 0) lines.push_back(" " + line + "\n");
  EXPECT_FALSE(lines.empty());
  EXPECT_TRUE(WaitFor(30s,
                      [&] {
                        const std::string logged = ReadFile(file);
                        for (const std::string& line : lines)
                          if (logged.find(line) == std::string::npos) return false;
                        return true;
                      }))
      << "log file: " << ReadFile(file) << "\nstandard error: " << ProgramLog();
  EXPECT_NE(ReadFile(file).find(" zorbel: started"), std::string::npos);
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
  // Opens a question with a click, waits for its window, answers it with `keys` and waits until it
  // is gone.
  auto askAndClose = [&](int x, int y, const std::string& keys) {
    X("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::string id;
    auto up = [&] {
      for (const std::string& w : ShownWindows())
        if (!before.count(w)) return !(id = w).empty();
      return false;
    };
    if (!WaitFor(30s, up)) return false;
    X("windowfocus --sync " + id + " key " + keys);
    return WaitFor(30s, [&] { return ShownWindows() == before; });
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
    const std::string geometry =
        Shell("xdotool search --name '^Zorbel Editor$' getwindowgeometry 2>/dev/null | grep Geometry");
    EXPECT_NE(geometry.find(std::to_string(width) + "x" + std::to_string(height)), std::string::npos)
        << geometry;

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
  ASSERT_EQ(std::system(("echo 'Xft.dpi: 192' | xrdb -display " + display + " -merge").c_str()), 0);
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
    serverOptions = {"-dpi", GetParam().dpi, "-noreset"};
  }
};

TEST_P(SmallScreenEndToEnd, TheWindowFitsTheScreen) {
  if (FindProgram("xrdb").empty()) GTEST_SKIP() << "xrdb is missing";
  const SmallScreen& p = GetParam();
  ASSERT_EQ(
      std::system(
          ("echo 'Xft.dpi: " + std::string(p.dpi) + "' | xrdb -display " + display + " -merge").c_str()),
      0);
  scale = p.scale;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  Shot(name);
  const std::string geometry =
      Shell("xdotool search --name '^Zorbel Editor$' getwindowgeometry 2>/dev/null | grep Geometry");
  EXPECT_NE(geometry.find(p.geometry), std::string::npos) << geometry;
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
