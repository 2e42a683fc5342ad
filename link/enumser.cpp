/*
 * Lists the machine's serial ports by one of three ways picked from the system version: the setup
 * API's COM-port device interfaces, a fixed COM1 to COM16 list, or a walk of the registry's Enum
 * tree. The setup API way takes each COM name from the bracketed part of the friendly name; the
 * other two fill only the port name, which is copied over as the COM name at the end. Failures are
 * thrown as a CString message, and RegKey and the setup API holder release their handles while
 * such a throw unwinds.
 */
#include "link/enumser.h"

#include <cstring>
#include <memory>

#include "platform/core/lasterror.h"
#include "platform/devices/setupapi.h"

namespace {

// The error code goes into the message as hex; callers catch the CString.
[[noreturn]] void Raise(const char* format, DWORD error) {
  CString text;
  text.Format(format, static_cast<unsigned long>(error));
  throw text;
}

[[noreturn]] void Raise(const CString& text) { throw text; }

constexpr DWORD kDetailBytes = 261;    // the size field and a device path of 256 characters
constexpr DWORD kDetailSizeField = 5;  // the fixed part as the system's packed layout counts it
constexpr DWORD kPropertyBytes = 256;
constexpr DWORD kKeyNameChars = 128;

// Closes a registry key when the scope ends, also when a failure is thrown through it.
class RegKey {
 public:
  RegKey() = default;
  ~RegKey() {
    if (m_key) RegCloseKey(m_key);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  HKEY* Out() { return &m_key; }
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

// Any failure, not only the end of the list, returns false and so silently ends the caller's loop.
bool SubkeyName(HKEY key, DWORD index, char (&name)[kKeyNameChars]) {
  DWORD length = kKeyNameChars;
  return RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Adds the ports listed under one device id: a repeated port name keeps the place of its first record.
}  // namespace

void FindComPortsInRegistryKey(HKEY deviceKey, CComPortArray& ports) {
  char instance[kKeyNameChars];
  for (DWORD i = 0; SubkeyName(deviceKey, i, instance); ++i) {
    RegKey key;
    if (RegOpenKeyExA(deviceKey, instance, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
      Raise(CString("Could not read from HKLM\\Enum\\...\\") + instance);
    char portName[kKeyNameChars] = {};
    DWORD type = 0, size = sizeof portName;
    // A subkey without a PORTNAME value is skipped, not treated as an error.
    if (RegQueryValueExA(key.Get(), "PORTNAME", nullptr, &type, reinterpret_cast<BYTE*>(portName), &size) !=
        ERROR_SUCCESS)
      continue;
    // Terminates a value that filled the whole buffer without a terminator.
    portName[kKeyNameChars - 1] = 0;
    CComPortInfo info;
    info.strPortName = portName;
    // Linear search by name: COM1 found twice stays at its first index, but the later record
    // replaces its contents.
    INT_PTR at = 0;
    while (at < ports.GetSize() && ports[at].strPortName != info.strPortName) ++at;
    if (at < ports.GetSize())
      ports.SetAt(at, info);
    else
      ports.Add(info);
  }
}

CString ComNameFromFriendlyName(const char* friendlyName) {
  if (!friendlyName) return CString();
  const char* open = std::strchr(friendlyName, '(');
  if (!open) return CString();
  const char* close = std::strchr(open + 1, ')');
  // An unclosed bracket names nothing: its text may be cut short.
  if (!close) return CString();
  // Takes the first bracket only: "Communications Port (COM1)" gives "COM1", while "Adapter (v2)
  // (COM4)" gives "v2".
  return CString(open + 1, static_cast<int>(close - open - 1));
}

void EnumerateComPorts(CComPortArray& ports) {
  // A throw further on leaves the records added before it in the array.
  ports.RemoveAll();
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) Raise("Could not get OS version. (err=%lx)", GetLastError());
  // Major version 5 and up use the setup API; older NT versions get the fixed list; any other
  // platform walks the registry.
  if (version.dwMajorVersion >= 5)
    EnumComPortsSetupApi(ports);
  else if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
    EnumComPortsByNumber(ports);
  else
    EnumComPortsFromRegistry(ports);
  // The fixed list and the registry walk leave strComName empty, so COM7 is then opened under its
  // port name.
  for (INT_PTR i = 0; i < ports.GetSize(); ++i)
    if (ports[i].strComName.IsEmpty()) ports[i].strComName = ports[i].strPortName;
}

void EnumComPortsSetupApi(CComPortArray& ports) {
  HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) Raise("SetupDiGetClassDevs failed. (err=%lx)", GetLastError());
  // The buffer and the set are released on every way out, a failure included.
  std::unique_ptr<DWORD[]> buffer(new DWORD[(kDetailBytes + sizeof(DWORD) - 1) / sizeof(DWORD)]);
  std::unique_ptr<void, BOOL (*)(HDEVINFO)> release(set, SetupDiDestroyDeviceInfoList);
  auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(buffer.get());

  for (DWORD index = 0;; ++index) {
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_COMPORT, index, &interfaceData)) {
      const DWORD error = GetLastError();
      // Running out of interfaces ends the loop normally; any other error throws.
      if (error == ERROR_NO_MORE_ITEMS) break;
      Raise("SetupDiEnumDeviceInterfaces failed. (err=%lx)", error);
    }
    // cbSize must hold the fixed part of the record, not the buffer size, or the call fails.
    detail->cbSize = kDetailSizeField;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    // A device path too long for kDetailBytes makes this fail and throws, ending the whole
    // listing.
    if (!SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, kDetailBytes, nullptr, &device))
      Raise("SetupDiGetDeviceInterfaceDetail failed. (err=%lx)", GetLastError());

