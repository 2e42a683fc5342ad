// The mode-file store: which typed names may become files, and that saves, loads, listings and
// deletes stay inside the folder and never leave a file or the document half-written.
#include "pages/settings/modefilestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/audiodata.h"
#include "model/paramimage.h"

using zorbel::pages::CheckModeFileName;
using zorbel::pages::CModeFileStore;
using zorbel::pages::ModeFileName;
namespace fs = std::filesystem;

namespace {

TEST(ModeFileNames, OnlyPlainNamesInsideTheFolderAreAccepted) {
  const struct {
    const char* name;
    ModeFileName expected;
  } cases[] = {
      {"Party", ModeFileName::kOk},
      {"a.b", ModeFileName::kOk},
      {"卡拉OK 2", ModeFileName::kOk},
      {"12345678901234567890", ModeFileName::kOk},
      {"一二三四五六七八九十", ModeFileName::kOk},  // 20 GBK bytes
      {"", ModeFileName::kEmpty},
      {"123456789012345678901", ModeFileName::kTooLong},   // 21 characters
      {"一二三四五六七八九十一", ModeFileName::kTooLong},  // 22 GBK bytes
      {"..\\x", ModeFileName::kBadChar},
      {"..\\..\\..\\Windows\\x", ModeFileName::kBadChar},
      {"a/b", ModeFileName::kBadChar},
      {"../x", ModeFileName::kBadChar},
      {"a:b", ModeFileName::kBadChar},
      {"a*", ModeFileName::kBadChar},
      {"a?", ModeFileName::kBadChar},
      {"<a>", ModeFileName::kBadChar},
      {"a|b", ModeFileName::kBadChar},
      {"\"a\"", ModeFileName::kBadChar},
      {"a\tb", ModeFileName::kBadChar},
      {".", ModeFileName::kDotName},
      {"..", ModeFileName::kDotName},
      {".hidden", ModeFileName::kEdge},
      {"NUL.", ModeFileName::kEdge},
      {"name ", ModeFileName::kEdge},
      {" name", ModeFileName::kEdge},
      {"COM1", ModeFileName::kDeviceName},
      {"nul", ModeFileName::kDeviceName},
      {"Con", ModeFileName::kDeviceName},
      {"lpt9", ModeFileName::kDeviceName},
      {"aux.txt", ModeFileName::kDeviceName},
      {"COM10", ModeFileName::kOk},
      {"COM0", ModeFileName::kOk},
      {"CONSOLE", ModeFileName::kOk},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckModeFileName(c.name), c.expected) << '"' << c.name << '"';
}

class ModeFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("zorbel-modes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    store.SetFolder(folder.string().c_str());
  }
  void TearDown() override { fs::remove_all(folder); }

  void WriteBytes(const std::string& name, size_t size, char fill = 0) {
    std::ofstream out(folder / name, std::ios::binary);
    out << std::string(size, fill);
  }

  fs::path folder;
  CModeFileStore store{".zbdat", &CAudioData::Serialize, CAudioData::kPresetFileBytes};
};

