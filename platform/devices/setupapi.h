// The device-setup calls the serial-port listing makes, answered from the machine's serial ports
// (serialports.h): one device interface per port of the COM-port interface class, its device path,
// friendly name ("<model> (<tty name>)") and description. Also the system version query that
// chooses this listing, and the registry calls of the older listing, which always fail here.
// Failures return FALSE (or INVALID_HANDLE_VALUE) and leave the reason in GetLastError().
#pragma once

#include "platform/core/lasterror.h"
#include "platform/core/types.h"

typedef void* HDEVINFO;

// {86E0D1E0-8089-11D0-9CE4-08003E301F73}
extern const GUID GUID_DEVINTERFACE_COMPORT;

constexpr DWORD DIGCF_DEFAULT = 0x01;
constexpr DWORD DIGCF_PRESENT = 0x02;
constexpr DWORD DIGCF_ALLCLASSES = 0x04;
constexpr DWORD DIGCF_PROFILE = 0x08;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;

constexpr DWORD SPDRP_DEVICEDESC = 0x00;
constexpr DWORD SPDRP_FRIENDLYNAME = 0x0C;

constexpr DWORD REG_SZ = 1;

constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
};
typedef SP_DEVINFO_DATA* PSP_DEVINFO_DATA;

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
};
typedef SP_DEVICE_INTERFACE_DATA* PSP_DEVICE_INTERFACE_DATA;

// Variable length: DevicePath runs to the end of the caller's buffer. cbSize is the size of the
// fixed part as the caller's platform counted it: 5 (packed) or sizeof this struct.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
  DWORD cbSize;
  CHAR DevicePath[1];
};
typedef SP_DEVICE_INTERFACE_DETAIL_DATA_A* PSP_DEVICE_INTERFACE_DETAIL_DATA_A;

// A snapshot of the present devices of one interface class; freed by SetupDiDestroyDeviceInfoList.
// Only the COM-port interface class has members here; other classes give an empty set.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags);
// ERROR_NO_MORE_ITEMS after the last interface.
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA device, const GUID* interfaceGuid,
                                 DWORD index, PSP_DEVICE_INTERFACE_DATA interfaceData);
// ERROR_INSUFFICIENT_BUFFER (with *required set) when the path does not fit.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      DWORD* required, PSP_DEVINFO_DATA device);
// SPDRP_FRIENDLYNAME or SPDRP_DEVICEDESC as a zero-terminated string; ERROR_INVALID_DATA when the
// device has no such property, ERROR_INSUFFICIENT_BUFFER when it does not fit.
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property, DWORD* regType,
                                       BYTE* buffer, DWORD bufferSize, DWORD* required);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

// System version: a current NT system (major 10, platform id VER_PLATFORM_WIN32_NT).
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
// FALSE with ERROR_INSUFFICIENT_BUFFER when dwOSVersionInfoSize is too small.
BOOL GetVersionExA(LPOSVERSIONINFOA info);

// The registry: none here. Opening any key fails with ERROR_FILE_NOT_FOUND.
ZORBEL_DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
typedef DWORD REGSAM;
struct FILETIME;
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
constexpr REGSAM KEY_READ = 0x20019;
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameLength, DWORD* reserved, LPSTR className,
                   DWORD* classLength, FILETIME* lastWrite);
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataLength);
LONG RegCloseKey(HKEY key);
