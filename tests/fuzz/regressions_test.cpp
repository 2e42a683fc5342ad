// Replays every input kept in fuzz/regressions/<target>/ through its target: each once made the
// target fail (a sanitizer finding or a broken check) and must now pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/targets.h"

namespace zorbel::fuzz {
// Replays each fuzz target's kept inputs as a parameterised test, with one test per entry of
// kTargets. Each regular, non-hidden file in the target's folder is read whole and must make the
// target's run return true. PrintTo lets gtest show a target by its name.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace zorbel::fuzz

namespace {

namespace fs = std::filesystem;

class FuzzRegressions : public ::testing::TestWithParam<zorbel::fuzz::Target> {};

TEST_P(FuzzRegressions, EveryKeptInputPassesItsTarget) {
  const fs::path folder = fs::path(ZORBEL_FUZZ_REGRESSIONS) / GetParam().name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  int inputs = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // EXPECT rather than ASSERT, so every input runs and each failing one is named by its path.
    EXPECT_TRUE(GetParam().run(bytes.data(), bytes.size())) << entry.path();
    ++inputs;
  }
  // A folder with no usable input also fails, so a target cannot pass by having nothing to replay.
  EXPECT_GT(inputs, 0) << "no regression input for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(zorbel::fuzz::kTargets),
                         [](const ::testing::TestParamInfo<zorbel::fuzz::Target>& info) {
                           std::string name = info.param.name;
                           // Test names are the target names with every underscore removed.
                           name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                           return name;
                         });

}  // namespace
