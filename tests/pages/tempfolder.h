// A folder of a test's own under the system's temporary folder, for the files a page lists.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pagetest {

// Named after the running test and this process, so that two runs of the tests side by side (two
// checkouts on one machine) never list, write or remove each other's files. Made empty.
inline std::filesystem::path FreshTempFolder(const std::string& kind) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zorbel-" + kind + "-" + std::to_string(::getpid()) + "-" + (test ? test->name() : "none"));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace pagetest
