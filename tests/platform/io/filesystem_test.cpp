/*
 * Tests the Win32-style file calls over this system's filesystem. NativePath turns backslashes
 * into slashes and folds runs of separators, and the calls tested here accept backslashed paths.
 * Failures return FALSE, INVALID_HANDLE_VALUE or INVALID_FILE_ATTRIBUTES and leave a code that
 * GetLastError returns. Each test works in its own per-process folder under ZORBEL_TEST_OUTPUT.
 */
#include "platform/io/filesystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/core/lasterror.h"
#include "platform/io/path.h"

namespace {

std::string Folder(const char* name) {
  return std::string(ZORBEL_TEST_OUTPUT) + "/fs-" + std::to_string(::getpid()) + "-" + name;
}

void Touch(const std::string& path, size_t bytes = 0) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(bytes, 'x');
}

std::string Backslashed(std::string path) {
  // Gives a native path the backslashed form the program passes, so each call's mapping back is
  // tested too.
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

TEST(NativePath, MapsWindowsSeparators) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A run of separators of either kind becomes one slash, so "a\\\\b///c" (two backslashes, then
  // three slashes) becomes "a/b/c"; an empty path stays empty.
  const Case cases[] = {
      {"Mode\\a.zbdat", "Mode/a.zbdat"},
      {"/opt/zorbel\\Mode//*.zbdat", "/opt/zorbel/Mode/*.zbdat"},
      {"a\\\\b///c", "a/b/c"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, zorbel::NativePath(c.in)) << c.in;
  // A null path gives an empty string rather than a fault.
  EXPECT_EQ("", zorbel::NativePath(nullptr));
}

TEST(Folders, CreateDirectoryReportsWhatWentWrong) {
  const std::string dir = Folder("create");
  EXPECT_TRUE(CreateDirectory(Backslashed(dir).c_str(), nullptr));
  // A folder's attributes are exactly FILE_ATTRIBUTE_DIRECTORY, with no other bit set.
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributes(dir.c_str()));
  EXPECT_FALSE(CreateDirectory(dir.c_str(), nullptr));
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_FALSE(CreateDirectory((dir + "/missing/child").c_str(), nullptr));
  // Only the last component is created; a missing parent fails with ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
  EXPECT_FALSE(CreateDirectory(nullptr, nullptr));
  EXPECT_TRUE(std::filesystem::remove(dir));
  // A path that does not exist gives INVALID_FILE_ATTRIBUTES.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(dir.c_str()));
}

TEST(Folders, DeleteFileRemovesOnlyWhatExists) {
  const std::string dir = Folder("delete");
  ASSERT_TRUE(CreateDirectory(dir.c_str(), nullptr));
  Touch(dir + "/gone.zbdat");
  EXPECT_TRUE(DeleteFile(Backslashed(dir + "/gone.zbdat").c_str()));
  // A second delete of the same file fails and sets ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(DeleteFile((dir + "/gone.zbdat").c_str()));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
  EXPECT_FALSE(DeleteFile(dir.c_str()));  // a folder is not a file
  EXPECT_FALSE(DeleteFile(nullptr));
  EXPECT_TRUE(std::filesystem::remove(dir));
}

TEST(FindFile, ListsMatchesOfAWildcardInAFolder) {
  const std::string dir = Folder("find");
  ASSERT_TRUE(CreateDirectory(dir.c_str(), nullptr));
  // A non-zero size, so that nFileSizeLow can be checked below.
  Touch(dir + "/Pop.zbdat", 18568);
  Touch(dir + "/Rock.ZBDAT");
  Touch(dir + "/hidden.zfhdat");
  Touch(dir + "/zbdat");
  ASSERT_TRUE(CreateDirectory((dir + "/sub.zbdat").c_str(), nullptr));

  // The pattern as the settings pages build it: folder + "//*" + extension.
  const std::string pattern = Backslashed(dir) + "//*" + ".zbdat";
  WIN32_FIND_DATA data;
  // The doubled separator folds away; the extension matches case-insensitively (Rock.ZBDAT), a
  // bare "zbdat" with nothing before the extension does not match, and a folder whose name matches
  // (sub.zbdat) is listed too.
  HANDLE h = FindFirstFile(pattern.c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  std::set<std::string> names;
  DWORD popSize = 0;
  do {
    names.insert(data.cFileName);
    if (std::string(data.cFileName) == "Pop.zbdat") popSize = data.nFileSizeLow;
  } while (FindNextFile(h, &data));
  // The loop ends with ERROR_NO_MORE_FILES, not with some other error.
  EXPECT_EQ(ERROR_NO_MORE_FILES, GetLastError());
  EXPECT_TRUE(FindClose(h));
  // A second close fails, and the closed handle makes FindNextFile fail with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(FindClose(h));
  EXPECT_FALSE(FindNextFile(h, &data));
  EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());

  EXPECT_EQ((std::set<std::string>{"Pop.zbdat", "Rock.ZBDAT", "sub.zbdat"}), names);
  EXPECT_EQ(18568u, popSize);

  // No match in an existing folder gives ERROR_FILE_NOT_FOUND; a missing folder gives
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile((dir + "/*.none").c_str(), &data));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile((dir + "/missing//*.zbdat").c_str(), &data));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile(nullptr, &data));
}

TEST(ModulePath, IsTheRunningExecutable) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileName(nullptr, path, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::string(path).size(), n);
  EXPECT_EQ('/', path[0]);
  EXPECT_EQ(std::string("/test_platform_io"), std::string(path).substr(std::string(path).rfind('/')));

  char tiny[5];
  // A 5-byte buffer holds 4 characters and the terminator; the call returns the buffer size and
  // sets ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(5u, GetModuleFileName(nullptr, tiny, sizeof tiny));
  EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
  EXPECT_EQ(std::string(path).substr(0, 4), tiny);
  // A null buffer of size zero returns 0.
  EXPECT_EQ(0u, GetModuleFileName(nullptr, nullptr, 0));
}
