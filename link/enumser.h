// The machine's serial ports for the connection search, one record per port in the order the
// system reports them. A failure of a listing step is thrown as a CString holding the message.
#pragma once

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/devices/setupapi.h"

struct CComPortInfo {
  CString strPortName;  // the system's name of the port (fixed list and registry walk)
  CString strComName;   // the name the port is opened under ("\\.\" + name)
};

using CComPortArray = CArray<CComPortInfo, CComPortInfo&>;

// Empties `ports` and fills it by the listing the running system calls for; throws CString.
void EnumerateComPorts(CComPortArray& ports);
// The device-interface listing of the COM-port class: appends.
void EnumComPortsSetupApi(CComPortArray& ports);
// COM1 to COM16, untested: appends.
void EnumComPortsByNumber(CComPortArray& ports);
// The hardware tree of the registry: appends.
void EnumComPortsFromRegistry(CComPortArray& ports);

// Adds the ports listed under the open registry key of one device id.
void FindComPortsInRegistryKey(HKEY deviceKey, CComPortArray& ports);

// The text between the first "(" of a friendly name and the next ")"; empty when there is none.
CString ComNameFromFriendlyName(const char* friendlyName);
