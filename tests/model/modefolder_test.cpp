// Where preset and mode files go: beside the program when that folder is writable, else in the
// user's data folder.
#include "model/modefolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ModeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("zorbel-modefolder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "program");
    fs::create_directories(root / "home");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(ModeFolderTest, BesideAWritableProgramFolderAndMadeThere) {
  const CString folder =
      zorbel::ChooseModeFolder((root / "program").c_str(), nullptr, (root / "home").c_str());
  EXPECT_EQ(std::string(folder.GetString()), (root / "program" / "Mode").string());
  EXPECT_TRUE(fs::is_directory(root / "program" / "Mode"));
  EXPECT_TRUE(fs::is_empty(root / "program" / "Mode"));  // the write probe leaves nothing behind
}

TEST_F(ModeFolderTest, AReadOnlyProgramFolderSendsFilesToTheUsersDataFolder) {
  // No one, root included, can make a file in /proc.
  const char* readOnly = "/proc";
  const CString byHome = zorbel::ChooseModeFolder(readOnly, nullptr, (root / "home").c_str());
  EXPECT_EQ(std::string(byHome.GetString()), (root / "home" / ".local/share/zorbel/Mode").string());
  EXPECT_TRUE(fs::is_directory(root / "home" / ".local/share/zorbel/Mode"));
  const CString byXdg = zorbel::ChooseModeFolder(readOnly, (root / "xdg").c_str(), (root / "home").c_str());
  EXPECT_EQ(std::string(byXdg.GetString()), (root / "xdg" / "zorbel/Mode").string());
  EXPECT_TRUE(fs::is_directory(root / "xdg" / "zorbel/Mode"));
}

TEST_F(ModeFolderTest, AMissingProgramFolderCountsAsNotWritable) {
  const CString folder = zorbel::ChooseModeFolder((root / "gone").c_str(), (root / "xdg").c_str(), nullptr);
  EXPECT_EQ(std::string(folder.GetString()), (root / "xdg" / "zorbel/Mode").string());
}

}  // namespace
