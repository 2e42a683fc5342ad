/*
 * Tests the SetupAPI-style listing of COM-port interfaces, both with a port list supplied through
 * SetSerialPortList and with the machine's own ports. WalkComPorts enumerates the set the way the
 * program does, into fixed-size buffers. NameInBrackets reads a port's tty name back out of its
 * friendly name. Further tests cover buffer-size errors, stale handles, other interface classes,
 * the bracket escaping done by SerialPortFriendlyName, and the version and registry queries.
 */
#include "platform/devices/serialports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/setupapi.h"

namespace zorbel {
namespace {

// The text between the first "(" and the next ")", as the program reads a port's name.
std::string NameInBrackets(const std::string& friendly) {
  // Returns an empty string when there is no '(' and the rest of the string when no ')' follows
  // it. For example, "FT232R (ttyUSB0)" gives "ttyUSB0".
  auto open = friendly.find('(');
  if (open == std::string::npos) return {};
  auto close = friendly.find(')', open + 1);
  return friendly.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

struct Listed {
  std::string path, friendly, description;
};

// Walks the COM-port interfaces the way the listing does, with its fixed-size buffers.
std::vector<Listed> WalkComPorts(DWORD* endError) {
  std::vector<Listed> out;
  HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  EXPECT_NE(set, INVALID_HANDLE_VALUE);
  // Room for the 4-byte cbSize and a path of up to 256 characters plus its terminator (4 + 256 + 1
  // = 261). alignas keeps cbSize aligned as a DWORD.
  alignas(DWORD) BYTE detailBuf[261];
  auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(detailBuf);
  for (DWORD i = 0;; ++i) {
    SP_DEVICE_INTERFACE_DATA ifd{};
    ifd.cbSize = sizeof ifd;
    // The loop ends only on a failure. ERROR_NO_MORE_ITEMS marks a normal end, and any other error
    // is handed back through endError in the same way.
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_COMPORT, i, &ifd)) {
      *endError = GetLastError();
      break;
    }
    // cbSize gives the size of the fixed header, here 5, not the size of the buffer; the buffer's
    // size is passed to the next call.
    detail->cbSize = 5;
    SP_DEVINFO_DATA dev{};
    dev.cbSize = sizeof dev;
    // dev is filled in as well, and it names the device whose registry properties are read next.
    if (!SetupDiGetDeviceInterfaceDetailA(set, &ifd, detail, sizeof detailBuf, nullptr, &dev)) {
      *endError = GetLastError();
      break;
    }
    char friendly[256] = {}, desc[256] = {};
    Listed l{detail->DevicePath, "", ""};
    // A property that cannot be read leaves its field empty instead of ending the walk.
    if (SetupDiGetDeviceRegistryPropertyA(set, &dev, SPDRP_FRIENDLYNAME, nullptr,
                                          reinterpret_cast<BYTE*>(friendly), sizeof friendly, nullptr))
      l.friendly = friendly;
    if (SetupDiGetDeviceRegistryPropertyA(set, &dev, SPDRP_DEVICEDESC, nullptr, reinterpret_cast<BYTE*>(desc),
                                          sizeof desc, nullptr))
      l.description = desc;
    out.push_back(l);
  }
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
  return out;
}

class SuppliedPortsTest : public ::testing::Test {
 protected:
  // The list is handed over by pointer, so filling ports_ later in a test still takes effect.
  // TearDown passes null before ports_ goes away.
  void SetUp() override { SetSerialPortList(&ports_); }
  void TearDown() override { SetSerialPortList(nullptr); }
  std::vector<SerialPortRecord> ports_;
};

TEST_F(SuppliedPortsTest, ListingReturnsTheSuppliedPortsInOrderWithParseableNames) {
  ports_ = {
      {"/dev/ttyUSB0", SerialPortFriendlyName("CP2102 USB to UART Bridge", "ttyUSB0"),
       "CP2102 USB to UART Bridge"},
      {"/dev/ttyACM1", SerialPortFriendlyName("cdc_acm", "ttyACM1"), "cdc_acm"},
      {"/dev/pts/4", SerialPortFriendlyName("Box simulator", "pts/4"), "Box simulator"},
  };
  DWORD end = 0;
  auto listed = WalkComPorts(&end);
  // Going past the last port ends with ERROR_NO_MORE_ITEMS and not with some other failure.
  EXPECT_EQ(end, ERROR_NO_MORE_ITEMS);
  ASSERT_EQ(listed.size(), 3u);
  const char* names[] = {"ttyUSB0", "ttyACM1", "pts/4"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(listed[i].path, ports_[i].device_path);
    EXPECT_EQ(listed[i].description, ports_[i].description);
    // Each friendly name built by SerialPortFriendlyName must give back its tty name under the
    // bracket parse, including a name with a slash such as pts/4.
    EXPECT_EQ(NameInBrackets(listed[i].friendly), names[i]) << listed[i].friendly;
  }
}

TEST_F(SuppliedPortsTest, PortWithoutAFriendlyNameFailsThatReadOnly) {
  // An empty friendly name makes only that property read fail; the port's description and the next
  // port are still listed.
  ports_ = {{"/dev/ttyS0", "", "serial8250"}, {"/dev/ttyUSB0", "FT232R (ttyUSB0)", "FT232R"}};
  DWORD end = 0;
  auto listed = WalkComPorts(&end);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(listed[0].friendly.empty());
  EXPECT_EQ(listed[0].description, "serial8250");
  EXPECT_EQ(listed[1].friendly, "FT232R (ttyUSB0)");
}

TEST_F(SuppliedPortsTest, NoPortsGiveAnEmptyListing) {
  DWORD end = 0;
  EXPECT_TRUE(WalkComPorts(&end).empty());
  EXPECT_EQ(end, ERROR_NO_MORE_ITEMS);
}

TEST_F(SuppliedPortsTest, BuffersThatAreTooSmallFailWithTheSizeNeeded) {
  // The first path is 5 + 300 = 305 characters, which is too long for the 261-byte detail buffer.
  ports_ = {{"/dev/" + std::string(300, 'x'), "Long (x)", "Long"},
            {"/dev/ttyUSB0", "USB Serial (ttyUSB0)", "USB Serial"}};
  HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  SP_DEVICE_INTERFACE_DATA ifd{sizeof ifd, {}, 0, 0};
  ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_COMPORT, 0, &ifd));
  alignas(DWORD) BYTE detailBuf[261];
  auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(detailBuf);
  detail->cbSize = 5;
  DWORD required = 0;
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &ifd, detail, sizeof detailBuf, &required, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The size needed is 4 for cbSize, 305 for the path and 1 for its terminator.
  EXPECT_EQ(required, 4u + 305u + 1u);

  ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_COMPORT, 1, &ifd));
  SP_DEVINFO_DATA dev{sizeof dev, {}, 0, 0};
  ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &ifd, detail, sizeof detailBuf, nullptr, &dev));
  char small[8];
  // An 8-byte buffer cannot hold "USB Serial (ttyUSB0)", so required is set to its 20 characters
  // plus the terminator, 21.
  EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &dev, SPDRP_FRIENDLYNAME, nullptr,
                                                 reinterpret_cast<BYTE*>(small), sizeof small, &required));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(required, sizeof "USB Serial (ttyUSB0)");
  // A property code the listing does not know also fails.
  EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &dev, 0x7777, nullptr, reinterpret_cast<BYTE*>(small),
                                                 sizeof small, nullptr));
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(SuppliedPortsTest, StaleOrMadeUpHandlesAreRefused) {
  ports_ = {{"/dev/ttyUSB0", "USB Serial (ttyUSB0)", "USB Serial"}};
  HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  ASSERT_TRUE(SetupDiDestroyDeviceInfoList(set));
  // Destroying the set a second time fails with ERROR_INVALID_HANDLE, and enumeration then refuses
  // the destroyed handle too.
  EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SP_DEVICE_INTERFACE_DATA ifd{sizeof ifd, {}, 0, 0};
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_COMPORT, 0, &ifd));
  int junk = 0;
  // A pointer that was never a set is refused in the same way.
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(&junk, nullptr, &GUID_DEVINTERFACE_COMPORT, 0, &ifd));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Passing no class GUID gives INVALID_HANDLE_VALUE.
  EXPECT_EQ(SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);

  // An interface record that was never filled in names no device.
  set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                             DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  SP_DEVICE_INTERFACE_DATA blank{sizeof blank, {}, 0, 0};
  alignas(DWORD) BYTE detailBuf[64];
  auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(detailBuf);
  detail->cbSize = 5;
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &blank, detail, sizeof detailBuf, nullptr, nullptr));
  SetupDiDestroyDeviceInfoList(set);
}

