// The shared end-to-end steps, compiled once here rather than in every scenario file.
#include "tests/e2e/e2efixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "model/datadefine.h"
#include "model/paramimage.h"
#include "tests/e2e/windowevents.h"
#include "tests/e2e/xlook.h"

namespace e2e {

// Starts one endless shell loop per hardware thread, and at least one, because
// `std::thread::hardware_concurrency` may report 0. Each loop's pid is kept in `m_loops` so that
// the destructor can end it.
BusyCores::BusyCores() {
  for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core)
    m_loops.push_back(Spawn({"/bin/sh", "-c", "while :; do :; done"}));
}

// Each loop is killed with SIGKILL and then reaped, so no zombie outlives the object.
BusyCores::~BusyCores() {
  for (pid_t loop : m_loops) {
    // A pid of 0 or less marks a loop that never started. Passing it to `kill` would signal the
    // whole process group (0) or every process the test may signal (-1).
    if (loop <= 0) continue;
    ::kill(loop, SIGKILL);
    guitest::Reap(loop);
  }
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  // Writes "x,y wxh"; for example Rect{10,20,56,16} prints "10,20 56x16".
  return os << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

std::string Picture::Region(Rect r) const {
  // `r` is in window coordinates and is shifted by the window's place in the screen shot (`left`,
  // `top`). The result is the raw RGB bytes, row after row, so two regions compare byte for byte.
  // Rows past the picture's height are left out, which makes the string shorter. Example: width
  // 1024, left 100, r.x 5, row 3 starts at byte (3*1024+105)*3 = 9531.
  std::string out;
  for (int y = r.y + top; y < r.y + top + r.h && y < height; ++y)
    out.append(pixels, (static_cast<size_t>(y) * width + r.x + left) * 3, static_cast<size_t>(r.w) * 3);
  return out;
}

int Picture::Count(Rect r, const std::function<bool(int red, int green, int blue)>& pick) const {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      // `Rgb` packs a pixel as 0xRRGGBB. For example 0x20C040 gives red 32, green 192 and blue 64
      // to `pick`.
      const unsigned c = Rgb(x, y);
      n += pick(c >> 16, (c >> 8) & 0xFF, c & 0xFF) ? 1 : 0;
    }
  return n;
}

// Finds the module whose block [base, base+words) holds the flat word number, and the word's
// offset in it; the first module that covers it wins. Example: a module with base 300 and 100
// words maps word 350 to {that module, 50}. A word outside every module gives {-1, -1}.
std::pair<int, int> ModuleParamOf(int word) {
  for (int m = 0; m < kBlockModuleCount; ++m) {
    ModuleBlock b;
    GetModuleBlock(m, b);
    if (word >= b.base && word < b.base + b.words) return {m, word - b.base};
  }
  return {-1, -1};
}

boxsim::BoxState SeededBox() {
  // Starts from the box's defaults and writes a fixed pattern of values that are not the defaults.
  // A read-back from this box can then be told apart from an untouched one, and every run sees the
  // same values.
  boxsim::BoxState s = boxsim::BoxState::Defaults();
  auto set = [&](int word, int value) {
    const auto [m, p] = ModuleParamOf(word);
    // Writes are dropped when the word lies in no module or past the end of its block.
    if (m >= 0 && p < static_cast<int>(s.blocks[m].size())) s.blocks[m][p] = static_cast<std::int16_t>(value);
  };
  for (int kind = 0; kind <= 13; ++kind) {
    int count = 0;
    const double* freqs = GetDefaultEQFreqTable(kind, &count);
    EQImageLayout first;
    // A kind with no frequency table, or no layout for channel 0, is skipped entirely.
    if (!freqs || !GetEQImageLayout(kind, 0, first)) continue;
    for (int ch = 0; ch < 4; ++ch) {
      EQImageLayout l;
      // A single-channel EQ gives its one block for every channel.
      if (!GetEQImageLayout(kind, ch, l) || (ch > 0 && l.block == first.block)) break;
      for (int b = 0; b < count; ++b) {
        // Band `b` of this channel starts `b*stride` words after the layout's first word and takes
        // four words. The gain word spreads from flat-20 to flat+20; for example kind 2, band 3
        // gives (14+39)%41 = 12, so flat-8. The fourth word falls in 10..21.
        const int w = l.block + l.first + b * l.stride;
        set(w + 0, 1);
        set(w + 1, FreqToIndex(freqs[b]));
        set(w + 2, kFlatGainIndex + ((kind * 7 + b * 13) % 41) - 20);
        set(w + 3, 10 + (kind * 3 + b) % 12);
      }
      // A layout with a crossover (offset 0 or more) gets word +1 set to 0 and word +3 set to the
      // highest frequency index.
      if (l.crossover >= 0) {
        set(l.block + l.crossover + 1, 0);
        set(l.block + l.crossover + 3, kMaxFreqIndex);
      }
    }
  }
  // The band the drag scenario takes sits flat, at a known place.
  s.blocks[0][MusicBandWord(3, 2).second] = kFlatGainIndex;
  // The music volume is set to 20 and its maximum to 60.
  s.blocks[kVolumeModule][kMusicVolume] = 20;
  s.blocks[kVolumeModule][kMaxMusicVolume] = 60;
  // The user EQ limits of a box in use: 0 dB highest gain, -12 dB deepest cut for every band.
  for (int w = kFirstLimitWord; w <= kLastLimitWord; ++w)
    s.blocks[kLimitsModule][w] =
        static_cast<std::int16_t>((w - kFirstLimitWord) % 2 == 0 ? kFlatGainIndex : 60);
  // Every stored set starts as a copy of the live blocks, so recalling any of them gives these
  // same values.
  for (auto& stored : s.storedSets) stored = s.blocks;
  return s;
}

