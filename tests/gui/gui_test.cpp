// The demo dialog as a real window on an Xvfb display of its own: a synthetic X click on a
// button reaches the dialog's handler, and the screen is saved as a PNG.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend/sdl/sdlbackend.h"
#include "platform/gfx/surface.h"
#include "platform/msg/msgqueue.h"
#include "platform/ui/wndtree.h"
#include "tests/gui/democontrols.h"

extern char** environ;

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string FindProgram(const char* name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::string p = std::string(dir) + "/" + name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// An Xvfb server on the first free display number from 90 on.
class XvfbServer {
 public:
  bool Start() {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) return false;
    for (int n = 90; n < 140; ++n) {
      if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      m_display = ":" + std::to_string(n);
      m_pid = Spawn({xvfb, m_display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
      if (m_pid < 0) return false;
      for (int i = 0; i < 100; ++i) {
        if (Exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) break;  // lost a race for the number
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }
  void Stop() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
  }
  ~XvfbServer() { Stop(); }
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// Runs the message loop for `ms` milliseconds of real time or until `done` holds.
template <class Pred>
void Pump(int ms, Pred done) {
  const std::uint64_t until = zorbel::Clock().NowMicros() + static_cast<std::uint64_t>(ms) * 1000;
  MSG msg;
  while (!done() && zorbel::GetMessageUntil(&msg, until) > 0) zorbel::PumpOneMessage(msg);
}

TEST(GuiOnXvfb, DemoDialogTakesARealClickAndIsSaved) {
  XvfbServer server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not installed or could not start";
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ASSERT_TRUE(zorbel::sdl::SelectBackend()) << "SDL could not open " << server.Display();

  zorbel::resources::RegisterDemoDialog();
  guitest::RegisterDemoControls();
  guitest::DemoDialog dlg;
  ASSERT_TRUE(dlg.Create(zorbel::resources::IDD_DEMO));
  Pump(700, [] { return false; });  // shown, painted, presented

  CWnd* button = dlg.GetDlgItem(zorbel::resources::IDC_DEMO_CONNECT);
  ASSERT_NE(button, nullptr);
  CRect r;
  button->GetWindowRect(&r);
  const CPoint c = r.CenterPoint();
  const std::string xdotool = FindProgram("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
  // xdotool runs beside our loop, which must keep pumping to see its events.
  const pid_t clicker =
      Spawn({xdotool, "mousemove", std::to_string(c.x), std::to_string(c.y), "sleep", "0.2", "click", "1"});
  ASSERT_GT(clicker, 0);
  Pump(5000, [&] { return dlg.connectClicks > 0; });
  ::waitpid(clicker, nullptr, 0);
  EXPECT_EQ(dlg.connectClicks, 1);
  Pump(300, [] { return false; });

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-demo-dialog.png";
  std::remove(out.c_str());
  const std::string xwd = FindProgram("xwd"), topnm = FindProgram("xwdtopnm"),
                    topng = FindProgram("pnmtopng");
  if (!xwd.empty() && !topnm.empty() && !topng.empty()) {
    const std::string cmd = xwd + " -root -silent -display " + server.Display() + " | " + topnm +
                            " 2>/dev/null | " + topng + " > " + out;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  } else {
    std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(dlg.m_hWnd);
    ASSERT_TRUE(s && s->WritePng(out.c_str()));
  }
  EXPECT_TRUE(Exists(out));

  // What the window shows is the dark palette, not the empty black of a fresh surface.
  std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(dlg.m_hWnd);
  ASSERT_TRUE(s);
  {
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
    EXPECT_EQ(s->Pixel(2, 2) & 0xFFFFFF, 0x233D4Eu);
  }
  dlg.DestroyWindow();
  zorbel::sdl::CloseBackend();
}

}  // namespace
