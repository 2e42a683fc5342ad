// The libFuzzer front end of one target; ZORBEL_FUZZ_TARGET names its function in targets.h.
#include <cstdlib>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zorbel::fuzz::ZORBEL_FUZZ_TARGET(data, size)) std::abort();
  return 0;
}