    BYTE friendly[kPropertyBytes] = {};
    BYTE description[kPropertyBytes] = {};
    DWORD type = 0;
    // A device lacking either property is skipped; the description is only read as this check.
    if (!SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_FRIENDLYNAME, &type, friendly, kPropertyBytes,
                                           nullptr) ||
        !SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_DEVICEDESC, &type, description, kPropertyBytes,
                                           nullptr))
      continue;
    friendly[kPropertyBytes - 1] = 0;
    const CString comName = ComNameFromFriendlyName(reinterpret_cast<const char*>(friendly));
    // A friendly name without a bracketed COM name adds no record.
    if (comName.IsEmpty()) continue;
    CComPortInfo info;
    info.strComName = comName;
    ports.Add(info);
  }
}

void EnumComPortsByNumber(CComPortArray& ports) {
  // No port is checked for presence: all 16 records are always added.
  for (int n = 1; n <= 16; ++n) {
    CComPortInfo info;
    info.strPortName.Format("COM%d", n);
    ports.Add(info);
  }
}

void EnumComPortsFromRegistry(CComPortArray& ports) {
  RegKey enumKey;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Enum", 0, KEY_READ, enumKey.Out()) != ERROR_SUCCESS)
    Raise(CString("Could not read from HKLM\\Enum"));
  char enumerator[kKeyNameChars];
  for (DWORD e = 0; SubkeyName(enumKey.Get(), e, enumerator); ++e) {
    RegKey enumeratorKey;
    if (RegOpenKeyExA(enumKey.Get(), enumerator, 0, KEY_READ, enumeratorKey.Out()) != ERROR_SUCCESS)
      Raise(CString("Could not read from HKLM\\Enum\\") + enumerator);
    // Under USBPORTS every device id is read; under other enumerators only the two standard
    // serial-port ids.
    const bool usbPorts = std::strcmp(enumerator, "USBPORTS") == 0;
    char deviceId[kKeyNameChars];
    for (DWORD d = 0; SubkeyName(enumeratorKey.Get(), d, deviceId); ++d) {
      if (!usbPorts && std::strcmp(deviceId, "*PNP0500") != 0 && std::strcmp(deviceId, "*PNP0501") != 0)
        continue;
      RegKey deviceKey;
      // An id that cannot be opened throws and stops the whole listing.
      if (RegOpenKeyExA(enumeratorKey.Get(), deviceId, 0, KEY_READ, deviceKey.Out()) != ERROR_SUCCESS)
        Raise(CString("Could not read from HKLM\\Enum\\") + enumerator + "\\" + deviceId);
      FindComPortsInRegistryKey(deviceKey.Get(), ports);
    }
  }
}
