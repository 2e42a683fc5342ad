// The libFuzzer front end of one target; ZORBEL_FUZZ_TARGET is its name in targets.h's table.
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "fuzz/targets.h"

namespace {

// The index of the target called `name`; -1 for none.
constexpr int FindTarget(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(zorbel::fuzz::kTargets)); ++i)
    if (name == zorbel::fuzz::kTargets[i].name) return i;
  return -1;
}

constexpr int kTarget = FindTarget(ZORBEL_FUZZ_TARGET);
static_assert(kTarget >= 0, "ZORBEL_FUZZ_TARGET names no target of fuzz/targets.h");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zorbel::fuzz::kTargets[kTarget].run(data, size)) std::abort();
  return 0;
}