bool SameWrite(const LoggedRequest& e, int module, int param) {
  // Only a parameter write of exactly 9 bytes is parsed. Any other length or kind never counts as
  // a write of this module and parameter.
  if (e.kind != RequestKind::kParamWrite || e.bytes.size() != 9) return false;
  const boxsim::Request r = boxsim::ParseRequest(e.bytes);
  return r.a == module && r.b == param;
}

void EndToEnd::SetUp() {
  for (const char* p : {"Xvfb", "xdotool", "xwd", "xwdtopnm"})
    if (FindProgram(p).empty()) GTEST_SKIP() << p << " is missing";
  // Each test gets its own folder, named after the test and cleared first, so files from an
  // earlier run cannot change the result.
  name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  home = fs::path(ZORBEL_TEST_OUTPUT) / ("e2e-" + name);
  fs::remove_all(home);
  fs::create_directories(home / "run");
  // The single-instance lock and the program's own files stay inside this test.
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
  // The X server must be up before `display` is read and before DISPLAY is exported for the
  // program.
  ASSERT_TRUE(xvfb.Start(screen, serverOptions)) << "set-up, X server: Xvfb did not start or took no client";
  display = xvfb.Display();
  // The program and its box on a network of this test's own, so that tests run side by side; the
  // X server stays on the machine's (see XvfbServer) and is reached by its socket file.
  guitest::OwnNetwork();
  ::setenv("DISPLAY", display.c_str(), 1);
  // The simulated box starts from the seeded state, so the program reads values that are not the
  // defaults.
  box = std::make_unique<boxsim::BoxEngine>(SeededBox());
  // Without a network of its own, other test runs on this machine may hold the port, one after
  // another, for a while.
  ASSERT_TRUE(WaitFor(900s,
                      [&] {
                        // A fresh `TcpBox` is built on every try, and one that could not take the
                        // port is dropped before the next try. Polling stops on the first that
                        // reports ok.
                        server = std::make_unique<boxsim::TcpBox>(*box, kPort);
                        if (server->ok()) return true;
                        server.reset();
                        return false;
                      }))
      << "set-up, box simulator: port " << kPort << " stayed taken";
}

void EndToEnd::TearDown() {
  // SIGKILL and a blocking wait for both children, so none is left over for the next test. A pid
  // of 0 or less means the child was never started or has already been reaped; the tests set
  // `program` to -1 once they have waited for it.
  for (pid_t* p : {&program, &windowManager}) {
    if (*p <= 0) continue;
    ::kill(*p, SIGKILL);
    ::waitpid(*p, nullptr, 0);
  }
  // The box server is stopped before it is released, and the X server goes last, after every
  // client of it has gone.
  if (server) server->Stop();
  server.reset();
  xvfb.Stop();
}

