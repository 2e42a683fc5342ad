/*
 * Binds the HidApi table to the system hidapi library and keeps the table currently in force. Each
 * Sys function forwards to the matching library call and returns -1 instead when the handle or
 * buffer is null. SysEnumerate copies the library's device list into newly allocated HidDeviceInfo
 * nodes in the same order and frees the library's list, so callers release the result with
 * FreeList. g_api holds the table that Hid() returns, and SetHidApi swaps it with release/acquire
 * ordering so a thread that sees the new pointer also sees the table it points to.
 */
#include "platform/hid/hidtable.h"

#include <hidapi.h>

#include <atomic>

namespace zorbel {
namespace {

// The library may leave these strings null; null becomes an empty string.
std::wstring WideOrEmpty(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }

// The opaque handle is the library's own pointer, cast back here; SysOpen casts the other way.
hid_device* Native(HidDevice* device) { return reinterpret_cast<hid_device*>(device); }

int SysInit() { return hid_init(); }
int SysExit() { return hid_exit(); }

HidDeviceInfo* SysEnumerate(unsigned short vendor_id, unsigned short product_id) {
  hid_device_info* native = hid_enumerate(vendor_id, product_id);
  HidDeviceInfo* head = nullptr;
  // tail points at the slot to fill next (head first, then each node's next), so the copy keeps
  // the library's order in one pass.
  HidDeviceInfo** tail = &head;
  for (hid_device_info* d = native; d; d = d->next) {
    auto* info = new HidDeviceInfo;
    info->path = d->path ? d->path : "";
    info->vendor_id = d->vendor_id;
    info->product_id = d->product_id;
    info->serial_number = WideOrEmpty(d->serial_number);
    info->release_number = d->release_number;
    info->manufacturer_string = WideOrEmpty(d->manufacturer_string);
    info->product_string = WideOrEmpty(d->product_string);
    info->usage_page = d->usage_page;
    info->usage = d->usage;
    info->interface_number = d->interface_number;
    *tail = info;
    tail = &info->next;
  }
  // Every field has been copied, so the returned list no longer depends on the library's list.
  hid_free_enumeration(native);
  return head;
}

void FreeList(HidDeviceInfo* list) {
  while (list) {
    HidDeviceInfo* next = list->next;
    delete list;
    list = next;
  }
}

HidDevice* SysOpen(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial) {
  return reinterpret_cast<HidDevice*>(hid_open(vendor_id, product_id, serial));
}
int SysSetNonblocking(HidDevice* d, int nonblocking) {
  return d ? hid_set_nonblocking(Native(d), nonblocking) : -1;
}
int SysRead(HidDevice* d, unsigned char* data, std::size_t length) {
  return d && data ? hid_read(Native(d), data, length) : -1;
}
int SysReadTimeout(HidDevice* d, unsigned char* data, std::size_t length, int ms) {
  return d && data ? hid_read_timeout(Native(d), data, length, ms) : -1;
}
int SysWrite(HidDevice* d, const unsigned char* data, std::size_t length) {
  return d && data ? hid_write(Native(d), data, length) : -1;
}
void SysClose(HidDevice* d) {
  if (d) hid_close(Native(d));
}

const HidApi kSystem = {SysInit,           SysExit, SysEnumerate,   FreeList, SysOpen,
                        SysSetNonblocking, SysRead, SysReadTimeout, SysWrite, SysClose};

// Starts bound to the system table and is never null, because SetHidApi turns null into kSystem.
std::atomic<const HidApi*> g_api{&kSystem};

}  // namespace

const HidApi& Hid() { return *g_api.load(std::memory_order_acquire); }

// The release store pairs with the acquire load in Hid().
void SetHidApi(const HidApi* api) { g_api.store(api ? api : &kSystem, std::memory_order_release); }

const HidApi& SystemHidApi() { return kSystem; }

}  // namespace zorbel
