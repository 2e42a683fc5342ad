// Names whose bytes read validly both as GBK and as UTF-8 ("模式01" in GBK is C4A3 CABD 3031, which
// UTF-8 reads "ģʽ01"), on the system settings page: preset files of the Mode folder and the box's
// mode names are shown in the reading that gives Chinese, not rare Latin letters; names that are
// plainly UTF-8 stay as they are; a file is still opened and saved over by its own bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/audiodata.h"
#include "model/paramimage.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/settings/volumedlg.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/input.h"
#include "resources/settingsids.h"
#include "tests/model/modelstate.h"
#include "tests/pages/fakepagehost.h"
#include "tests/pages/pagetexts.h"
#include "tests/pages/tempfolder.h"

using namespace zorbel::resources;
namespace fs = std::filesystem;

namespace {

constexpr const char* kGbkName = "\xC4\xA3\xCA\xBD\x30\x31";           // "模式01" in GBK
constexpr const char* kUtf8Name = "\xE6\xA8\xA1\xE5\xBC\x8F\x30\x32";  // "模式02" in UTF-8

class BothWayNames : public ::testing::Test {
 protected:
  void SetUp() override {
    pagetest::FillDistinctTexts();
    modeltest::ResetModelState();
    folder = pagetest::FreshTempFolder("names");
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    SetPageHost(&host);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 600, nullptr, nullptr));
    ASSERT_TRUE(volume.Create(CVolumeDlg::IDD, &owner));
    volume.ShowWindow(SW_SHOW);
    System().m_files.SetFolder(folder.string().c_str());
    volume.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VOLUME_SYSTEM_SETTING, BN_CLICKED), 0);
    zorbel::headless::RunUntilIdle();
  }
  void TearDown() override {
    volume.DestroyWindow();
    owner.DestroyWindow();
    SetPageHost(nullptr);
    SetPagesDocument(nullptr);
    fs::remove_all(folder);
  }

  CSystemSettingDlg& System() { return volume.m_systemSettingDlg; }
  CListCtrl* List() { return static_cast<CListCtrl*>(System().GetDlgItem(IDC_SS_FILE_LIST)); }
  CString Text(UINT id) {
    CString s;
    System().GetDlgItem(static_cast<int>(id))->GetWindowText(s);
    return s;
  }
  int RowOf(const char* title) {
    for (int i = 0; i < List()->GetItemCount(); ++i)
      if (List()->GetItemText(i, 1) == title) return i;
    return -1;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  zorbel::headless::TestEnvironment env;
  fs::path folder;
  std::unique_ptr<CAudioData> doc;
  pagetest::FakePageHost host;
  CWnd owner;
  CVolumeDlg volume{&owner};
};

TEST_F(BothWayNames, PresetFilesAreListedInChineseAndSavedOverByTheirOwnBytes) {
  WriteFile(std::string(kGbkName) + ".zbdat", "old");
  WriteFile(std::string(kUtf8Name) + ".zbdat", "other");
  System().ListModeFiles();
  ASSERT_EQ(List()->GetItemCount(), 2);
  EXPECT_EQ(List()->GetItemText(0, 1), "模式01");
  EXPECT_EQ(List()->GetItemText(1, 1), "模式02");

  // Picked and saved again, the GBK file is asked about and written over, not refused or doubled.
  const int row = RowOf("模式01");
  ASSERT_GE(row, 0);
  CRect r;
  List()->GetItemRect(row, &r, LVIR_BOUNDS);
  zorbel::ui::Click(List()->GetSafeHwnd(), r.CenterPoint());
  zorbel::headless::RunUntilIdle();
  EXPECT_EQ(Text(IDC_SS_FILE_NAME), "模式01");
  env.boxes.Push(IDYES);
  System().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SS_SAVE_FILE, BN_CLICKED), 0);
  ASSERT_EQ(env.boxes.Shown().size(), 1u);
  EXPECT_EQ(env.boxes.Shown()[0].text, g_UIText[13][15] + "模式01.zbdat?");
  EXPECT_NE(ReadAll(folder / (std::string(kGbkName) + ".zbdat")), "old") << "the file was not saved over";
  EXPECT_EQ(List()->GetItemCount(), 2) << "the save made a second file";
}

TEST_F(BothWayNames, TheBoxModeNamesAreShownInChinese) {
  std::memset(g_ModeNames, ' ', sizeof g_ModeNames);
  std::memcpy(g_ModeNames[0], kGbkName, std::strlen(kGbkName));
  std::memcpy(g_ModeNames[1], kUtf8Name, std::strlen(kUtf8Name));
  g_ModeNamesKnown = 0xFFFF;
  System().RefreshFromData();
  auto* selector = static_cast<CComboBox*>(System().GetDlgItem(IDC_SS_MODE_SELECT));
  CString entry;
  selector->GetLBText(0, entry);
  EXPECT_EQ(entry.TrimRight(" "), "1-模式01");
  selector->GetLBText(1, entry);
  EXPECT_EQ(entry.TrimRight(" "), "2-模式02");
}

}  // namespace
