/*
 * Answers the device-setup calls from the serial-port list. SetupDiGetClassDevsA allocates a
 * DeviceSet holding a snapshot of ListSerialPorts() for the COM-port interface class, records the
 * pointer in g_sets and returns that pointer as the handle. Every later call passes the handle
 * through Lookup, which accepts only pointers still in g_sets. Callers go through create,
 * enumerate interfaces, get detail, read properties, then destroy. An interface's Reserved field
 * carries its place in the set plus one, and the detail call copies it into the device data so the
 * property call finds the same port.
 */
#include "platform/devices/setupapi.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/devices/serialports.h"

const GUID GUID_DEVINTERFACE_COMPORT = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};

namespace {

// One handle's state: the class asked for and the ports copied when the set was made, so later
// calls see one unchanging list even if ports come or go.
struct DeviceSet {
  GUID interface_class;
  std::vector<zorbel::SerialPortRecord> ports;
};

// Live sets, so that a stale or made-up handle is refused instead of followed.
std::mutex g_setsMutex;
// Every set not yet destroyed; Lookup and SetupDiDestroyDeviceInfoList consult it only under
// g_setsMutex.
std::set<DeviceSet*> g_sets;

DeviceSet* Lookup(HDEVINFO h) {
  auto* set = static_cast<DeviceSet*>(h);
  std::lock_guard<std::mutex> lock(g_setsMutex);
  // Only membership is checked under the lock; the set's contents are read after it is released.
  return g_sets.count(set) ? set : nullptr;
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// Interfaces and devices are numbered by their place in the set; DevInst is that place + 1.
bool PortIndex(const DeviceSet* set, ULONG_PTR reserved, std::size_t* index) {
  // Zero means a structure this set never filled in. With three ports, Reserved 1..3 gives indexes
  // 0..2, and 4 is refused.
  if (reserved == 0 || reserved > set->ports.size()) return false;
  *index = reserved - 1;
  return true;
}

// Accepted alongside sizeof(*detail), so callers that count the fixed part with or without padding
// both pass the cbSize check.
constexpr DWORD kPackedDetailSize = 5;  // DWORD + one CHAR, as a packed layout counts it

}  // namespace

HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR /*enumerator*/, HWND /*parent*/, DWORD flags) {
  // With no class, only a request for all classes is accepted, and it gets an empty set.
  if (!classGuid && !(flags & DIGCF_ALLCLASSES)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto* set = new DeviceSet{};
  if (classGuid) set->interface_class = *classGuid;
  // The port list is read here, once per set; ports that appear later need a new set.
  if ((flags & DIGCF_DEVICEINTERFACE) && classGuid && *classGuid == GUID_DEVINTERFACE_COMPORT)
    set->ports = zorbel::ListSerialPorts();
  {
    std::lock_guard<std::mutex> lock(g_setsMutex);
    g_sets.insert(set);
  }
  SetLastError(ERROR_SUCCESS);
  return set;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO h, PSP_DEVINFO_DATA /*device*/, const GUID* interfaceGuid,
                                 DWORD index, PSP_DEVICE_INTERFACE_DATA data) {
  DeviceSet* set = Lookup(h);
  if (!set) return Fail(ERROR_INVALID_HANDLE);
  if (!interfaceGuid || !data) return Fail(ERROR_INVALID_PARAMETER);
  // A class other than the set's, or an index past the end, reads as the end of enumeration, so a
  // loop from 0 stops at ports.size().
  if (!(*interfaceGuid == set->interface_class) || index >= set->ports.size())
    return Fail(ERROR_NO_MORE_ITEMS);
  data->InterfaceClassGuid = *interfaceGuid;
  data->Flags = 1;  // active
  // Stored one above the index so that zero stays invalid; PortIndex reverses this.
  data->Reserved = index + 1;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO h, PSP_DEVICE_INTERFACE_DATA data,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      DWORD* required, PSP_DEVINFO_DATA device) {
  DeviceSet* set = Lookup(h);
  if (!set) return Fail(ERROR_INVALID_HANDLE);
  std::size_t i;
  if (!data || !PortIndex(set, data->Reserved, &i)) return Fail(ERROR_INVALID_PARAMETER);
  const std::string& path = set->ports[i].device_path;
  // The header before DevicePath plus the path and its terminator: for "/dev/ttyUSB0" (12
  // characters) after a 4-byte DWORD this is 4 + 12 + 1 = 17.
  const DWORD need =
      static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
  if (required) *required = need;
  if (detail) {
    // A buffer must hold at least cbSize, and cbSize must name one of the two layouts; without a
    // buffer, any nonzero size is refused.
    if (detailSize < sizeof(DWORD)) return Fail(ERROR_INVALID_USER_BUFFER);
    if (detail->cbSize != kPackedDetailSize && detail->cbSize != sizeof(*detail))
      return Fail(ERROR_INVALID_USER_BUFFER);
  } else if (detailSize != 0) {
    return Fail(ERROR_INVALID_USER_BUFFER);
  }
  // Two-call pattern: first with no buffer to learn *required, then again with a buffer that
  // large.
  if (!detail || detailSize < need) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
  if (device) {
    // Fills the device data the same way as interface data so SetupDiGetDeviceRegistryPropertyA
    // can resolve the port from Reserved.
    device->DevInst = static_cast<DWORD>(i + 1);
    device->Reserved = i + 1;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO h, PSP_DEVINFO_DATA device, DWORD property, DWORD* regType,
                                       BYTE* buffer, DWORD bufferSize, DWORD* required) {
  DeviceSet* set = Lookup(h);
  if (!set) return Fail(ERROR_INVALID_HANDLE);
  std::size_t i;
  if (!device || !PortIndex(set, device->Reserved, &i)) return Fail(ERROR_INVALID_PARAMETER);
  const std::string* value;
  if (property == SPDRP_FRIENDLYNAME)
    value = &set->ports[i].friendly_name;
  else if (property == SPDRP_DEVICEDESC)
    value = &set->ports[i].description;
  else
    return Fail(ERROR_INVALID_DATA);
  // An empty field in the record means the property is unknown, reported as missing, not as an
  // empty string.
  if (value->empty()) return Fail(ERROR_INVALID_DATA);
  const DWORD need = static_cast<DWORD>(value->size() + 1);
  if (required) *required = need;
  if (regType) *regType = REG_SZ;
  // *required and *regType are set before this check, so a sizing call with no buffer still learns
  // them.
  if (!buffer || bufferSize < need) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, value->c_str(), need);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO h) {
  auto* set = static_cast<DeviceSet*>(h);
  {
    std::lock_guard<std::mutex> lock(g_setsMutex);
    // Erasing under the lock before deleting makes a second destroy of the same handle fail
    // instead of freeing twice.
    if (!g_sets.erase(set)) return Fail(ERROR_INVALID_HANDLE);
  }
  delete set;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  // The declared size must cover the whole structure, service-pack string included.
  if (info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // The same fixed values on every host.
  info->dwMajorVersion = 10;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 19045;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = '\0';
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

LONG RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, PHKEY result) {
  // No key ever exists: opening fails and clears the result, enumeration finds nothing, and
  // closing reports an invalid handle.
  if (result) *result = nullptr;
  return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

LONG RegEnumKeyExA(HKEY, DWORD, LPSTR, DWORD*, DWORD*, LPSTR, DWORD*, FILETIME*) {
  return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
}

LONG RegQueryValueExA(HKEY, LPCSTR, DWORD*, DWORD*, BYTE*, DWORD*) {
  return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

LONG RegCloseKey(HKEY) { return static_cast<LONG>(ERROR_INVALID_HANDLE); }
