/*
 * Builds and checks the box's byte frames independently of the editor's own code. Every frame is
 * F5, a kind byte, a length L, then L bytes ending in a checksum. Requests start as a fixed
 * header, and Finish appends the checksum last, so FrameIsValid accepts what the builders return.
 * The HID helpers strip the report id from output reports and pad answers to one input report.
 */
#include "tests/boxsim/wire.h"

#include <algorithm>

namespace boxsim {

// Summing into an unsigned and masking keeps only the low byte. For example, body {B0 1E 10} gives
// F5+B0+1E+10 = 0x1D3, which yields checksum D3.
std::uint8_t Checksum(std::span<const std::uint8_t> body) {
  unsigned sum = kStart;
  for (std::uint8_t b : body) sum += b;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

bool FrameIsValid(std::span<const std::uint8_t> packet) {
  if (packet.size() < 7 || packet[0] != kStart) return false;
  // L counts everything after itself, including the checksum, so a whole frame is L+3 bytes long.
  // Request7 has L=4 and 7 bytes; Request9 has L=6 and 9 bytes.
  if (packet.size() != static_cast<std::size_t>(packet[2]) + 3) return false;
  // The checksummed body runs from the command byte at index 3 up to, but not including, the last
  // byte.
  return Checksum(packet.subspan(3, packet.size() - 4)) == packet.back();
}

std::span<const std::uint8_t> OutputReportData(std::span<const std::uint8_t> report) {
  if (report.size() < 2) return {};
  // Skips the report id at index 0 and keeps at most 64 bytes, so a 65-byte report yields bytes
  // 1..64.
  return report.subspan(1, std::min(report.size() - 1, kHidReportBytes));
}

Bytes InputReport(std::span<const std::uint8_t> answer) {
  Bytes report(answer.begin(), answer.begin() + std::min(answer.size(), kHidReportBytes));
  report.resize(kHidReportBytes, 0);
  return report;
}

namespace {

Bytes Finish(Bytes packet) {
  // Sums from index 3 (the command byte), matching the span FrameIsValid checks.
  packet.push_back(Checksum(std::span<const std::uint8_t>(packet).subspan(3)));
  return packet;
}

}  // namespace

Bytes Request9(std::uint8_t cmd, std::uint8_t a, std::uint8_t b, std::uint16_t value) {
  return Finish({kStart, kRequestKind, 0x06, cmd, a, b, static_cast<std::uint8_t>(value & 0xFF),
                 static_cast<std::uint8_t>(value >> 8)});
}

Bytes Request7(std::uint8_t cmd, std::uint8_t a, std::uint8_t b) {
  return Finish({kStart, kRequestKind, 0x04, cmd, a, b});
}

Bytes RequestLong(std::uint8_t cmd, std::uint8_t a, std::uint8_t b, std::span<const std::uint8_t> data) {
  // L is the data plus cmd, a, b and the checksum.
  Bytes p{kStart, kRequestKind, static_cast<std::uint8_t>(data.size() + 4), cmd, a, b};
  p.insert(p.end(), data.begin(), data.end());
  return Finish(std::move(p));
}

Bytes LinkRequest() { return Request9(kCmdWrite, kSystemAddr, 0x30, 0x0011); }
Bytes UnlinkRequest() { return Request9(kCmdWrite, kSystemAddr, 0x30, 0x00AA); }

Bytes ReadModuleRequest(int module, int startWord) {
  // The module goes in the low byte and the start word in the high byte. Module 3 from word 2
  // gives 0x0203, sent as 03 02.
  return Request9(kCmdRead, kSystemAddr, 0x10,
                  static_cast<std::uint16_t>((module & 0xFF) | (startWord << 8)));
}

Bytes StatusRequest() { return Request9(kCmdRead, kSystemAddr, 0x10, kStatusBlock); }

Bytes ReadItemRequest(int item) { return Request7(kCmdRead, kSystemAddr, static_cast<std::uint8_t>(item)); }

Bytes ReadNameRequest(int list, int index) {
  // Any list other than 0 selects 0x20.
  return Request9(kCmdRead, kSystemAddr, list == 0 ? 0x00 : 0x20, static_cast<std::uint16_t>(index));
}

Bytes WriteParamRequest(int module, int param, std::uint16_t value) {
  return Request9(kCmdWrite, static_cast<std::uint8_t>(module), static_cast<std::uint8_t>(param), value);
}

Bytes BlockWriteRequest(int module, int startWord, std::span<const std::int16_t> words) {
  Bytes data{static_cast<std::uint8_t>(module), static_cast<std::uint8_t>(startWord)};
  Bytes w = WordBytes(words);
  data.insert(data.end(), w.begin(), w.end());
  // Words {-1} give data 1E-independent bytes module, start, FF, FF, so L = 4+4 = 8.
  return RequestLong(kCmdWrite, kSystemAddr, 0x0F, data);
}

Bytes DataFrame(std::uint8_t kind, std::uint8_t block, std::uint8_t item,
                std::span<const std::uint8_t> data) {
  // The same layout as a request, but the kind is chosen by the caller and the command is always
  // read.
  Bytes f{kStart, kind, static_cast<std::uint8_t>(data.size() + 4), kCmdRead, block, item};
  f.insert(f.end(), data.begin(), data.end());
  return Finish(std::move(f));
}

Bytes WordBytes(std::span<const std::int16_t> words) {
  Bytes out;
  out.reserve(words.size() * 2);
  for (std::int16_t w : words) {
    // Casting to unsigned first keeps the two's-complement bits, so -2 becomes 0xFFFE and is sent
    // as FE FF.
    auto u = static_cast<std::uint16_t>(w);
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return out;
}

}  // namespace boxsim
