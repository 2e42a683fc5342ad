// The serial-port listing the connection search uses, answered from the platform's supplied list.
#include "link/enumser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/command.h"
#include "link/serialportwnd.h"
#include "platform/devices/serialports.h"
#include "tests/boxsim/streambox.h"
#include "tests/link/mainwindowstub.h"

namespace {

// Installs its list for its lifetime and removes it on destruction; the platform gets a pointer
// into this object.
class SuppliedPorts {
 public:
  explicit SuppliedPorts(std::vector<zorbel::SerialPortRecord> ports) : ports_(std::move(ports)) {
    zorbel::SetSerialPortList(&ports_);
  }
  ~SuppliedPorts() { zorbel::SetSerialPortList(nullptr); }

 private:
  std::vector<zorbel::SerialPortRecord> ports_;
};

std::vector<std::string> ComNames(const CComPortArray& ports) {
  std::vector<std::string> names;
  for (INT_PTR i = 0; i < ports.GetSize(); ++i) names.emplace_back(ports[i].strComName.GetString());
  return names;
}

TEST(ComPortListing, TakesTheTtyNameFromEachPortsFriendlyNameAndPassesOverTheRest) {
  SuppliedPorts supplied({
      {"/dev/ttyUSB0", "CP2102 USB to UART Bridge (ttyUSB0)", "CP2102 USB to UART Bridge"},
      {"/dev/ttyS1", "", "16550A"},                            // no friendly name
      {"/dev/ttyACM1", "Maker (R) Modem (ttyACM1)", "Modem"},  // the first bracket counts
      {"/dev/ttyS2", "UART (ttyS2)", ""},                      // no description
      {"/dev/ttyS3", "Board ()", "Board"},
      {"/dev/ttyS4", "Board", "Board"},
      {"/dev/ttyS5", "Board (ttyS5", "Board"},  // unclosed: names nothing
      {"/dev/ttyUSB7", zorbel::SerialPortFriendlyName("FT232R", "ttyUSB7"), "FT232R"},
  });
  CComPortArray ports;
  // A stale entry placed first: the expected result shows that the listing replaces what the array
  // held.
  CComPortInfo stale;
  stale.strComName = "old";
  ports.Add(stale);
  EnumerateComPorts(ports);
  // Only three ports are named. An empty friendly name, one with no bracket, an empty bracket, an
  // unclosed bracket or an empty description gives no entry, and the first bracket's contents win
  // even when they are just "R".
  EXPECT_EQ(ComNames(ports), (std::vector<std::string>{"ttyUSB0", "R", "ttyUSB7"}));
  // The listing fills only the COM name; the port name stays empty.
  for (INT_PTR i = 0; i < ports.GetSize(); ++i) EXPECT_TRUE(ports[i].strPortName.IsEmpty());
}

TEST(ComPortListing, AMachineWithoutPortsGivesAnEmptyList) {
  SuppliedPorts supplied({});
  CComPortArray ports;
  EXPECT_NO_THROW(EnumerateComPorts(ports));
  EXPECT_EQ(ports.GetSize(), 0);
}

TEST(ComPortListing, TheOlderListingsGiveTheFixedNamesOrFailWithTheirMessage) {
  CComPortArray ports;
  EnumComPortsByNumber(ports);
  // The numbered listing gives 16 fixed names, COM1 to COM16.
  ASSERT_EQ(ports.GetSize(), 16);
  EXPECT_EQ(ports[0].strPortName, "COM1");
  EXPECT_EQ(ports[15].strPortName, "COM16");

  try {
    EnumComPortsFromRegistry(ports);
    // The registry listing reports failure by throwing a CString and leaves the array as it was,
    // still holding 16 entries.
    FAIL() << "the registry walk has nothing to read here";
  } catch (const CString& message) {
    EXPECT_EQ(message, "Could not read from HKLM\\Enum");
  }
  EXPECT_EQ(ports.GetSize(), 16);
}

TEST(ComPortListing, AListedPortOpensUnderItsComName) {
  boxsim::BoxEngine box;
  boxsim::PtyBox pty(box);
  ASSERT_TRUE(pty.ok()) << pty.error();
  // Dropping the leading "/dev/" leaves the name the friendly-name bracket carries.
  const std::string tty = pty.Path().substr(5);  // "pts/N"
  SuppliedPorts supplied({{pty.Path(), zorbel::SerialPortFriendlyName("Box", tty), "Box"}});
  CComPortArray ports;
  EnumerateComPorts(ports);
  ASSERT_EQ(ports.GetSize(), 1);
  EXPECT_EQ(ports[0].strComName, tty.c_str());

  CSerialPortWnd port;
  CCommand cmd(&port);
  linktest::MainWindowStub window(&cmd);
  EXPECT_TRUE(cmd.OpenSerialPort(ports[0].strComName, &window));
  // Opening by COM name reaches the pty's own device path.
  EXPECT_EQ(port.DevicePath(), pty.Path());
  EXPECT_TRUE(cmd.CloseSerialPort());
}

}  // namespace
