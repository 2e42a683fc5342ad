// What every end-to-end scenario shares: the test's X server, the simulated box on 127.0.0.1:8899,
// the program started from a folder of the test's own, screenshots, and the user's mouse and keys
// through xdotool. Scenario files include it and add their tests on `EndToEnd`.
#pragma once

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
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/datadefine.h"
#include "model/paramimage.h"
#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/streambox.h"
#include "tests/boxsim/wire.h"
#include "tests/e2e/deleterequest.h"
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
  BusyCores() {
    for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core)
      m_loops.push_back(Spawn({"/bin/sh", "-c", "while :; do :; done"}));
  }
  ~BusyCores() {
    for (pid_t loop : m_loops) {
      if (loop <= 0) continue;
      ::kill(loop, SIGKILL);
      guitest::Reap(loop);
    }
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::vector<pid_t> m_loops;
};

// ---- screenshots ------------------------------------------------------------------------------

struct Rect {
  int x, y, w, h;
};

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
  std::string Region(Rect r) const {
    std::string out;
    for (int y = r.y + top; y < r.y + top + r.h && y < height; ++y)
      out.append(pixels, (static_cast<size_t>(y) * width + r.x + left) * 3, static_cast<size_t>(r.w) * 3);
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
inline std::pair<int, int> ModuleParamOf(int word) {
  for (int m = 0; m < kBlockModuleCount; ++m) {
    ModuleBlock b;
    GetModuleBlock(m, b);
    if (word >= b.base && word < b.base + b.words) return {m, word - b.base};
  }
  return {-1, -1};
}

// The music EQ, left channel: band `band`'s field `field` (0 type, 1 frequency, 2 gain, 3 Q).
inline std::pair<int, int> MusicBandWord(int band, int field) { return {0, 10 + 5 * band + field}; }

constexpr int kVolumeModule = 25, kMusicVolume = 1, kMaxMusicVolume = 4;
// Where the drag of music band 4 (EndToEnd::DragBand) leaves its frequency and gain words.
constexpr int kDraggedFreqIndex = 104, kDraggedGainIndex = 156;
constexpr int kLimitsModule = 21, kFirstLimitWord = 31, kLastLimitWord = 42;

// A box that sounds like one in use: every EQ band a peak at its usual frequency with a gain and Q
// of its own (so that each route draws a curve of its own), open crossovers and room on the volumes.
inline boxsim::BoxState SeededBox() {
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

inline bool SameWrite(const LoggedRequest& e, int module, int param) {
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
    ASSERT_TRUE(xvfb.Start(screen, serverOptions))
        << "set-up, X server: Xvfb did not start or took no client";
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
        << "set-up, box simulator: port " << kPort << " stayed taken";
  }

  void TearDown() override {
    for (pid_t* p : {&program, &windowManager}) {
      if (*p <= 0) continue;
      ::kill(*p, SIGKILL);
      ::waitpid(*p, nullptr, 0);
    }
    if (server) server->Stop();
    server.reset();
    xvfb.Stop();
  }

  // The program runs as a link in the test's folder: its preset files go to a "Mode" folder beside
  // it, which is then this test's own and never the build tree's. A test may install it instead.
  // Its standard output and error go to `out`, by default the log ProgramLog reads.
  void StartProgram(const fs::path& out = {}) {
    const fs::path copy = installed.empty() ? ProgramFolder() / "zorbel" : installed;
    if (!fs::exists(copy)) {
      fs::create_directories(copy.parent_path());
      std::error_code linked;
      fs::create_hard_link(ZORBEL_EXECUTABLE, copy, linked);
      if (linked) fs::copy_file(ZORBEL_EXECUTABLE, copy);
    }
    // The program's own variables are set for the start only, so the test's other tools go without.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [variable, value] : programEnvironment) {
      const char* was = std::getenv(variable.c_str());
      saved.emplace_back(variable, was ? std::optional<std::string>(was) : std::nullopt);
      ::setenv(variable.c_str(), value.c_str(), 1);
    }
    std::string trouble;
    program = guitest::StartOnDisplay({copy.string()}, (out.empty() ? home / "zorbel.log" : out).string(),
                                      display, &trouble);
    for (const auto& [variable, was] : saved)
      was ? ::setenv(variable.c_str(), was->c_str(), 1) : ::unsetenv(variable.c_str());
    ASSERT_GT(program, 0) << trouble;
  }
  fs::path ProgramFolder() const { return home / "bin"; }
  // The folder of preset files that the program's data folder ($XDG_DATA_HOME) holds.
  fs::path UserModeFolder() const { return home / "data" / "zorbel" / "Mode"; }

  // Installs the program from its build tree into a prefix of this test's own, as
  // `cmake --install build --prefix ...` does; the program then started is the installed one.
  void Install() {
    const fs::path prefix = home / "prefix";
    const std::string log = (home / "install.log").string();
    ASSERT_EQ(guitest::RunShell(("cmake --install '" + fs::path(ZORBEL_EXECUTABLE).parent_path().string() +
                                 "' --prefix '" + prefix.string() + "' > '" + log + "' 2>&1")),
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
    X(MouseTo(at::kFileNameX, at::kFileNameY) + " sleep 0.2 click 1 sleep 0.3 type " + name);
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
    auto to = [&](int ux, int uy) { return MouseTo(Px(ux, scale), Px(uy, scale)); };
    std::string drag = to(x, y) + " sleep 0.5 " + to(x + 1, y) + " sleep 0.5 mousedown 1 sleep 0.3";
    for (int step = 1; step <= 8; ++step) drag += " " + to(x + 10 * step, y - 6 * step) + " sleep 0.1";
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

  // Starts the window manager `wm` (openbox, metacity ...) on the test's display and waits until it
  // manages the screen: the root names a check window that names itself. It starts only on a display
  // that takes clients, and again (up to three times) when it ended saying it could not open one
  // that does. False when the manager is not installed or never took the screen; its output goes to
  // <wm>.log in the test's folder, and the test's own word on what went wrong follows it there.
  bool StartWindowManager(const std::string& wm) {
    const std::string path = FindProgram(wm.c_str());
    if (path.empty()) return false;
    const fs::path log = home / (wm + ".log");
    const auto fail = [&](const std::string& why) {
      std::ofstream(log, std::ios::app) << "\nset-up, window manager " << wm << ": " << why << "\n";
      return false;
    };
    const auto checkWindow = [&](const std::string& of) {
      const std::string line =
          Shell("xprop -display " + display + " " + of + " _NET_SUPPORTING_WM_CHECK 2>/dev/null");
      const size_t at = line.find("# ");
      return at == std::string::npos ? std::string() : line.substr(at + 2);
    };
    for (int attempt = 1;; ++attempt) {
      if (!guitest::DisplayTakesClients(display)) return fail("the display " + display + " takes no client");
      windowManager = Spawn({path}, log.string());
      if (windowManager <= 0) return fail("it could not be started");
      int status = 0;
      bool ended = false;
      if (WaitFor(60s,
                  [&] {
                    if ((ended = ::waitpid(windowManager, &status, WNOHANG) == windowManager)) return true;
                    const std::string id = checkWindow("-root");
                    return !id.empty() && checkWindow("-id " + id) == id;
                  }) &&
          !ended)
        return true;
      if (!ended) return fail("it never took the screen of " + display);
      windowManager = -1;
      if (attempt < 3 && guitest::SaysDisplayRefused(ReadFile(log)) && guitest::DisplayTakesClients(display))
        continue;
      return fail("it ended (status " + std::to_string(status) + ") on its start " + std::to_string(attempt));
    }
  }

  std::string ProgramLog() { return ReadFile(home / "zorbel.log"); }
  // The program's windows on the screen; a search that does not come back (seen on a crowded
  // machine) finds none this time.
  std::set<std::string> ShownWindows() {
    std::set<std::string> ids;
    std::istringstream list(
        guitest::Output({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program)}, 20s));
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
    const pid_t grab = guitest::Spawn({ZORBEL_SCREENGRAB, display, ppm}, "/dev/null");
    if (grab <= 0 || guitest::Reap(grab) != 0) return p;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    p.pixels.assign(static_cast<size_t>(p.width) * p.height * 3, '\0');
    in.read(p.pixels.data(), static_cast<std::streamsize>(p.pixels.size()));
    if (magic != "P6" || maxval != 255 || !in) return Picture{};
    const Point o = Origin();
    p.left = o.x;
    p.top = o.y;
    if (!label.empty()) {
      // Tests running side by side may save a picture of the same name: each writes its own file
      // and puts it in place whole. Beside it, "<label>.origin" says where the window stood in it,
      // for those who cut the window out (scripts/screenshots.sh).
      const fs::path saved = fs::path(ZORBEL_TEST_OUTPUT) / ("e2e-" + label);
      const fs::path part = home / "screen.png", where = home / "screen.origin";
      std::ofstream(where) << o.x << " " << o.y << "\n";
      if (guitest::RunShell("pnmtopng < " + ppm + " > " + part.string() + " 2>/dev/null") == 0) {
        std::error_code ignored;
        fs::rename(where, saved.string() + ".origin", ignored);
        fs::rename(part, saved.string() + ".png", ignored);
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
  // All the names are read by one xdotool; when a window went meanwhile (it fails), all again.
  std::string WindowTitled(const std::string& title) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      std::vector<std::string> ids, names;
      std::istringstream found(guitest::Output({"xdotool", "search", "--name", "."}, 20s));
      std::vector<std::string> ask = {"xdotool"};
      for (std::string id; found >> id;) {
        ids.push_back(id);
        ask.insert(ask.end(), {"getwindowname", id});
      }
      if (ids.empty()) return "";
      int status = -1;
      std::istringstream read(guitest::Output(ask, 20s, &status));
      for (std::string line; std::getline(read, line); names.push_back(line))
        while (!line.empty() && line.back() == ' ') line.pop_back();
      if (status != 0) continue;
      for (size_t i = 0; i < ids.size() && i < names.size(); ++i)
        if (names[i] == title) return ids[i];
      return "";
    }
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

  // The main window's top-left pixel on the screen. Every place a test points at or reads is in
  // the window's pixels and counted from here: read once the window shows, and again (Reorigin)
  // after the test moved the window.
  struct Point {
    int x = 0, y = 0;
  };
  Point Origin() {
    if (!origin) Reorigin();
    return origin.value_or(Point{});
  }
  // Reads the main window's place once it shows and a window manager has put it there: two reads
  // a while apart agree.
  void Reorigin() {
    origin.reset();
    std::optional<Rect> last;
    WaitFor(240s, [&] {
      const std::string id = MainWindow();
      const std::optional<Rect> now = id.empty() ? std::nullopt : WindowPlace(id);
      const bool settled = now && last && now->x == last->x && now->y == last->y;
      last = now;
      if (!settled) std::this_thread::sleep_for(200ms);
      return settled;
    });
    if (last) origin = Point{last->x, last->y};
  }
  // The main window's X id, empty while it does not show.
  std::string MainWindow() {
    const std::string ids =
        guitest::Output({"xdotool", "search", "--onlyvisible", "--name", "^Zorbel Editor$"}, 20s);
    return ids.substr(0, ids.find('\n'));
  }
  // The one shown window of the program besides the main window; empty until there is one.
  std::string OnePopUp() {
    const std::string main = MainWindow();
    std::vector<std::string> others;
    for (const std::string& id : ShownWindows())
      if (id != main) others.push_back(id);
    return others.size() == 1 ? others[0] : std::string();
  }
  // A click on the main window's own maximise button, left of its close button in the title strip,
  // wherever the window is and however wide it is now.
  void ClickMaximise() {
    constexpr int kFromRightEdge = 63;
    Reorigin();
    Click(WindowPlace(MainWindow()).value_or(Rect{0, 0, 0, 0}).w - kFromRightEdge, at::kCloseY);
  }
  // The work area the window manager gives the desktop's windows (that of the first desktop);
  // empty where it names none.
  Rect WorkArea() {
    Rect r{0, 0, 0, 0};
    const std::string line = Shell("xprop -root _NET_WORKAREA 2>/dev/null");
    const size_t at = line.find("= ");
    if (at != std::string::npos) std::sscanf(line.c_str() + at, "= %d, %d, %d, %d", &r.x, &r.y, &r.w, &r.h);
    return r;
  }
  // A window's top-left pixel on the screen and its size, as the X server has them, whatever frame
  // a manager put around it (xdotool counts a place a manager reports inside its frame twice).
  std::optional<Rect> WindowPlace(const std::string& id) {
    const std::string info = guitest::Output({"xwininfo", "-id", id}, 20s);
    Rect r{0, 0, 0, 0};
    bool all = true;
    const auto read = [&](const std::string& label, int* to) {
      const size_t at = info.find(label + ":");
      if (at == std::string::npos)
        all = false;
      else
        *to = std::atoi(info.c_str() + at + label.size() + 1);
    };
    read("Absolute upper-left X", &r.x);
    read("Absolute upper-left Y", &r.y);
    read("Width", &r.w);
    read("Height", &r.h);
    return all ? std::optional<Rect>(r) : std::nullopt;
  }
  // Waits until window `id` stands moved by dx, dy from `start`; otherwise fails, saying where it
  // went instead.
  ::testing::AssertionResult MovedBy(const std::string& id, const Rect& start, int dx, int dy) {
    Rect now = start;
    if (WaitFor(30s, [&] {
          now = WindowPlace(id).value_or(now);
          return now.x == start.x + dx && now.y == start.y + dy;
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "dragged by " << dx << "," << dy << " from " << start.x << ","
                                         << start.y << " to " << now.x << "," << now.y;
  }
  // The xdotool command that moves the pointer to x, y of the main window.
  std::string MouseTo(int x, int y) {
    const Point o = Origin();
    return "mousemove " + std::to_string(o.x + x) + " " + std::to_string(o.y + y);
  }
  void Click(int x, int y) { X(MouseTo(x, y) + " sleep 0.2 click 1"); }
  // Clicks a value field, replaces its text by `text` and enters it.
  void TypeIntoField(int x, int y, const std::string& text) {
    TypeIntoFieldAndLeaveIt(x, y, text);
    X("sleep 0.2 key Return");
  }
  // The same, the field keeping the focus and the typed text.
  void TypeIntoFieldAndLeaveIt(int x, int y, const std::string& text) {
    std::string erase;
    for (int i = 0; i < 10; ++i) erase += " BackSpace";
    X(MouseTo(x, y) + " sleep 0.2 click 1 sleep 0.3 key End" + erase + " sleep 0.2 type " + text);
  }
  // What the desktop's clipboard holds, as another program reads it.
  std::string Clipboard() {
    return Shell("timeout --foreground 20 xclip -display " + display +
                 " -selection clipboard -o 2>/dev/null");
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

  // The links the requests in the box's log came over.
  std::set<boxsim::Link> LinksUsed() {
    std::set<boxsim::Link> links;
    for (const LoggedRequest& e : Requests()) links.insert(e.link);
    return links;
  }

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
        << "start, read-back: its last request never came\n"
        << ProgramLog() << "\non display " << display << ", connections the box took: " << server->Accepted()
        << ", requests: " << Requests().size() << "\n"
        << guitest::ThreadsOf(program);
    const double s = scale;
    auto online = [s](const Picture& p) { return StatusIs(p, true, s); };
    const Picture p = SettledShot(Px(at::kPage, s), online, 120s);
    ASSERT_TRUE(online(p)) << "start, window shown: the status never showed online";
  }

  // The read-back after a link, all of it over `link`: the link request, then the whole memory in
  // its documented order (the modules, over USB HID in pieces, the mode names, the system items,
  // the hidden mode names and the hidden items). Before the link only status reads may come (the
  // search asks who is there).
  void ExpectReadBack(boxsim::Link link) {
    std::vector<boxsim::Bytes> expected = {boxsim::LinkRequest()};
    for (int m = 0; m < boxsim::kModuleCount; ++m)
      for (int offset : link == boxsim::Link::kHid ? boxsim::PieceOffsets(m) : std::vector<int>{0})
        expected.push_back(boxsim::ReadModuleRequest(m, offset));
    for (int i = 0; i < 16; ++i) expected.push_back(boxsim::ReadNameRequest(0, i));
    for (int item : {1, 2, 3, 4, 20, 21, 5}) expected.push_back(boxsim::ReadItemRequest(item));
    for (int i = 0; i < 16; ++i) expected.push_back(boxsim::ReadNameRequest(1, i));
    for (int item : {33, 34}) expected.push_back(boxsim::ReadItemRequest(item));
    const std::vector<LoggedRequest> log = Requests();
    size_t first = 0;
    while (first < log.size() && log[first].kind == RequestKind::kReadStatus) ++first;
    ASSERT_GE(log.size(), first + expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(log[first + i].bytes, expected[i]) << "request " << i << " of the read-back";
      ASSERT_EQ(log[first + i].link, link) << "request " << i << " of the read-back";
    }
    for (const LoggedRequest& e : log) EXPECT_NE(e.kind, RequestKind::kParamWrite) << "nothing was edited";
  }

  // Clicks a page button and waits until the page area shows something new and settles.
  Picture ShowPage(int x, int y, const std::string& before) {
    Click(x, y);
    return SettledShot(
        at::kPage, [&](const Picture& p) { return p.Region(at::kPage) != before; }, 30s);
  }

  // Clicks the close button of the title strip until the program ends; the exit code.
  int CloseFromTitleStrip() {
    int code = -1;
    for (int attempt = 0; attempt < 60 && code == -1; ++attempt) {
      Click(Px(at::kCloseX, scale), Px(at::kCloseY, scale));
      code = ExitCode(2s);
    }
    return code;
  }

  // The first file chosen in the list, "上传数据到设备", and Yes to the question: the file is loaded
  // and every module written to the box; returns once the volumes are read back after them.
  void UploadTheFirstFile() {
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
  }
  // Saves the box's settings to a preset file, changes a value, then loads the file and writes it to
  // the box with "上传数据到设备"; `beforeUpload` runs right before the upload (a link fault, say). The
  // box ends holding what the file holds and the program runs on.
  void PresetRoundTrip(const std::function<void()>& beforeUpload) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
    ASSERT_NO_FATAL_FAILURE(WriteAPresetToTheBox(beforeUpload));
  }
  // The same on the link that is up.
  void WriteAPresetToTheBox(const std::function<void()>& beforeUpload) {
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

    ASSERT_NO_FATAL_FAILURE(UploadTheFirstFile());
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
  // The box answers every request over TCP this late.
  void SlowBox(std::uint64_t micros) {
    boxsim::LinkPolicy slow;
    slow.latencyMicros = micros;
    box->SetPolicy(boxsim::Link::kTcp, slow);
  }
  size_t BlockWrites() { return box->LogOf(RequestKind::kBlockWrite).size(); }
  // Saves the preset `name` in the program's folder, changes every module of the box from what it
  // held (`saved`), and has the file written to a box that answers half a second late, as the
  // system settings page's upload and its question do; returns once the question is answered.
  // `shown`, where given: the windows up before the write, so that its wait pop-up can be told.
  void BeginWriteAllToASlowBox(const std::string& name, boxsim::BoxState* saved,
                               std::set<std::string>* shown = nullptr) {
    ASSERT_NO_FATAL_FAILURE(SavePresetFile(ProgramFolder() / "Mode" / (name + ".zbdat"), name));
    *saved = box->State();
    ChangeEveryModule(*saved);
    SlowBox(500'000);
    if (shown) *shown = ShownWindows();
    box->ClearLog();
    Click(at::kFirstFileX, at::kFirstFileY);
    Click(at::kUploadX, at::kFileButtonY);
    ASSERT_TRUE(AnswerWithReturn("上传模式到设备")) << "no question before the write";
  }
  bool HoldsModules(const boxsim::BoxState& saved) {
    const boxsim::BoxState now = box->State();
    for (int m = 0; m < boxsim::kModuleCount; ++m)
      if (now.blocks[m] != saved.blocks[m]) return false;
    return true;
  }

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
