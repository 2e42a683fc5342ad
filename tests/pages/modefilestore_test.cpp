// The mode-file store: which typed names may become files, and that saves, loads, listings and
// deletes stay inside the folder and never leave a file or the document half-written.
#include "pages/settings/modefilestore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "model/audiodata.h"
#include "model/paramimage.h"
#include "platform/ui/backend/headless/headless.h"
#include "tests/pages/refusedwrites.h"
#include "tests/pages/tempfolder.h"

using zorbel::pages::CheckModeFileName;
using zorbel::pages::CModeFileStore;
using zorbel::pages::ModeFileName;
namespace fs = std::filesystem;

namespace {

// Each name is paired with the one verdict CheckModeFileName must give. The rows show that a name
// with no GBK form reports kNoGbkForm even when it is also too long. Device names are matched
// regardless of case and also before an extension (aux.txt). Longer names (CONSOLE) pass, and so
// do COM0 and COM10, while COM1 and lpt9 are refused. Raw GBK bytes are judged as the text they
// decode to, and cut or invalid bytes give kNotText.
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
      {"caŝo", ModeFileName::kNoGbkForm},
      {"ŝŝŝŝŝŝŝŝŝŝŝŝ", ModeFileName::kNoGbkForm},  // what cannot be stored is said before the length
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
      {"a\tb", ModeFileName::kControlChar},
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
      // A file's own bytes, made elsewhere: GBK is checked as the text it stands for.
      {"l_\xB2\xE2\xCA\xD4", ModeFileName::kOk},  // "l_测试"
      {"\xB2\xE2 ", ModeFileName::kEdge},         // "测 "
      {"\xB2\xE2\t", ModeFileName::kControlChar},
      {"k_bad\xFF", ModeFileName::kNotText},
      {"\xB2", ModeFileName::kNotText},  // a GBK character cut short
  };
  // The failing name is streamed after the check because the loop has no index to report which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(CheckModeFileName(c.name), c.expected) << '"' << c.name << '"';
}

// FirstCharWithoutGbkForm returns the first character with no GBK form as its own UTF-8 string. It
// returns an empty string when every character has a GBK form, and also for empty input.
TEST(ModeFileNames, TheFirstCharacterWithoutAGbkFormIsNamed) {
  const struct {
    const char* name;
    const char* found;
  } cases[] = {
      {"caŝo", "ŝ"}, {"卡拉😀ŝ", "😀"}, {"é", ""}, {"卡拉OK", ""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(zorbel::pages::FirstCharWithoutGbkForm(c.name), c.found) << c.name;
}

// Every test gets a freshly made temporary folder that the store is pointed at, and the folder is
// deleted with all its contents afterwards.
class ModeFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = pagetest::FreshTempFolder("modes");
    store.SetFolder(folder.string().c_str());
  }
  void TearDown() override { fs::remove_all(folder); }

  // Plants a file of `size` copies of `fill` that the store did not write, to test what it does
  // with foreign lengths and content. A name with a slash writes into a subfolder that must
  // already exist.
  void WriteBytes(const std::string& name, size_t size, char fill = 0) {
    std::ofstream out(folder / name, std::ios::binary);
    out << std::string(size, fill);
  }

  fs::path folder;
  // The store is built from three things: its extension, the CAudioData member it serializes with,
  // and the exact byte count a file of it must have.
  CModeFileStore store{".zbdat", &CAudioData::Serialize, CAudioData::kPresetFileBytes};
};