void EndToEnd::StartProgram(const fs::path& out) {
  // Unless `Install` has set `installed`, the executable is put in the program folder as a hard
  // link. When linking fails, for example across file systems, it is copied instead. An existing
  // file is left as it is.
  const fs::path copy = installed.empty() ? ProgramFolder() / "zorbel" : installed;
  if (!fs::exists(copy)) {
    fs::create_directories(copy.parent_path());
    std::error_code linked;
    fs::create_hard_link(ZORBEL_EXECUTABLE, copy, linked);
    if (linked) fs::copy_file(ZORBEL_EXECUTABLE, copy);
  }
  // The program's own variables are set for the start only, so the test's other tools go without.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  // For each variable, the old value, or the fact that it was unset, is saved before it is
  // overwritten. That lets the loop below put back exactly what was there.
  for (const auto& [variable, value] : programEnvironment) {
    const char* was = std::getenv(variable.c_str());
    saved.emplace_back(variable, was ? std::optional<std::string>(was) : std::nullopt);
    ::setenv(variable.c_str(), value.c_str(), 1);
  }
  std::string trouble;
  // The program's output goes to `out` when given, which may be a FIFO, and otherwise to
  // zorbel.log in the test's folder.
  program = guitest::StartOnDisplay({copy.string()}, (out.empty() ? home / "zorbel.log" : out).string(),
                                    display, &trouble);
  for (const auto& [variable, was] : saved)
    was ? ::setenv(variable.c_str(), was->c_str(), 1) : ::unsetenv(variable.c_str());
  // The check comes after the variables are restored, so a failed start, which returns from here,
  // still leaves the environment as it was.
  ASSERT_GT(program, 0) << trouble;
}

void EndToEnd::Install() {
  const fs::path prefix = home / "prefix";
  const std::string log = (home / "install.log").string();
  // Installs the build into a prefix inside the test's folder; everything cmake prints goes to
  // install.log, which is shown on failure.
  ASSERT_EQ(guitest::RunShell(("cmake --install '" + fs::path(ZORBEL_EXECUTABLE).parent_path().string() +
                               "' --prefix '" + prefix.string() + "' > '" + log + "' 2>&1")),
            0)
      << ReadFile(log);
  // Later starts run the installed copy rather than the build's.
  installed = prefix / "bin" / "zorbel";
}

void EndToEnd::SavePresetFile(const fs::path& file, const std::string& name) {
  // The size a saved preset file has here; the wait below accepts the file only once it reaches
  // exactly this many bytes.
  constexpr std::uintmax_t kPresetBytes = 18568;
  // The settings page counts as shown once the right panel no longer matches the picture taken
  // before the click.
  const std::string mainControl = SettledShot(at::kRightPanel).Region(at::kRightPanel);
  Click(at::kSystemSettingX, at::kRightButtonY);
  const Picture settings = SettledShot(
      at::kRightPanel, [&](const Picture& p) { return p.Region(at::kRightPanel) != mainControl; });
  ASSERT_TRUE(settings.Region(at::kRightPanel) != mainControl) << "the system settings page shows";
  // The main window must have the keyboard focus before the name is typed, or the keystrokes go
  // elsewhere.
  FocusMainWindow();
  X(MouseTo(at::kFileNameX, at::kFileNameY) + " sleep 0.2 click 1 sleep 0.3 type " + name);
  Click(at::kSaveFileX, at::kFileButtonY);
  std::error_code error;
  // `file_size` with an error code returns -1 cast to uintmax_t for a file that is missing, so the
  // wait simply goes on.
  ASSERT_TRUE(WaitFor(60s, [&] { return fs::file_size(file, error) == kPresetBytes; }))
      << file << ": " << fs::file_size(file, error) << " bytes";
  // The first row of the file list must change, showing the new file, before this returns.
  const Rect firstRow{965, at::kFirstFileY - 7, 230, 14};
  const Picture listed = SettledShot(
      at::kRightPanel, [&](const Picture& p) { return p.Region(firstRow) != settings.Region(firstRow); });
  EXPECT_TRUE(listed.Region(firstRow) != settings.Region(firstRow)) << "the list shows the saved file";
}

void EndToEnd::DragMusicBand() {
  const auto freqWord = MusicBandWord(kDragBand, 1);
  // The drag starts on the band's point as the box now holds it: its frequency along x and 0 dB
  // along y, in unscaled page units. `Px` and `MouseTo` then scale these and add the window's
  // origin.
  const int x = at::kPlotLeft + static_cast<int>(FreqToX(GridFreq(box->Word(freqWord.first, freqWord.second)),
                                                         at::kPlotWidth));
  const int y = at::kPlotTop + static_cast<int>(GainToY(0.0, at::kPlotHeight));
  auto to = [&](int ux, int uy) { return MouseTo(Px(ux, scale), Px(uy, scale)); };
  std::string drag = to(x, y) + " sleep 0.5 " + to(x + 1, y) + " sleep 0.5 mousedown 1 sleep 0.3";
  // Eight steps of 10 right and 6 up, 80 by 48 in all. This moves the band to a higher frequency
  // and, since y grows downward, a higher gain.
  for (int step = 1; step <= 8; ++step) drag += " " + to(x + 10 * step, y - 6 * step) + " sleep 0.1";
  drag += " sleep 0.3 mouseup 1";
  X(drag);
}

