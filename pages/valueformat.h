// Value labels of the pages: the stored index or step count as the user reads it.
#pragma once

#include "platform/core/cstring.h"

namespace zorbel::pages {

enum class ValueFormat {
  kLevel,          // 0..200 as "%d%"
  kDoubleLevel,    // the subwoofer's music level: twice the stored level, 0% to 400%
  kLimitLevel,     // 0..34 as -20.0dBu .. 14.0dBu
  kDynamicLevel,   // 0..60 as -60.0dBu .. 0.0dBu
  kAttack,         // index into the attack table, "ms"
  kRelease,        // index into the release table, "Atkx" and the multiple
  kRatio,          // index into the ratio table
  kDelay,          // 0..500 steps of 0.1 ms
  kFreq,           // index into the frequency table, "Hz"
  kKeyShift,       // 0..14 as -7 .. 7
  kMicInput,       // 0..40 as -10.0dBu .. 10.0dBu
  kCount,          // plain number, no unit
  kGateLevel,      // 0..60 as -90.0dBu .. -30.0dBu
  kMicLimitLevel,  // 0..34 as -34.0dBu .. 0.0dBu
  kEchoPreDelay,   // 0..250 as -100ms .. 150ms
  kDelay2ms,       // steps of 2 ms
  kRightDelay,     // 0..100 as -50% .. 50%
  kReverbTime,     // index into the reverb time table, "ms"
};

// The label text. A table index outside its table (the box or a file sent it) gives the
// placeholder instead of reading past the table.
CString FormatValue(ValueFormat format, int value);
inline constexpr const char* kNoValueText = "--";

}  // namespace zorbel::pages
