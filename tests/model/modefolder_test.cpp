// Where preset and mode files go: beside the program when that folder is writable, else in the
// user's data folder.
#include "model/modefolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class ModeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps two test runs on one machine from sharing a tree.
    root = fs::temp_directory_path() / ("zorbel-modefolder-" + std::to_string(::getpid()));
    // Removing first clears a tree that an aborted earlier run with the same process id left
    // behind, so no test sees stale folders.
    fs::remove_all(root);
    fs::create_directories(root / "program");
    fs::create_directories(root / "home");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

// Going by these tests, the second argument is a data-home override that, when given, takes the
// place of the home-based data folder, and the third is a home folder; with the program folder
// writable, neither is used here.
TEST_F(ModeFolderTest, BesideAWritableProgramFolderAndMadeThere) {
  const CString folder =
      zorbel::ChooseModeFolder((root / "program").c_str(), nullptr, (root / "home").c_str());
  EXPECT_EQ(std::string(folder.GetString()), (root / "program" / "Mode").string());
  EXPECT_TRUE(fs::is_directory(root / "program" / "Mode"));
  EXPECT_TRUE(fs::is_empty(root / "program" / "Mode"));  // the write probe leaves nothing behind
}

// The probe name is planted twice: as a link in the program folder that points at a file outside
// it, and as a real file holding data in the Mode folder. Both files must still hold their text
// after the call.
TEST_F(ModeFolderTest, TheWriteProbeNeitherEmptiesAFileNorWritesThroughALink) {
  const fs::path outside = root / "outside.txt";
  std::ofstream(outside) << "keep me";
  fs::create_symlink(outside, root / "program" / ".zorbel-write-test");
  fs::create_directories(root / "program" / "Mode");
  std::ofstream(root / "program" / "Mode" / ".zorbel-write-test") << "mine";
  zorbel::ChooseModeFolder((root / "program").c_str(), nullptr, (root / "home").c_str());
  // Each file is read whole and compared with the text written into it above.
  for (const fs::path& file : {outside, root / "program" / "Mode" / ".zorbel-write-test"}) {
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              file == outside ? "keep me" : "mine")
        << file;
  }
}

// With no data-home override, the home folder gives .local/share/zorbel/Mode. With an override,
// the override gives zorbel/Mode. Each chosen folder must also be created.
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

// No home folder is passed here, so the data-home override is the only user data folder. Only
// resources at share/zorbel/resources beside bin count as an installed layout.
TEST_F(ModeFolderTest, AnInstalledProgramKeepsFilesInTheUsersDataFolderAndACopyBesideItself) {
  // Where the program's resources lie around its folder decides which it is.
  struct Case {
    const char* layout;
    const char* resources;  // relative to the prefix
    bool installed;
  };
  const Case cases[] = {
      {"installed in a prefix", "share/zorbel/resources", true},
      {"portable copy", "bin/resources", false},
      {"build tree in the sources", "resources", false},
      {"bare program", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const fs::path prefix = root / "prefix";
    // The same paths are reused by every case, so each pass starts from an empty prefix and no
    // data folder.
    fs::remove_all(prefix);
    fs::remove_all(root / "xdg");
    fs::create_directories(prefix / "bin");
    if (c.resources) fs::create_directories(prefix / c.resources);
    const CString folder =
        zorbel::ChooseModeFolder((prefix / "bin").c_str(), (root / "xdg").c_str(), nullptr);
    const fs::path expected = c.installed ? root / "xdg" / "zorbel/Mode" : prefix / "bin" / "Mode";
    EXPECT_EQ(std::string(folder.GetString()), expected.string());
    // The Mode folder beside the program is created exactly in the layouts that are not installed.
    EXPECT_EQ(fs::exists(prefix / "bin" / "Mode"), !c.installed);
  }
}

// A program folder that does not exist is treated like /proc: the data-home override gets the
// files.
TEST_F(ModeFolderTest, AMissingProgramFolderCountsAsNotWritable) {
  const CString folder = zorbel::ChooseModeFolder((root / "gone").c_str(), (root / "xdg").c_str(), nullptr);
  EXPECT_EQ(std::string(folder.GetString()), (root / "xdg" / "zorbel/Mode").string());
}

}  // namespace
