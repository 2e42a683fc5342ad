// The machine's serial ports: tty devices that sit on a real device (a USB adapter, a UART),
// listed from udev. Tests supply their own list instead.
#pragma once

#include <string>
#include <vector>

namespace zorbel {

struct SerialPortRecord {
  std::string device_path;    // "/dev/ttyUSB0"
  std::string friendly_name;  // "CP2102 USB to UART Bridge (ttyUSB0)"; empty: none known
  std::string description;    // "CP2102 USB to UART Bridge"; empty: none known
};

// The present ports, in a stable order (by name, numbers compared as numbers).
std::vector<SerialPortRecord> ListSerialPorts();

// Replaces the system's list by `ports` (nullptr restores it). The caller keeps the list alive.
void SetSerialPortList(const std::vector<SerialPortRecord>* ports);

// "<model> (<tty name>)". Brackets inside the model become square brackets, so the first
// bracketed part of the name is always the tty name.
std::string SerialPortFriendlyName(const std::string& model, const std::string& tty_name);

}  // namespace zorbel