void EndToEnd::DragBand(const std::string& label) {
  constexpr int kBand = kDragBand;
  // Plain variables, not a structured binding: the lambdas below capture them (clang 14 cannot).
  const auto freqWord = MusicBandWord(kBand, 1);
  const auto module = freqWord.first;
  const auto freqParam = freqWord.second;
  const int gainParam = MusicBandWord(kBand, 2).second;
  // The frequency index before the drag; the wait below needs the new one to be larger.
  const int freqIndex = box->Word(module, freqParam);
  // The band must start flat, as `SeededBox` leaves it, so that "higher than flat" proves the drag
  // moved it.
  ASSERT_EQ(box->Word(module, gainParam), kFlatGainIndex);
  const Rect fields[2] = {
      Px({at::kBandFieldX - 28 + kBand * at::kBandStep, at::kGainFieldY - 8, 56, 16}, scale),
      Px({at::kBandFieldX - 28 + kBand * at::kBandStep, at::kFreqFieldY - 8, 56, 16}, scale)};
  const Rect page = Px(at::kPage, scale);
  const Picture before = SettledShot(page);

  DragMusicBand();

  // At least one 9-byte write of each of the band's two words must reach the box.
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
  // The log must reach two status reads in a row (see `WaitIdle`), so that no write of the drag is
  // still to come.
  ASSERT_TRUE(WaitIdle(Logged())) << "the last write of the drag never came";
  const int newFreq = box->Word(module, freqParam), newGain = box->Word(module, gainParam);
  int lastFreq = -1, lastGain = -1;
  // Requests come in the order the box took them, so the last matching write wins. That write must
  // equal the word the box ended with.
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
  // The named picture is saved after the settled shot, so it shows the page with the new values.
  Shot(label);
  for (const Rect& r : fields)
    EXPECT_TRUE(after.Region(r) != before.Region(r)) << "field at " << r.x << "," << r.y;
  EXPECT_TRUE(Running());
}

bool EndToEnd::StartWindowManager(const std::string& wm) {
  const std::string path = FindProgram(wm.c_str());
  if (path.empty()) return false;
  const fs::path log = home / (wm + ".log");
  // Each reason for failing is appended to the window manager's own log, which callers print.
  const auto fail = [&](const std::string& why) {
    std::ofstream(log, std::ios::app) << "\nset-up, window manager " << wm << ": " << why << "\n";
    return false;
  };
  // Reads `_NET_SUPPORTING_WM_CHECK` from the given window, or returns "" when it is not set.
  const auto checkWindow = [&](const std::string& of) {
    const std::string line =
        Shell("xprop -display " + display + " " + of + " _NET_SUPPORTING_WM_CHECK 2>/dev/null");
    const size_t at = line.find("# ");
    return at == std::string::npos ? std::string() : line.substr(at + 2);
  };
  // At most three starts. A retry happens only when the log says the display refused it and the
  // display takes clients again.
  for (int attempt = 1;; ++attempt) {
    if (!guitest::DisplayTakesClients(display)) return fail("the display " + display + " takes no client");
    windowManager = Spawn({path}, log.string());
    if (windowManager <= 0) return fail("it could not be started");
    int status = 0;
    bool ended = false;
    if (WaitFor(60s,
                [&] {
                  // `ended` tells an exit apart from readiness, because either one ends the wait.
                  // The manager counts as ready when the root names a check window and that window
                  // names itself.
                  if ((ended = ::waitpid(windowManager, &status, WNOHANG) == windowManager)) return true;
                  const std::string id = checkWindow("-root");
                  return !id.empty() && checkWindow("-id " + id) == id;
                }) &&
        !ended)
      return true;
    // A manager that is still running but never took the screen stays in `windowManager`, so
    // TearDown kills it.
    if (!ended) return fail("it never took the screen of " + display);
    // Already reaped by the `waitpid` above, so TearDown must not wait for it again.
    windowManager = -1;
    if (attempt < 3 && guitest::SaysDisplayRefused(ReadFile(log)) && guitest::DisplayTakesClients(display))
      continue;
    return fail("it ended (status " + std::to_string(status) + ") on its start " + std::to_string(attempt));
  }
}

