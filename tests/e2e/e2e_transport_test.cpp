// The editor over the box's other two links, as a user who plugs the box in meets it: USB HID,
// through a stand-in for the system HID library (tests/hidstandin) that the program loads in the
// library's place, and a serial port, a pseudo-terminal that the program's udev listing finds as
// the machine's own port. The TCP server stays up in both, so that the search shows which link it
// takes first.
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/boxsim/hidsocketbox.h"
#include "tests/e2e/e2efixture.h"
#include "tests/hidstandin/protocol.h"

namespace {

using namespace e2e;

// In a mount namespace of the calling thread's own (the program started from it inherits it), one
// of the machine's tty devices with a real parent device becomes the pseudo-terminal `pty`: udev's
// listing of the tty class shows that device alone, as a working UART, and its node in /dev is the
// pseudo-terminal. Nothing changes outside the namespace; the mounts go with the object.
class SerialPortInPlace {
 public:
  ~SerialPortInPlace() {
    for (auto at = mounts_.rbegin(); at != mounts_.rend(); ++at) ::umount2(at->c_str(), MNT_DETACH);
  }

  // Empty when the port is in place, else why it could not be.
  std::string Place(const std::string& pty, const fs::path& scratch) {
    const fs::path ttyClass = "/sys/class/tty";
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(ttyClass, error)) {
      const std::string tty = e.path().filename().string();
      if (fs::exists(e.path() / "device", error) && fs::is_character_file("/dev/" + tty, error))
        names.push_back(tty);
    }
    if (names.empty()) return "no tty device on a real parent device to stand in for";
    std::sort(names.begin(), names.end());
    name_ = names.front();
    const fs::path device = fs::canonical(ttyClass / name_, error);
    if (error) return device.string() + ": " + error.message();

    if (::unshare(CLONE_NEWNS) != 0)
      return std::string("no mount namespace of its own: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts not made private: ") + std::strerror(errno);
    // A UART the driver found no hardware for says type 0, and the listing passes it over.
    if (fs::exists(device / "type", error)) {
      const fs::path type = scratch / "uart-type";
      std::ofstream(type) << "4\n";
      if (std::string why = Mount(type.c_str(), (device / "type").c_str(), nullptr, MS_BIND); !why.empty())
        return why;
    }
    if (std::string why = Mount("tmpfs", ttyClass.c_str(), "tmpfs", 0); !why.empty()) return why;
    fs::create_directory_symlink(device, ttyClass / name_, error);
    if (error) return "tty class: " + error.message();
    return Mount(pty.c_str(), ("/dev/" + name_).c_str(), nullptr, MS_BIND);
  }
  // The device's name below /dev.
  const std::string& Name() const { return name_; }

 private:
  std::string Mount(const char* source, const char* target, const char* type, unsigned long flags) {
    if (::mount(source, target, type, flags, nullptr) != 0)
      return std::string("mounting on ") + target + ": " + std::strerror(errno);
    mounts_.push_back(target);
    return "";
  }

  std::string name_;
  std::vector<std::string> mounts_;
};

class TransportEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EndToEnd::SetUp());
    if (IsSkipped()) return;
    // The program's HID library is the stand-in, whose one device is the box on this socket while
    // it is plugged in (`usb`).
    std::string libraries = ZORBEL_HID_STANDIN_DIR;
    if (const char* more = std::getenv("LD_LIBRARY_PATH"); more && *more)
      libraries += std::string(":") + more;
    usbSocket = (home / "run" / "usb").string();
    programEnvironment = {{"LD_LIBRARY_PATH", libraries}, {hidstandin::kSocketVariable, usbSocket}};
  }
  void TearDown() override {
    EndToEnd::TearDown();
    usb.reset();
    serial.reset();
    port.reset();
  }

  // Users run the editor under a window manager; each transport's scenario runs under one (the
  // network's run on a bare server), so that what a manager does to the windows meets each link.
  void UnderWindowManager(const char* wm) {
    if (FindProgram(wm).empty()) GTEST_SKIP() << wm << " is missing";
    ASSERT_TRUE(StartWindowManager(wm)) << ReadFile(home / (std::string(wm) + ".log"));
  }

  void PlugUsb() {
    usb = std::make_unique<boxsim::HidSocketBox>(*box, usbSocket);
    ASSERT_TRUE(usb->ok()) << usb->error();
  }

  // Waits until the box has seen `request`, over any link.
  bool Seen(const boxsim::Bytes& request, std::chrono::milliseconds timeout) {
    return box->WaitFor(
        [&](const std::vector<LoggedRequest>& log) {
          return std::any_of(log.begin(), log.end(),
                             [&](const LoggedRequest& e) { return e.bytes == request; });
        },
        timeout);
  }

  std::string usbSocket;
  std::unique_ptr<boxsim::HidSocketBox> usb;
  std::unique_ptr<boxsim::PtyBox> serial;
  std::unique_ptr<SerialPortInPlace> port;
};

