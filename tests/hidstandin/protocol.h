// How the stand-in for the system HID library (tests/hidstandin) reaches the simulated box: a Unix
// socket of the test's own, named by kSocketVariable in the program's environment, with one
// connection per open device and message boundaries kept (SOCK_SEQPACKET).
//
//   box -> library, once, on accept: the device's vendor and product ids (kGreetingBytes, low byte
//                                     first), then its product name
//   library -> box:                   one output report per message, report id (0) first
//   box -> library:                   one input report per message, kInputReportBytes long
//
// Nobody listening on the socket is an unplugged device; a connection the box closes is a device
// removed while open.
#pragma once

#include <cstddef>

namespace hidstandin {

inline constexpr const char* kSocketVariable = "BOXSIM_HID_SOCKET";
inline constexpr std::size_t kGreetingBytes = 4;
inline constexpr std::size_t kInputReportBytes = 64;
// The one output report, without its report id (always 0: the device numbers no reports).
inline constexpr std::size_t kOutputReportBytes = 64;

}  // namespace hidstandin