TEST_F(SuppliedPortsTest, OtherInterfaceClassesHaveNoMembers) {
  ports_ = {{"/dev/ttyUSB0", "USB Serial (ttyUSB0)", "USB Serial"}};
  // A class other than COM ports: its set has no members even though a port has been supplied.
  const GUID hid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
  HDEVINFO set = SetupDiGetClassDevsA(&hid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  SP_DEVICE_INTERFACE_DATA ifd{sizeof ifd, {}, 0, 0};
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &hid, 0, &ifd));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  SetupDiDestroyDeviceInfoList(set);
}

// Brackets in the model become square ones, so the first '(' is always the one before the tty
// name. An empty model still gets the leading space and the bracketed name.
TEST(SerialPortNames, FriendlyNameKeepsTheTtyNameTheFirstBracketedPart) {
  struct Case {
    const char* model;
    const char* tty;
    const char* friendly;
  } cases[] = {
      {"USB Serial Port", "ttyUSB0", "USB Serial Port (ttyUSB0)"},
      {"Maker(R) Adapter (rev 2)", "ttyACM0", "Maker[R] Adapter [rev 2] (ttyACM0)"},
      {"", "ttyS1", " (ttyS1)"},
  };
  for (const Case& c : cases) {
    std::string f = SerialPortFriendlyName(c.model, c.tty);
    EXPECT_EQ(f, c.friendly);
    EXPECT_EQ(NameInBrackets(f), c.tty);
  }
}