// The box plugged in over USB: the search takes it before the network; pulled out in the middle of
// the read-back, the link drops by its time-outs and the program goes on; plugged in again, 联机
// finds it, the whole memory comes over exact (a preset file saved from it and written back leaves
// the box as it was, word for word), and a dragged band and a written preset reach the box.
TEST_F(TransportEndToEnd, UsbHid) {
  ASSERT_NO_FATAL_FAILURE(UnderWindowManager("openbox"));
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(PlugUsb());
  StartProgram();
  // Pulled out once the read-back is at the main outputs.
  ASSERT_TRUE(Seen(boxsim::ReadModuleRequest(8), 240s)) << ProgramLog() << "\n"
                                                        << guitest::ThreadsOf(program);
  usb.reset();
  ASSERT_EQ(LinksUsed(), std::set{boxsim::Link::kHid}) << "before the unplug";
  ASSERT_EQ(server->Accepted(), 0) << "the search went on to the network";

  // The read-back stops: after its time-outs the link drops, its wait pop-up goes and the main
  // window takes clicks again.
  size_t withWaitPopUp = 0;
  WaitFor(30s, [&] { return (withWaitPopUp = ShownWindows().size()) > 0; });
  EXPECT_TRUE(WaitFor(180s, [&] {
    const size_t shown = ShownWindows().size();
    return shown > 0 && shown < withWaitPopUp;
  })) << "the wait pop-up stayed";
  const Picture off = SettledShot(at::kPageBar, Offline, 180s);
  ASSERT_TRUE(Offline(off)) << "the status never showed offline";
  ASSERT_TRUE(Running()) << ProgramLog();
  Shot("usb-unplugged");

  // Plugged in again: 联机 links over USB and reads the box back. A click while the program still
  // holds the link would send the unlink request instead.
  ASSERT_NO_FATAL_FAILURE(PlugUsb());
  box->ClearLog();
  bool searched = false;
  for (int attempt = 0; attempt < 10 && !searched; ++attempt) {
    Click(at::kConnectX, at::kConnectY);
    searched = Seen(boxsim::LinkRequest(), 30s);
  }
  ASSERT_TRUE(searched) << "联机 sent no link request\n" << ProgramLog();
  ASSERT_TRUE(Seen(boxsim::ReadItemRequest(34), 240s)) << ProgramLog();
  ASSERT_TRUE(Online(SettledShot(at::kPage, Online, 120s))) << "the status never showed online";
  ASSERT_NO_FATAL_FAILURE(ExpectReadBack(boxsim::Link::kHid));
  EXPECT_EQ(box->LogOf(RequestKind::kUnlink).size(), 0u);

  ASSERT_NO_FATAL_FAILURE(DragBand("usb-drag"));
  ASSERT_NO_FATAL_FAILURE(WriteAPresetToTheBox(nullptr));
  EXPECT_EQ(LinksUsed(), std::set{boxsim::Link::kHid});
  EXPECT_EQ(server->Accepted(), 0) << "the program went to the network";
}

// No USB device, the box on the machine's serial port: the search takes the port before the
// network, reads the box back over it, and an edit reaches the box.
TEST_F(TransportEndToEnd, SerialPort) {
  serial = std::make_unique<boxsim::PtyBox>(*box);
  ASSERT_TRUE(serial->ok()) << serial->error();
  port = std::make_unique<SerialPortInPlace>();
  if (const std::string why = port->Place(serial->Path(), home); !why.empty())
    GTEST_SKIP() << "no serial port for the box: " << why;
  ASSERT_NO_FATAL_FAILURE(UnderWindowManager("metacity"));
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(StartAndWaitOnline());
  ASSERT_NO_FATAL_FAILURE(ExpectReadBack(boxsim::Link::kSerial));
  ASSERT_EQ(server->Accepted(), 0) << "the search went on to the network";

  // 3.0 dB typed into music band 1's gain field: index (3 + 24) / 0.2. Plain variables: the
  // lambda below captures them.
  const int module = MusicBandWord(0, 2).first, gainParam = MusicBandWord(0, 2).second;
  constexpr int kTyped = 135;
  FocusMainWindow();
  TypeIntoField(at::kBandFieldX, at::kGainFieldY, "3.0");
  EXPECT_TRUE(WaitFor(30s, [&] { return box->Word(module, gainParam) == kTyped; }))
      << "gain word " << box->Word(module, gainParam);
  Shot("serial-edit");
  EXPECT_EQ(LinksUsed(), std::set{boxsim::Link::kSerial});
  EXPECT_TRUE(Running()) << ProgramLog();
}

}  // namespace
