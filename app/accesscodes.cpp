/*
 * Compares a code-field entry against three build-time codes in order and returns the matching
 * level, or 0.
 */
#include "app/accesscodes.h"

namespace {
constexpr const char* kAccessCodes[] = {ZORBEL_ACCESS_CODE_1, ZORBEL_ACCESS_CODE_2, ZORBEL_ACCESS_CODE_3};
}  // namespace

int AccessLevelOfCode(const CString& entry) {
  if (entry.IsEmpty()) return 0;
  for (int i = 0; i < 3; ++i)
    if (entry == kAccessCodes[i]) return i + 1;
  return 0;
}
