// The inputs the fuzz targets take, each run through one decoder or loader. Every function returns
// normally on any input and says whether the checks after it held; the libFuzzer front end
// (main.cpp) aborts when one did not, and the regression test replays fuzz/regressions/<target>/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorbel::fuzz {

// Serial and TCP answers. Byte 0: bit 0 selects TCP, the rest how many requests of the read-back
// have been answered already; byte 1: the sequence wait flags, and whether a write or the unlink
// request is in flight instead; byte 2: the size of each read. The rest arrives as the box's bytes.
// Checked: no word outside the blocks the read-back has asked for so far changes.
bool StreamDecoder(const std::uint8_t* data, std::size_t size);

// USB HID reports. Byte 0: requests of the read-back answered already; byte 1: wait flags. Then
// operations: 0 an input report of the next 64 bytes, 1 the head leaves unanswered, 2 the link is
// reset, 3 the queue is cleared (both queue the read-back again). Checked: after every reset the
// reassembly area is blank, and the volumes' eleventh word never changes over this link.
bool HidDecoder(const std::uint8_t* data, std::size_t size);

// A preset file and a hidden mode file, loaded into a laid-out document. Checked: a refused file
// leaves the document as it was, byte for byte.
bool PresetFile(const std::uint8_t* data, std::size_t size);
bool HiddenModeFile(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;
  bool (*run)(const std::uint8_t* data, std::size_t size);
};
inline constexpr Target kTargets[] = {
    {"stream_decoder", StreamDecoder},
    {"hid_decoder", HidDecoder},
    {"preset_file", PresetFile},
    {"hidden_mode_file", HiddenModeFile},
};

}  // namespace zorbel::fuzz