TEST_F(ModeFileStoreTest, SaveListLoadDeleteRoundTripAStoredSet) {
  CAudioData saved;
  saved.m_VolSettingData.SetMaxMusicVolume(40);
  saved.m_SoundEnhanceData.SetMicMidMaxGain(150);
  ASSERT_EQ(store.Save(saved, "Party.zbdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(fs::file_size(folder / "Party.zbdat"), static_cast<uintmax_t>(CAudioData::kPresetFileBytes));
  // Nothing but the file itself is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  WriteBytes("notes.txt", 10);
  ASSERT_EQ(store.List(), 1);
  EXPECT_EQ(store.GetFileName(0), "Party.zbdat");
  EXPECT_EQ(store.GetTitle(0), "Party");

  CAudioData loaded;
  ASSERT_EQ(store.Load(loaded, "Party.zbdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(loaded.m_VolSettingData.GetMaxMusicVolume(), 40);
  EXPECT_EQ(loaded.m_SoundEnhanceData.GetMicMidMaxGain(), 150);

  EXPECT_TRUE(store.Delete("Party.zbdat"));
  EXPECT_FALSE(fs::exists(folder / "Party.zbdat"));
  EXPECT_FALSE(store.Delete("Party.zbdat")) << "a delete that did nothing is a failure";
}

TEST_F(ModeFileStoreTest, ShortLongOrMissingFilesLeaveTheDocumentAsItWas) {
  CAudioData doc;
  doc.m_VolSettingData.SetMaxMicVolume(33);
  WriteBytes("short.zbdat", CAudioData::kPresetFileBytes - 1, 1);
  WriteBytes("long.zbdat", CAudioData::kPresetFileBytes + 1, 1);
  WriteBytes("empty.zbdat", 0);
  WriteBytes("foreign.zbdat", CAudioData::kPresetFileBytes, '\xFF');
  EXPECT_EQ(store.Load(doc, "short.zbdat"), CModeFileStore::Result::kBadFile);
  EXPECT_EQ(store.Load(doc, "long.zbdat"), CModeFileStore::Result::kBadFile);
  EXPECT_EQ(store.Load(doc, "empty.zbdat"), CModeFileStore::Result::kBadFile);
  EXPECT_EQ(store.Load(doc, "foreign.zbdat"), CModeFileStore::Result::kBadFile);
  EXPECT_EQ(store.Load(doc, "gone.zbdat"), CModeFileStore::Result::kOpenFailed);
  EXPECT_EQ(doc.m_VolSettingData.GetMaxMicVolume(), 33);
  EXPECT_EQ(doc.GetMusicData(0)->GetFilter(0)->GetGainIndex(),
            CAudioData().GetMusicData(0)->GetFilter(0)->GetGainIndex());
}

TEST_F(ModeFileStoreTest, AFailedWriteLeavesTheOldFileWhole) {
  CAudioData doc;
  doc.m_VolSettingData.SetMaxEffectVolume(11);
  ASSERT_EQ(store.Save(doc, "keep.zbdat"), CModeFileStore::Result::kOk);
  // The temporary name cannot be made, as on a full or read-only disk.
  fs::create_directory(folder / ".keep.zbdat.tmp");
  doc.m_VolSettingData.SetMaxEffectVolume(77);
  EXPECT_EQ(store.Save(doc, "keep.zbdat"), CModeFileStore::Result::kWriteFailed);
  CAudioData loaded;
  ASSERT_EQ(store.Load(loaded, "keep.zbdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(loaded.m_VolSettingData.GetMaxEffectVolume(), 11);
}

TEST_F(ModeFileStoreTest, NamesThatCouldLeaveTheFolderReachNoFile) {
  CAudioData doc;
  fs::create_directories(folder / "sub");
  for (const char* name :
       {"../x.zbdat", "sub/x.zbdat", "..\\x.zbdat", "COM1.zbdat", "a:b.zbdat", "x.txt", ".zbdat"})
    EXPECT_EQ(store.Save(doc, name), CModeFileStore::Result::kBadName) << name;
  WriteBytes("sub/y.zbdat", CAudioData::kPresetFileBytes);
  EXPECT_EQ(store.Load(doc, "sub/y.zbdat"), CModeFileStore::Result::kBadName);
  EXPECT_FALSE(store.Delete("sub/y.zbdat"));
  EXPECT_TRUE(fs::exists(folder / "sub/y.zbdat"));
  EXPECT_FALSE(fs::exists(folder.parent_path() / "x.zbdat"));
}

TEST_F(ModeFileStoreTest, TheFolderIsAskedForANameRegardlessOfCase) {
  WriteBytes("Party.ZBDAT", CAudioData::kPresetFileBytes);
  CString actual;
  ASSERT_TRUE(store.FindExisting("party", actual)) << "a file added since the last listing counts";
  EXPECT_EQ(actual, "Party.ZBDAT");
  EXPECT_FALSE(store.FindExisting("part", actual));
}

TEST_F(ModeFileStoreTest, AListingStopsAtTheTableSizeAndSaysSo) {
  for (int i = 0; i < CModeFileStore::kMaxFiles + 5; ++i) WriteBytes("f" + std::to_string(i) + ".zbdat", 0);
  EXPECT_EQ(store.List(), CModeFileStore::kMaxFiles);
  EXPECT_TRUE(store.IsTruncated());
  EXPECT_TRUE(store.GetFileName(CModeFileStore::kMaxFiles).IsEmpty());
  fs::remove_all(folder);
  EXPECT_EQ(store.List(), 0) << "a missing folder lists nothing";
  EXPECT_FALSE(store.IsTruncated());
}

TEST_F(ModeFileStoreTest, HiddenModeFilesCarryOnlyTheHiddenEQs) {
  CModeFileStore hidden{".zfhdat", &CAudioData::SerializeHide, CAudioData::kHideFileBytes};
  hidden.SetFolder(folder.string().c_str());
  CAudioData doc;
  doc.m_HideMusicData.GetFilter(2)->SetGainIndex(150);
  ASSERT_EQ(hidden.Save(doc, "h.zfhdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(fs::file_size(folder / "h.zfhdat"), static_cast<uintmax_t>(CAudioData::kHideFileBytes));
  EXPECT_EQ(store.List(), 0) << "each store lists its own extension";
  CAudioData loaded;
  ASSERT_EQ(hidden.Load(loaded, "h.zfhdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(loaded.m_HideMusicData.GetFilter(2)->GetGainIndex(), 150);
}

}  // namespace