std::set<std::string> EndToEnd::ShownWindows() {
  // The viewable windows of the program's process, as ids; duplicates fall away in the set.
  const std::vector<std::string> ids = xlook::ViewableOf(display, program);
  return {ids.begin(), ids.end()};
}

void EndToEnd::ExpectNoSanitizerReport() {
  const std::string out = ProgramLog();
  // Any of these sanitizer headings anywhere in the program's output fails the test and prints the
  // whole output.
  for (const char* report : {"ERROR: AddressSanitizer", "runtime error", "ERROR: LeakSanitizer"})
    EXPECT_EQ(out.find(report), std::string::npos) << out;
}

int EndToEnd::ExitCode(std::chrono::milliseconds wait) {
  int code = -1;
  WaitFor(wait, [&] {
    int status = 0;
    if (::waitpid(program, &status, WNOHANG) != program) return false;
    // The code follows the shell's convention: the exit status, or 128 plus the signal number, so
    // SIGKILL gives 137. It stays -1 when the program is still running once `wait` is over.
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Reaped here, so TearDown leaves it alone.
    program = -1;
    return true;
  });
  return code;
}

Picture EndToEnd::Shot(const std::string& label) {
  Picture p;
  const std::string ppm = (home / "screen.ppm").string();
  const pid_t grab = guitest::Spawn({ZORBEL_SCREENGRAB, display, ppm}, "/dev/null");
  // Every failure returns a Picture with width 0, and callers check `width > 0` before they trust
  // a shot.
  if (grab <= 0 || guitest::Reap(grab) != 0) return p;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> p.width >> p.height >> maxval;
  // Skips the single whitespace byte that ends the PPM header before the pixel data.
  in.get();
  p.pixels.assign(static_cast<size_t>(p.width) * p.height * 3, '\0');
  in.read(p.pixels.data(), static_cast<std::streamsize>(p.pixels.size()));
  // Only a binary PPM with 8-bit channels is accepted, and the read must have filled every pixel.
  if (magic != "P6" || maxval != 255 || !in) return Picture{};
  // The window's origin is stored in the picture so that `Region` can take window coordinates.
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
      // Rename errors are ignored: a picture that was not saved does not fail the test.
      fs::rename(where, saved.string() + ".origin", ignored);
      fs::rename(part, saved.string() + ".png", ignored);
    }
  }
  return p;
}