TEST_F(ModeFileStoreTest, SaveListLoadDeleteRoundTripAStoredSet) {
  CAudioData saved;
  saved.m_VolSettingData.SetMaxMusicVolume(40);
  saved.m_SoundEnhanceData.SetMicMidMaxGain(150);
  ASSERT_EQ(store.Save(saved, "Party.zbdat"), CModeFileStore::Result::kOk);
  // A saved file is exactly kPresetFileBytes long, the same count Load demands.
  EXPECT_EQ(fs::file_size(folder / "Party.zbdat"), static_cast<uintmax_t>(CAudioData::kPresetFileBytes));
  // Nothing but the file itself is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A file with another extension is planted so List must skip it and still report one entry.
  WriteBytes("notes.txt", 10);
  ASSERT_EQ(store.List(), 1);
  EXPECT_EQ(store.GetFileName(0), "Party.zbdat");
  EXPECT_EQ(store.GetTitle(0), "Party");

  CAudioData loaded;
  ASSERT_EQ(store.Load(loaded, "Party.zbdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(loaded.m_VolSettingData.GetMaxMusicVolume(), 40);
  EXPECT_EQ(loaded.m_SoundEnhanceData.GetMicMidMaxGain(), 150);

  // Delete returns TRUE only when a file was actually removed, so the second call on the same name
  // must return FALSE.
  EXPECT_TRUE(store.Delete("Party.zbdat"));
  EXPECT_FALSE(fs::exists(folder / "Party.zbdat"));
  EXPECT_FALSE(store.Delete("Party.zbdat")) << "a delete that did nothing is a failure";
}

// Every refused load must leave the document untouched: MaxMicVolume stays 33, and the first music
// filter keeps a fresh document's gain.
TEST_F(ModeFileStoreTest, ShortLongOrMissingFilesLeaveTheDocumentAsItWas) {
  CAudioData doc;
  doc.m_VolSettingData.SetMaxMicVolume(33);
  // One byte short of the exact size and one byte over; both are refused alike.
  WriteBytes("short.zbdat", CAudioData::kPresetFileBytes - 1, 1);
  WriteBytes("long.zbdat", CAudioData::kPresetFileBytes + 1, 1);
  WriteBytes("empty.zbdat", 0);
  // The size is right but every byte is 0xFF, so the refusal comes from the content, not the
  // length.
  WriteBytes("foreign.zbdat", CAudioData::kPresetFileBytes, '\xFF');
  EXPECT_EQ(store.Load(doc, "short.zbdat"), CModeFileStore::Result::kBadFile);
  EXPECT_EQ(store.Load(doc, "long.zbdat"), CModeFileStore::Result::kBadFile);
  EXPECT_EQ(store.Load(doc, "empty.zbdat"), CModeFileStore::Result::kBadFile);
  EXPECT_EQ(store.Load(doc, "foreign.zbdat"), CModeFileStore::Result::kBadFile);
  // A file that is not there is kOpenFailed, kept apart from kBadFile.
  EXPECT_EQ(store.Load(doc, "gone.zbdat"), CModeFileStore::Result::kOpenFailed);
  EXPECT_EQ(doc.m_VolSettingData.GetMaxMicVolume(), 33);
  // The expected gain is read from a fresh CAudioData rather than written as a number, so the
  // check holds whatever the default is.
  EXPECT_EQ(doc.GetMusicData(0)->GetFilter(0)->GetGainIndex(),
            CAudioData().GetMusicData(0)->GetFilter(0)->GetGainIndex());
}

// What a refused save or delete must leave: the old file whole, no temporary file, and the
// system's reason in `why`.
class RefusedWriteTest : public ModeFileStoreTest {
 protected:
  // Saves keep.zbdat with effect volume 11 into `in`, then sets the document to 77. A later load
  // showing 11 therefore proves the old file survived the refused save.
  void SaveTheOldFile(const fs::path& in) {
    store.SetFolder(in.string().c_str());
    doc.m_VolSettingData.SetMaxEffectVolume(11);
    ASSERT_EQ(store.Save(doc, "keep.zbdat"), CModeFileStore::Result::kOk);
    doc.m_VolSettingData.SetMaxEffectVolume(77);
  }
  // The save's result and reason, as "result|why".
  std::string TrySave() {
    // The result enum as an integer, a bar, then the reason text, so one string comparison checks
    // both.
    CString why;
    const auto result = store.Save(doc, "keep.zbdat", &why);
    return std::to_string(static_cast<int>(result)) + "|" + why.GetString();
  }
  // The old file must still load and carry 11, and the folder must hold exactly one entry.
  void ExpectTheOldFileWhole(const fs::path& in) {
    CAudioData loaded;
    ASSERT_EQ(store.Load(loaded, "keep.zbdat"), CModeFileStore::Result::kOk);
    EXPECT_EQ(loaded.m_VolSettingData.GetMaxEffectVolume(), 11);
    EXPECT_EQ(std::distance(fs::directory_iterator(in), fs::directory_iterator()), 1)
        << "no temporary file is left";
  }
  // Builds the string TrySave returns when a write fails for the given system reason.
  static std::string Refused(const char* reason) {
    return std::to_string(static_cast<int>(CModeFileStore::Result::kWriteFailed)) + "|" + reason;
  }
  CAudioData doc;
};

// The small file system is made inside the test folder. Where it cannot be mounted, the test is
// skipped rather than failed.
TEST_F(RefusedWriteTest, AFullFileSystemIsNamedAndTheOldFileStaysWhole) {
  // Room for the old file and part of the new one.
  const fs::path small = folder / "small";
  refusedwrites::ScopedSmallFileSystem fileSystem(small, 8 * 4096);
  if (!fileSystem.ok()) GTEST_SKIP() << "a small tmpfs cannot be mounted here (it takes root)";
  SaveTheOldFile(small);
  // The expected reason is the system's message for ENOSPC, passed through unchanged into `why`.
  EXPECT_EQ(TrySave(), Refused("No space left on device"));
  ExpectTheOldFileWhole(small);
}

TEST_F(RefusedWriteTest, AFileSizeLimitIsNamedAndTheOldFileStaysWhole) {
  SaveTheOldFile(folder);
  zorbel::headless::TestEnvironment env;  // the start-up keeps a test's back end
  std::string ended;
  // The save runs under a 4096-byte file size limit, and the expected reason is the system's
  // message for EFBIG.
  EXPECT_EQ(refusedwrites::RunUnderFileSizeLimit(
                4096, [&] { return TrySave(); }, &ended),
            Refused("File too large"));
  EXPECT_EQ(ended, "") << "the program must outlive the write";
  ExpectTheOldFileWhole(folder);
}

// With write access taken from the folder, the delete and then the save must both fail with the
// system's message for EACCES. keep.zbdat must still load whole afterwards.
TEST_F(RefusedWriteTest, AFolderWithoutWritePermissionIsNamedForSaveAndDelete) {
  SaveTheOldFile(folder);
  std::string skipped;
  const std::string out = refusedwrites::RunWithoutWriteAccess(
      folder,
      [&] {
        CString why;
        // Were the delete to go through, the output would read "deleted" instead of the reason,
        // and the comparison below would fail.
        const BOOL deleted = store.Delete("keep.zbdat", &why);
        return TrySave() + "\n" + (deleted ? "deleted" : why.GetString());
      },
      &skipped);
  // `skipped` is filled in when write access cannot be taken away in this environment.
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  EXPECT_EQ(out, Refused("Permission denied") + "\nPermission denied");
  ExpectTheOldFileWhole(folder);
}

// A link standing at the old temporary name or at the file's own name is never written through:
// what it points to outside the folder is left as it was, and the folder gets a file of its own.
TEST_F(ModeFileStoreTest, ASaveNeverWritesThroughALink) {
  // The outside folder sits beside the test folder, not in it, so TearDown does not reach it and
  // it is removed at the end.
  const fs::path outside = folder.string() + "-outside";
  const struct {
    const char* at;      // the link's name in the folder
    const char* target;  // what it points to, in `outside`
    bool exists;         // the target is a file there
  } cases[] = {
      {".victim.zbdat.tmp", "target.txt", true},
      {".victim.zbdat.tmp", "made.txt", false},
      {"victim.zbdat", "target.txt", true},
      {"victim.zbdat", "made.txt", false},
  };
  // Each case starts from two emptied folders, so a file left by an earlier case cannot pass for
  // this one.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " -> " + c.target);
    for (const fs::path& empty : {folder, outside}) {
      fs::remove_all(empty);
      fs::create_directories(empty);
    }
    // Only existing targets get "keep me". Otherwise the link dangles, and the test checks that
    // the save did not create the target through it.
    if (c.exists) std::ofstream(outside / c.target) << "keep me";
    // create_symlink takes the target first and the link second: the link sits in the folder at
    // c.at and points outside.
    fs::create_symlink(outside / c.target, folder / c.at);

    CAudioData doc;
    doc.m_VolSettingData.SetMaxMusicVolume(40);
    // The save must succeed despite the link, not refuse.
    ASSERT_EQ(store.Save(doc, "victim.zbdat"), CModeFileStore::Result::kOk);

    if (c.exists) {
      std::ifstream in(outside / c.target);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep me");
    } else {
      EXPECT_FALSE(fs::exists(outside / c.target));
    }
    // The outside folder must hold exactly what was planted: one file or none.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), c.exists ? 1 : 0);
    // This is an ASSERT because file_size and Load below would follow a link still standing at the
    // name.
    ASSERT_FALSE(fs::is_symlink(folder / "victim.zbdat"));
    EXPECT_EQ(fs::file_size(folder / "victim.zbdat"), static_cast<uintmax_t>(CAudioData::kPresetFileBytes));
    CAudioData loaded;
    ASSERT_EQ(store.Load(loaded, "victim.zbdat"), CModeFileStore::Result::kOk);
    EXPECT_EQ(loaded.m_VolSettingData.GetMaxMusicVolume(), 40);
  }
  fs::remove_all(outside);
}

// Each name is refused before any file is touched. The set covers a parent folder, a subfolder, a
// backslash, a device name, a colon, another extension, and an extension with no title.
TEST_F(ModeFileStoreTest, NamesThatCouldLeaveTheFolderReachNoFile) {
  CAudioData doc;
  fs::create_directories(folder / "sub");
  for (const char* name :
       {"../x.zbdat", "sub/x.zbdat", "..\\x.zbdat", "COM1.zbdat", "a:b.zbdat", "x.txt", ".zbdat"})
    EXPECT_EQ(store.Save(doc, name), CModeFileStore::Result::kBadName) << name;
  // A real file in a subfolder shows that Load and Delete refuse the path by its name, not by a
  // failed open.
  WriteBytes("sub/y.zbdat", CAudioData::kPresetFileBytes);
  EXPECT_EQ(store.Load(doc, "sub/y.zbdat"), CModeFileStore::Result::kBadName);
  EXPECT_FALSE(store.Delete("sub/y.zbdat"));
  EXPECT_TRUE(fs::exists(folder / "sub/y.zbdat"));
  // "../x.zbdat" wrote nothing beside the test folder.
  EXPECT_FALSE(fs::exists(folder.parent_path() / "x.zbdat"));
}

TEST_F(ModeFileStoreTest, TheFolderIsAskedForANameRegardlessOfCase) {
  WriteBytes("Party.ZBDAT", CAudioData::kPresetFileBytes);
  CString actual;
  ASSERT_TRUE(store.FindExisting("party", actual)) << "a file added since the last listing counts";
  EXPECT_EQ(actual, "Party.ZBDAT");
  // A prefix of a title does not count as a match.
  EXPECT_FALSE(store.FindExisting("part", actual));
  // A name that is not UTF-8 is found as the list shows it: decoded from GBK, or escaped.
  WriteBytes("l_\xB2\xE2\xCA\xD4.zbdat", 1);
  WriteBytes("k_bad\xFF.zbdat", 1);
  // "L_测试" differs in case from the decoded name, so matching after GBK decoding also ignores
  // case.
  ASSERT_TRUE(store.FindExisting("L_测试", actual));
  EXPECT_EQ(actual, "l_\xB2\xE2\xCA\xD4.zbdat");
  // The byte that is not text is matched in its escaped backslash-x spelling, the form the list
  // shows.
  ASSERT_TRUE(store.FindExisting("k_bad\\xFF", actual));
  EXPECT_EQ(actual, "k_bad\xFF.zbdat");
  // The same name in UTF-8 beside it is that name itself, and comes first.
  WriteBytes("l_测试.zbdat", 1);
  ASSERT_TRUE(store.FindExisting("l_测试", actual));
  EXPECT_EQ(actual, "l_测试.zbdat");
}

// kMaxFiles + 5 empty files are made. List stops at kMaxFiles and sets IsTruncated, and index
// kMaxFiles gives an empty name.
TEST_F(ModeFileStoreTest, AListingStopsAtTheTableSizeAndSaysSo) {
  for (int i = 0; i < CModeFileStore::kMaxFiles + 5; ++i) WriteBytes("f" + std::to_string(i) + ".zbdat", 0);
  EXPECT_EQ(store.List(), CModeFileStore::kMaxFiles);
  EXPECT_TRUE(store.IsTruncated());
  EXPECT_TRUE(store.GetFileName(CModeFileStore::kMaxFiles).IsEmpty());
  // Removing the folder also checks that the next List clears the truncation flag left by this
  // one.
  fs::remove_all(folder);
  EXPECT_EQ(store.List(), 0) << "a missing folder lists nothing";
  EXPECT_FALSE(store.IsTruncated());
}

// A second store over the same folder uses the hidden extension, SerializeHide and kHideFileBytes.
// Each store sees only files with its own extension.
TEST_F(ModeFileStoreTest, HiddenModeFilesCarryOnlyTheHiddenEQs) {
  CModeFileStore hidden{".zfhdat", &CAudioData::SerializeHide, CAudioData::kHideFileBytes};
  hidden.SetFolder(folder.string().c_str());
  CAudioData doc;
  // Filter 2 is set to 150 so the loaded value cannot be mistaken for a default document's.
  doc.m_HideMusicData.GetFilter(2)->SetGainIndex(150);
  ASSERT_EQ(hidden.Save(doc, "h.zfhdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(fs::file_size(folder / "h.zfhdat"), static_cast<uintmax_t>(CAudioData::kHideFileBytes));
  EXPECT_EQ(store.List(), 0) << "each store lists its own extension";
  CAudioData loaded;
  ASSERT_EQ(hidden.Load(loaded, "h.zfhdat"), CModeFileStore::Result::kOk);
  EXPECT_EQ(loaded.m_HideMusicData.GetFilter(2)->GetGainIndex(), 150);
}

}  // namespace
