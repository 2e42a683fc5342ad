// Byte-level framing of the box's protocol, written from the wire format alone so that the simulator
// checks the editor's own packet builders and decoders independently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace boxsim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kStart = 0xF5;
inline constexpr std::uint8_t kRequestKind = 0xC0;       // second byte of every request
inline constexpr std::uint8_t kStreamAnswerKind = 0xB2;  // data frames on serial and TCP
inline constexpr std::uint8_t kHidAnswerKind = 0xC0;     // data frames over USB HID
inline constexpr std::uint8_t kCmdWrite = 0xB7;
inline constexpr std::uint8_t kCmdRead = 0xB0;
inline constexpr std::uint8_t kSystemAddr = 0x1E;  // module 30
inline constexpr std::uint8_t kEqResetAddr = 0x1A;
inline constexpr std::uint8_t kStatusBlock = 0x30;  // module 48

inline constexpr std::size_t kHidReportBytes = 64;

// Short answers.
inline const Bytes kAckBB{0xEE, 0xBB};
inline const Bytes kAckCC{0xEE, 0xCC};
inline const Bytes kAnswerAA{0xEE, 0xAA};
inline const Bytes kAnswerDD{0xEE, 0xDD};

// Low byte of 0xF5 plus every byte of `body` (command byte up to the last byte before the checksum).
std::uint8_t Checksum(std::span<const std::uint8_t> body);

// True when `packet` is one whole frame: F5, kind, L, L bytes, and its checksum matches.
bool FrameIsValid(std::span<const std::uint8_t> packet);

// USB HID framing. The bytes the box takes from one output report: those after the report id, at
// most kHidReportBytes; none from a report too short to carry any.
std::span<const std::uint8_t> OutputReportData(std::span<const std::uint8_t> report);
// One input report of kHidReportBytes: `answer` cut or padded with zeros.
Bytes InputReport(std::span<const std::uint8_t> answer);

// Requests as the editor sends them (for tests that drive the simulator directly).
Bytes Request9(std::uint8_t cmd, std::uint8_t a, std::uint8_t b, std::uint16_t value);
Bytes Request7(std::uint8_t cmd, std::uint8_t a, std::uint8_t b);
Bytes RequestLong(std::uint8_t cmd, std::uint8_t a, std::uint8_t b, std::span<const std::uint8_t> data);

Bytes LinkRequest();
Bytes UnlinkRequest();
Bytes ReadModuleRequest(int module, int startWord = 0);
Bytes StatusRequest();
Bytes ReadItemRequest(int item);
Bytes ReadNameRequest(int list, int index);  // list 0: first list, 1: hidden list
Bytes WriteParamRequest(int module, int param, std::uint16_t value);
// Block write: module, start word, then the words low byte first.
Bytes BlockWriteRequest(int module, int startWord, std::span<const std::int16_t> words);

// Answer data frame: F5 kind L B0 block item data CS.
Bytes DataFrame(std::uint8_t kind, std::uint8_t block, std::uint8_t item, std::span<const std::uint8_t> data);

// Little-endian byte view of words.
Bytes WordBytes(std::span<const std::int16_t> words);

}  // namespace boxsim