Picture EndToEnd::SettledShot(Rect region, const std::function<bool(const Picture&)>& ready,
                              std::chrono::milliseconds timeout) {
  // A shot is taken at least every 200 ms until two in a row agree inside `region` and `ready`,
  // when given, accepts the latest. The last shot comes back even on a timeout, so callers check
  // their condition again on it.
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

void EndToEnd::FocusMainWindow() {
  const std::string id = MainWindow();
  // Does nothing when no main window is found.
  if (!id.empty()) X("windowfocus --sync " + id);
}

std::string EndToEnd::WindowTitled(const std::string& title) { return xlook::ViewableNamed(display, title); }

bool EndToEnd::WaitForWindows(std::chrono::milliseconds timeout, const std::function<bool()>& done) {
  // `done` is checked through the display's window events rather than by a plain sleep loop.
  WindowEvents events(display);
  return events.WaitFor(timeout, done);
}

bool EndToEnd::AnswerWithReturn(const std::string& title, std::chrono::milliseconds timeout) {
  std::string id;
  // Returns false when no window of that title shows, or when it is still there after Return.
  if (!WaitForWindows(timeout, [&] { return !(id = WindowTitled(title)).empty(); })) return false;
  X("windowfocus --sync " + id + " sleep 0.3 key Return");
  return WaitForWindows(timeout, [&] { return WindowTitled(title).empty(); });
}

std::string EndToEnd::AskQuestion(int x, int y) {
  // The question region is recorded before the click. The region as changed comes back, or "" if
  // nothing changed within 30 s.
  const std::string before = SettledShot(at::kQuestion).Region(at::kQuestion);
  Click(x, y);
  const std::string asked =
      SettledShot(
          at::kQuestion, [&](const Picture& p) { return p.Region(at::kQuestion) != before; }, 30s)
          .Region(at::kQuestion);
  return asked != before ? asked : "";
}

bool EndToEnd::QuestionGone(const std::string& asked) {
  // True once the question region no longer shows what `asked` held.
  const Picture after = SettledShot(
      at::kQuestion, [&](const Picture& p) { return p.Region(at::kQuestion) != asked; }, 30s);
  return after.Region(at::kQuestion) != asked;
}

EndToEnd::Point EndToEnd::Origin() {
  // The origin is looked up once and cached. When the main window was never found it stays unset
  // and is tried again on the next call, with {0,0} returned meanwhile.
  if (!origin) Reorigin();
  return origin.value_or(Point{});
}

void EndToEnd::Reorigin() {
  origin.reset();
  std::optional<Rect> last;
  // The main window must stand at the same x and y on two looks in a row. When the wait runs out,
  // the last place seen is kept anyway.
  WaitFor(240s, [&] {
    const std::string id = MainWindow();
    const std::optional<Rect> now = id.empty() ? std::nullopt : WindowPlace(id);
    const bool settled = now && last && now->x == last->x && now->y == last->y;
    last = now;
    if (!settled) std::this_thread::sleep_for(200ms);
    return settled;
  });
  // Stays unset when the last look found no main window.
  if (last) origin = Point{last->x, last->y};
}

// The main window is found by its title.
std::string EndToEnd::MainWindow() { return xlook::ViewableNamed(display, "Zorbel Editor"); }

std::string EndToEnd::OnePopUp() {
  const std::string main = MainWindow();
  std::vector<std::string> others;
  for (const std::string& id : ShownWindows())
    if (id != main) others.push_back(id);
  // Empty unless exactly one window other than the main window is shown.
  return others.size() == 1 ? others[0] : std::string();
}

void EndToEnd::ClickMaximise() {
  constexpr int kFromRightEdge = 63;
  // The window may have moved, so its origin is looked up again before the click.
  Reorigin();
  Click(WindowPlace(MainWindow()).value_or(Rect{0, 0, 0, 0}).w - kFromRightEdge, at::kCloseY);
}

Rect EndToEnd::WorkArea() {
  Rect r{0, 0, 0, 0};
  const std::string line = Shell("xprop -root _NET_WORKAREA 2>/dev/null");
  const size_t at = line.find("= ");
  // Only the first four numbers, the work area of the first desktop, are read; all four stay 0
  // when the property is missing.
  if (at != std::string::npos) std::sscanf(line.c_str() + at, "= %d, %d, %d, %d", &r.x, &r.y, &r.w, &r.h);
  return r;
}

std::optional<Rect> EndToEnd::WindowPlace(const std::string& id) {
  // No window (a look-up that found none) has no place.
  if (id.empty() || id == "0") return std::nullopt;
  // Window ids are passed around as decimal strings.
  const std::optional<xlook::Box> b = xlook::PlaceOf(display, std::strtoul(id.c_str(), nullptr, 10));
  return b ? std::optional<Rect>(Rect{b->x, b->y, b->w, b->h}) : std::nullopt;
}

::testing::AssertionResult EndToEnd::MovedBy(const std::string& id, const Rect& start, int dx, int dy) {
  // Waits until the window stands exactly `dx`,`dy` from `start`. A look that finds no window
  // keeps the place seen before, and that place goes into the failure message.
  Rect now = start;
  if (WaitFor(30s, [&] {
        now = WindowPlace(id).value_or(now);
        return now.x == start.x + dx && now.y == start.y + dy;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "dragged by " << dx << "," << dy << " from " << start.x << ","
                                       << start.y << " to " << now.x << "," << now.y;
}

std::string EndToEnd::MouseTo(int x, int y) {
  const Point o = Origin();
  // Turns window coordinates into screen coordinates for xdotool.
  return "mousemove " + std::to_string(o.x + x) + " " + std::to_string(o.y + y);
}

void EndToEnd::TypeIntoField(int x, int y, const std::string& text) {
  // The same typing, then Return to commit the value.
  TypeIntoFieldAndLeaveIt(x, y, text);
  X("sleep 0.2 key Return");
}

void EndToEnd::TypeIntoFieldAndLeaveIt(int x, int y, const std::string& text) {
  std::string erase;
  // Ten BackSpaces after End clear a field of up to ten characters before the new text is typed;
  // no Return is sent.
  for (int i = 0; i < 10; ++i) erase += " BackSpace";
  X(MouseTo(x, y) + " sleep 0.2 click 1 sleep 0.3 key End" + erase + " sleep 0.2 type " + text);
}

std::string EndToEnd::Clipboard() {
  // `timeout` ends xclip after 20 s, so a clipboard with no owner cannot stall the test.
  return Shell("timeout --foreground 20 xclip -display " + display + " -selection clipboard -o 2>/dev/null");
}

bool EndToEnd::StatusIs(const Picture& p, bool online, double scale) {
  // Online means a green label and offline a red one. The count must pass 20 times the scale
  // squared because the label's area grows that way; at scale 2 that is more than 80 pixels.
  return p.width > 0 && p.Count(Px(at::kStatusLabel, scale), [online](int r, int g, int b) {
    return online ? g > 150 && r < 100 && b < 100 : r > 200 && r - g > 80 && r - b > 80;
  }) > 20 * scale * scale;
}

bool EndToEnd::WaitIdle(size_t from, std::chrono::milliseconds timeout) {
  return box->WaitFor(
      [&](const std::vector<LoggedRequest>& log) {
        bool status = false;
        // Idle means two status reads in a row from `from` on, with invalid entries ignored; any
        // other request in between starts the count over.
        for (size_t i = from; i < log.size(); ++i) {
          if (log[i].kind == RequestKind::kInvalid) continue;
          if (log[i].kind == RequestKind::kReadStatus && status) return true;
          status = log[i].kind == RequestKind::kReadStatus;
        }
        return false;
      },
      timeout);
}

std::set<boxsim::Link> EndToEnd::LinksUsed() {
  std::set<boxsim::Link> links;
  // Every link any request came over, once each.
  for (const LoggedRequest& e : Requests()) links.insert(e.link);
  return links;
}

std::vector<LoggedRequest> EndToEnd::Requests() {
  std::vector<LoggedRequest> out;
  // Invalid requests are dropped; every other request is kept in the box's order.
  for (LoggedRequest& e : box->Log())
    if (e.kind != RequestKind::kInvalid) out.push_back(std::move(e));
  return out;
}

void EndToEnd::StartAndWaitOnline(const std::function<void()>& searching) {
  StartProgram();
  // `searching` runs only once the box has taken a connection within 240 s.
  if (searching && WaitFor(240s, [&] { return server->Accepted() > 0; })) searching();
  // Item 34 is the last request of the read-back (see `ExpectReadBack`), so its arrival means the
  // whole read-back was sent.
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
  // The page must settle with the status label showing online.
  const Picture p = SettledShot(Px(at::kPage, s), online, 120s);
  ASSERT_TRUE(online(p)) << "start, window shown: the status never showed online";
}

void EndToEnd::ExpectReadBack(boxsim::Link link) {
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
  // A start that only reads must send no parameter write.
  for (const LoggedRequest& e : log) EXPECT_NE(e.kind, RequestKind::kParamWrite) << "nothing was edited";
}

Picture EndToEnd::ShowPage(int x, int y, const std::string& before) {
  // Returns the first settled page that differs from `before`, or the last shot after 30 s.
  Click(x, y);
  return SettledShot(
      at::kPage, [&](const Picture& p) { return p.Region(at::kPage) != before; }, 30s);
}

int EndToEnd::CloseFromTitleStrip() {
  int code = -1;
  // Up to 60 clicks, each followed by 2 s of waiting for an exit; -1 when the program never ended.
  for (int attempt = 0; attempt < 60 && code == -1; ++attempt) {
    Click(Px(at::kCloseX, scale), Px(at::kCloseY, scale));
    code = ExitCode(2s);
  }
  return code;
}

void EndToEnd::UploadTheFirstFile() {
  Click(at::kFirstFileX, at::kFirstFileY);
  Click(at::kUploadX, at::kFileButtonY);
  ASSERT_TRUE(AnswerWithReturn("上传模式到设备")) << "no question before the write";
  ASSERT_TRUE(box->WaitFor(
      [&](const std::vector<LoggedRequest>& log) {
        std::set<int> written;
        for (const LoggedRequest& e : log) {
          // The upload counts as done once the first data value of the block writes has taken
          // every module count of distinct values and a read of the volume module follows.
          if (e.kind == RequestKind::kBlockWrite) written.insert(boxsim::ParseRequest(e.bytes).data[0]);
          if (written.size() == boxsim::kModuleCount && e.bytes == boxsim::ReadModuleRequest(kVolumeModule))
            return true;
        }
        return false;
      },
      300s))
      << "no write of every module followed by the read of the volumes";
}

void EndToEnd::PresetRoundTrip(const std::function<void()>& beforeUpload) {
  // Start the program, wait for it to be online, then run the whole save-edit-upload check.
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_NO_FATAL_FAILURE(WriteAPresetToTheBox(beforeUpload));
}

void EndToEnd::WriteAPresetToTheBox(const std::function<void()>& beforeUpload) {
  // Plain variables: the lambdas below capture them.
  const int module = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
  const fs::path file = ProgramFolder() / "Mode" / "e2e-preset.zbdat";
  constexpr std::uintmax_t kPresetBytes = 18568;

  // The box state is recorded just after the save, because the file must bring back exactly that
  // state.
  ASSERT_NO_FATAL_FAILURE(SavePresetFile(file, "e2e-preset"));
  const boxsim::BoxState saved = box->State();
  Shot("preset-saved");

  // A value changed after the save: 3.0 dB typed into music band 1's gain field.
  constexpr int kTyped = 135;
  // The typed value must differ from the saved one, or restoring it would prove nothing.
  ASSERT_NE(saved.blocks[module][gainParam], kTyped);
  TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
  ASSERT_TRUE(WaitFor(30s, [&] { return box->Word(module, gainParam) == kTyped; }))
      << "gain word " << box->Word(module, gainParam);
  // The log is cleared only after the typed write has reached the box, so the checks below see
  // just the upload's requests.
  box->ClearLog();
  if (beforeUpload) beforeUpload();

  ASSERT_NO_FATAL_FAILURE(UploadTheFirstFile());
  Shot("preset-loaded");

  // The box holds what it held when the file was saved, word for word (the simulated box changes
  // none of its words by itself); nothing else was sent.
  const boxsim::BoxState now = box->State();
  EXPECT_EQ(now.blocks[module][gainParam], saved.blocks[module][gainParam]) << "the changed gain";
  // Each difference is listed as module:word=now/saved.
  std::string differ;
  for (int m = 0; m < boxsim::kModuleCount; ++m)
    for (size_t w = 0; w < saved.blocks[m].size(); ++w)
      if (now.blocks[m][w] != saved.blocks[m][w])
        differ += " " + std::to_string(m) + ":" + std::to_string(w) + "=" + std::to_string(now.blocks[m][w]) +
                  "/" + std::to_string(saved.blocks[m][w]);
  EXPECT_TRUE(differ.empty()) << "module:word=now/saved" << differ;
  EXPECT_EQ(now.items, saved.items);
  EXPECT_EQ(now.names, saved.names);
  // The upload may only write blocks and read modules and status.
  for (const LoggedRequest& e : Requests())
    EXPECT_TRUE(e.kind == RequestKind::kBlockWrite || e.kind == RequestKind::kReadModule ||
                e.kind == RequestKind::kReadStatus)
        << boxsim::RequestKindName(e.kind);
  std::error_code error;
  EXPECT_EQ(fs::file_size(file, error), kPresetBytes);
  EXPECT_TRUE(Running());
  ExpectNoSanitizerReport();
}

void EndToEnd::ChangeEveryModule(const boxsim::BoxState& saved) {
  for (int m = 0; m < boxsim::kModuleCount; ++m) {
    // Every word has its lowest bit flipped, so each one differs from the saved state (20 becomes
    // 21, 21 becomes 20) and the upload has to restore them all.
    boxsim::Block words = saved.blocks[m];
    for (auto& w : words) w = static_cast<std::int16_t>(w ^ 1);
    box->SetBlock(m, words);
  }
}

void EndToEnd::SlowBox(std::uint64_t micros) {
  // A fresh policy: only the TCP link is slowed, and every other setting of that link goes back to
  // its default.
  boxsim::LinkPolicy slow;
  slow.latencyMicros = micros;
  box->SetPolicy(boxsim::Link::kTcp, slow);
}

void EndToEnd::BeginWriteAllToASlowBox(const std::string& name, boxsim::BoxState* saved,
                                       std::set<std::string>* shown) {
  // Saves the preset, records the box as the file holds it, and changes every module so that a
  // finished write is visible.
  ASSERT_NO_FATAL_FAILURE(SavePresetFile(ProgramFolder() / "Mode" / (name + ".zbdat"), name));
  *saved = box->State();
  ChangeEveryModule(*saved);
  SlowBox(500'000);
  // The shown windows are recorded before the upload, so callers can tell which ones it opened.
  if (shown) *shown = ShownWindows();
  // The log is cleared so callers count only this write's requests; the function returns once the
  // question is answered and the write is under way.
  box->ClearLog();
  Click(at::kFirstFileX, at::kFirstFileY);
  Click(at::kUploadX, at::kFileButtonY);
  ASSERT_TRUE(AnswerWithReturn("上传模式到设备")) << "no question before the write";
}

bool EndToEnd::HoldsModules(const boxsim::BoxState& saved) {
  // Only module blocks are compared; items and names are not.
  const boxsim::BoxState now = box->State();
  for (int m = 0; m < boxsim::kModuleCount; ++m)
    if (now.blocks[m] != saved.blocks[m]) return false;
  return true;
}

}  // namespace e2e
