// Device-interface arrival and removal notices. A window registers for an interface class and gets
// WM_DEVICECHANGE with DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE, posted to its thread, whenever
// a device of that class comes or goes. Only the HID class is watched here: a udev monitor of the
// hidraw nodes, so an arrived device can be opened at once through the HID library.
#pragma once

#include <string>

#include "platform/core/types.h"

typedef void* HDEVNOTIFY;

constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x0;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x5;
constexpr UINT DBT_DEVICEARRIVAL = 0x8000;
constexpr UINT DBT_DEVICEREMOVECOMPLETE = 0x8004;

// {4D1E55B2-F16F-11CF-88CB-001111000030}
extern const GUID GUID_DEVINTERFACE_HID;

struct DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
};

struct DEV_BROADCAST_DEVICEINTERFACE_A {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  GUID dbcc_classguid;
  char dbcc_name[1];
};
typedef DEV_BROADCAST_DEVICEINTERFACE_A DEV_BROADCAST_DEVICEINTERFACE;

// hRecipient is the window; the filter a DEV_BROADCAST_DEVICEINTERFACE naming the class. Null
// (reason in GetLastError()) for another class, a bad filter or when no monitor can be started.
// The notice's lParam points at a DEV_BROADCAST_DEVICEINTERFACE of the class, valid for as long as
// the process runs.
HDEVNOTIFY RegisterDeviceNotification(HANDLE hRecipient, LPVOID NotificationFilter, DWORD Flags);
BOOL UnregisterDeviceNotification(HDEVNOTIFY Handle);

namespace zorbel {

enum class DeviceEvent { Arrival, Removal };
// Delivers a HID arrival or removal to the registered windows as the monitor does; tests and the
// box simulator use it to stand for plugging and unplugging.
void DeliverHidDeviceEvent(DeviceEvent event);
// True while a udev monitor watches for HID devices; `why` says what is missing when it is not.
bool HidMonitorRunning(std::string* why = nullptr);

}  // namespace zorbel
