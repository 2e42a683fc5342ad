#include "platform/devices/serialports.h"

#include <libudev.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace zorbel {
namespace {

std::atomic<const std::vector<SerialPortRecord>*> g_supplied{nullptr};

// Name order with digit runs compared as numbers: ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
      while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
      std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
      na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
      nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ie;
      j = je;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

std::string Tidy(const char* s) {
  if (!s) return {};
  std::string out(s);
  std::replace(out.begin(), out.end(), '_', ' ');
  // Keep printable ASCII and UTF-8 bytes only; trim spaces.
  out.erase(
      std::remove_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
      out.end());
  std::size_t b = out.find_first_not_of(' ');
  std::size_t e = out.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

// What to call the port: the model as the hardware database knows it, the USB product string, the
// model property, else the driver's name.
std::string ModelOf(udev_device* tty, udev_device* parent) {
  std::string m = Tidy(udev_device_get_property_value(tty, "ID_MODEL_FROM_DATABASE"));
  if (!m.empty()) return m;
  if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device")) {
    m = Tidy(udev_device_get_sysattr_value(usb, "product"));
    if (!m.empty()) return m;
  }
  m = Tidy(udev_device_get_property_value(tty, "ID_MODEL"));
  if (!m.empty()) return m;
  for (udev_device* d = parent; d; d = udev_device_get_parent(d)) {
    // The serial core's own port and controller drivers say nothing about the hardware.
    const char* subsystem = udev_device_get_subsystem(d);
    if (subsystem && std::strcmp(subsystem, "serial-base") == 0) continue;
    m = Tidy(udev_device_get_driver(d));
    if (!m.empty()) return m;
  }
  m = Tidy(udev_device_get_property_value(tty, "ID_USB_DRIVER"));
  return m.empty() ? std::string("Serial Port") : m;
}

std::vector<SerialPortRecord> ListFromUdev() {
  std::vector<SerialPortRecord> out;
  udev* u = udev_new();
  if (!u) return out;
  udev_enumerate* e = udev_enumerate_new(u);
  if (e && udev_enumerate_add_match_subsystem(e, "tty") >= 0 && udev_enumerate_scan_devices(e) >= 0) {
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
      udev_device* tty = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
      if (!tty) continue;
      udev_device* parent = udev_device_get_parent(tty);  // virtual terminals have none
      const char* node = udev_device_get_devnode(tty);
      // UARTs the driver knows no hardware for report port type 0.
      const char* type = udev_device_get_sysattr_value(tty, "type");
      bool phantom = type && std::strtol(type, nullptr, 10) == 0;
      if (parent && node && std::strncmp(node, "/dev/", 5) == 0 && node[5] && !phantom) {
        // The name in the friendly name is what the port is opened by: the node below /dev.
        std::string model = ModelOf(tty, parent);
        out.push_back({node, SerialPortFriendlyName(model, node + 5), model});
      }
      udev_device_unref(tty);
    }
  }
  if (e) udev_enumerate_unref(e);
  udev_unref(u);
  std::sort(out.begin(), out.end(), [](const SerialPortRecord& a, const SerialPortRecord& b) {
    return NaturalLess(a.device_path, b.device_path);
  });
  return out;
}

}  // namespace

std::string SerialPortFriendlyName(const std::string& model, const std::string& tty_name) {
  std::string m = model;
  std::replace(m.begin(), m.end(), '(', '[');
  std::replace(m.begin(), m.end(), ')', ']');
  return m + " (" + tty_name + ")";
}

std::vector<SerialPortRecord> ListSerialPorts() {
  if (const auto* supplied = g_supplied.load(std::memory_order_acquire)) return *supplied;
  return ListFromUdev();
}

void SetSerialPortList(const std::vector<SerialPortRecord>* ports) {
  g_supplied.store(ports, std::memory_order_release);
}

}  // namespace zorbel