TEST(SerialPortNames, VersionQuerySelectsTheDeviceInterfaceListingAndTheRegistryIsEmpty) {
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionExA(&v));
  EXPECT_GE(v.dwMajorVersion, 5u);
  EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
  // A size field too small for the structure makes the version query fail.
  v.dwOSVersionInfoSize = 4;
  EXPECT_FALSE(GetVersionExA(&v));

  HKEY key = nullptr;
  // Opening a key fails and leaves key null, because the registry holds nothing.
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Enum", 0, KEY_READ, &key), 0);
  EXPECT_EQ(key, nullptr);
}

TEST(SystemSerialPorts, EveryListedPortIsADeviceNodeNamedInItsFriendlyName) {
  // Whatever this machine has: virtual terminals never show, and the program's bracket parse finds
  // the node's name in every friendly name.
  for (const SerialPortRecord& p : ListSerialPorts()) {
    // rfind at position 0 checks that the path starts with /dev/, and substr(5) then gives the
    // node's name.
    ASSERT_EQ(p.device_path.rfind("/dev/", 0), 0u) << p.device_path;
    EXPECT_EQ(NameInBrackets(p.friendly_name), p.device_path.substr(5));
    // Virtual terminals, the pty master and the console must never appear in the listing.
    EXPECT_NE(p.device_path, "/dev/tty0");
    EXPECT_NE(p.device_path, "/dev/ptmx");
    EXPECT_NE(p.device_path, "/dev/console");
  }
}

}  // namespace
}  // namespace zorbel
