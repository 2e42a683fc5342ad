// The settings pages on the headless back end: volumes and their maxima, mode recall and its
// question, the panel lock and its code, the box address, preset files in a folder of the test's
// own, the box's mode list, and the user EQ limits.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/bitmapslider.h"
#include "controls/drawcurve.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/xpbutton.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"
#include "pages/pagedocument.h"
#include "pages/pagehost.h"
#include "pages/settings/soundenhancedlg.h"
#include "pages/settings/volumedlg.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/controls/scrollbar.h"
#include "platform/ui/input.h"
#include "platform/ui/wndtree.h"
#include "resources/settingsids.h"
#include "tests/fifo.h"
#include "tests/model/modelstate.h"
#include "tests/pages/fakepagehost.h"
#include "tests/pages/markedtext.h"
#include "tests/pages/messagecases.h"
#include "tests/pages/pagetexts.h"
#include "tests/pages/refusedwrites.h"
#include "tests/pages/tempfolder.h"

using namespace zorbel::resources;
namespace fs = std::filesystem;

namespace {

struct Packet {
  int module, item, value;
};

// The main window as the pages see it, with the question box answered by `answer`.
class FakeHost : public pagetest::FakePageHost {
 public:
  static FakeHost* s_current;
  static void Ask(const CString& title, const CString& question) {
    s_current->questions.push_back(title + "|" + question);
    g_ConfirmLock = g_ConfirmRecall = g_ConfirmDelete = g_ConfirmEQReset = s_current->answer;
  }

  int answer = 1;
  std::vector<CString> questions;
};
FakeHost* FakeHost::s_current = nullptr;

class SettingsPages : public ::testing::Test {
 protected:
  void SetUp() override {
    pagetest::FillDistinctTexts();
    modeltest::ResetModelState();
    folder = pagetest::FreshTempFolder("settings");
    doc = std::make_unique<CAudioData>();
    SetPagesDocument(doc.get());
    SetPageHost(&host);
    FakeHost::s_current = &host;
    SetQuestionBoxRunner(&FakeHost::Ask);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 600, nullptr, nullptr));
    ASSERT_TRUE(volume.Create(CVolumeDlg::IDD, &owner));
    ASSERT_TRUE(enhance.Create(CSoundEnhanceDlg::IDD, &owner));
    volume.ShowWindow(SW_SHOW);
    enhance.ShowWindow(SW_SHOW);
    doc->SetAllChanged(FALSE);
    System().m_files.SetFolder(folder.string().c_str());
    System().ListModeFiles();
    zorbel::headless::RunUntilIdle();
  }
  void TearDown() override {
    enhance.DestroyWindow();
    volume.DestroyWindow();
    owner.DestroyWindow();
    SetPageHost(nullptr);
    SetQuestionBoxRunner(nullptr);
    SetPagesDocument(nullptr);
    fs::remove_all(folder);
  }

  CMainControlDlg& Main() { return volume.m_mainControlDlg; }
  CSystemSettingDlg& System() { return volume.m_systemSettingDlg; }
  template <class T>
  static T* Ctl(CWnd& page, UINT id) {
    return static_cast<T*>(page.GetDlgItem(static_cast<int>(id)));
  }
  static CString Text(CWnd& page, UINT id) {
    CString s;
    page.GetDlgItem(static_cast<int>(id))->GetWindowText(s);
    return s;
  }
  static void SetText(CWnd& page, UINT id, const char* text) {
    page.GetDlgItem(static_cast<int>(id))->SetWindowText(text);
  }
  static void Click(CWnd& page, UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static void MoveSlider(CWnd& page, UINT id, int pos) {
    Ctl<CBitmapSlider>(page, id)->SetPos(pos);
    page.SendMessage(WM_SLIDER_MOVED, id, pos);
  }
  static void Spin(CWnd& page, UINT id, int pos) {
    Ctl<CNumSpin>(page, id)->SetPos(pos);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }
  // A left click (or right double-click) on row `row` of the file list.
  void ListNotify(int row, UINT code) {
    CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
    for (int i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, 0, LVIS_SELECTED);
    if (row >= 0) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    NMHDR hdr{list->GetSafeHwnd(), IDC_SS_FILE_LIST, code};
    System().SendMessage(WM_NOTIFY, IDC_SS_FILE_LIST, reinterpret_cast<LPARAM>(&hdr));
  }
  int RowOf(const char* title) {
    CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItemText(i, 1) == title) return i;
    return -1;
  }
  // A click where row `row` of the file list is shown, and a key pressed and released (it goes to
  // the focus).
  void ClickFileRow(int row) {
    CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
    CRect r;
    list->GetItemRect(row, &r, LVIR_BOUNDS);
    zorbel::ui::Click(list->GetSafeHwnd(), r.CenterPoint());
    zorbel::headless::RunUntilIdle();
  }
  // Whether the field's text is drawn in the red that marks a value it cannot hold.
  bool ShowsMarked(CWnd& field) { return pagetest::ShowsMarked(field); }
  static void Press(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    zorbel::headless::RunUntilIdle();
  }
  // One more file than the list takes, each a byte long.
  void FillTheFolderPastTheTable() {
    for (int i = 0; i <= zorbel::pages::CModeFileStore::kMaxFiles; ++i)
      std::ofstream(folder / ("f" + std::to_string(i) + ".zbdat"), std::ios::binary) << 'x';
  }
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void SaveFile(const char* name) {
    SetText(System(), IDC_SS_FILE_NAME, name);
    Click(System(), IDC_SS_SAVE_FILE);
  }
  std::vector<Packet> Scan() {
    std::vector<Packet> out;
    while (std::unique_ptr<CSendData> d{doc->ScanChangedParameter()}) {
      const BYTE* b = d->GetBytes();
      out.push_back({b[4], b[5], b[6] | (b[7] << 8)});
    }
    return out;
  }
  std::vector<zorbel::headless::MessageBoxRecord> Boxes() { return env.boxes.Shown(); }
  CString LastBoxText() {
    const auto shown = Boxes();
    return shown.empty() ? CString() : shown.back().text;
  }
  std::vector<LPARAM> Sent(UINT message) {
    std::vector<LPARAM> out;
    for (const auto& m : host.sent)
      if (m.first == message) out.push_back(m.second);
    return out;
  }

  zorbel::headless::TestEnvironment env;
  fs::path folder;
  std::unique_ptr<CAudioData> doc;
  FakeHost host;
  CWnd owner;
  CVolumeDlg volume{&owner};
  CSoundEnhanceDlg enhance{&owner};
};

// ---- Main control page -----------------------------------------------------------------------

TEST_F(SettingsPages, ACurrentVolumeStopsAtItsMaximumAndARefreshShowsItCapped) {
  CAudioVolSettingData& vol = doc->m_VolSettingData;
  const struct {
    const char* name;
    int group;
    short (CAudioVolSettingData::*current)() const;
    short (CAudioVolSettingData::*max)() const;
    void (CAudioVolSettingData::*setCurrent)(short);
  } groups[] = {
      {"music", 0, &CAudioVolSettingData::GetMusicVolume, &CAudioVolSettingData::GetMaxMusicVolume,
       &CAudioVolSettingData::SetMusicVolume},
      {"mic", 1, &CAudioVolSettingData::GetMicVolume, &CAudioVolSettingData::GetMaxMicVolume,
       &CAudioVolSettingData::SetMicVolume},
      {"effect", 2, &CAudioVolSettingData::GetEffectVolume, &CAudioVolSettingData::GetMaxEffectVolume,
       &CAudioVolSettingData::SetEffectVolume},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(g.name);
    const VolumeGroupIds& ids = kMainControlGroups[g.group];
    MoveSlider(Main(), ids.maxSlider, 40);
    EXPECT_EQ((vol.*g.max)(), 40);
    MoveSlider(Main(), ids.currentSlider, 70);
    EXPECT_EQ((vol.*g.current)(), 40);
    EXPECT_EQ(Ctl<CBitmapSlider>(Main(), ids.currentSlider)->GetPos(), 40);
    EXPECT_EQ(Text(Main(), ids.currentText), "40");
    MoveSlider(Main(), ids.maxSlider, 0);
    MoveSlider(Main(), ids.currentSlider, 5);
    EXPECT_EQ((vol.*g.current)(), 0) << "a maximum of 0 snaps the current volume back";
    // Lowering a maximum leaves the current volume; only the display caps it.
    (vol.*g.setCurrent)(60);
    MoveSlider(Main(), ids.maxSlider, 40);
    EXPECT_EQ((vol.*g.current)(), 60);
    Main().RefreshFromData();
    EXPECT_EQ(Text(Main(), ids.currentText), "40");
    EXPECT_EQ(Text(Main(), ids.maxText), "40");
  }
  // The system settings page edits the same maxima.
  MoveSlider(System(), kSystemMaxVolumes[1].slider, 12);
  EXPECT_EQ(vol.GetMaxMicVolume(), 12);
  EXPECT_EQ(Text(System(), kSystemMaxVolumes[1].text), "12");
}

TEST_F(SettingsPages, ModeButtonsRecallOnlyWhenLinkedAndConfirmed) {
  const char name[] = "Mode Three";
  std::memcpy(g_ModeNames[2], name, sizeof name - 1);
  std::memset(g_ModeNames[2] + sizeof name - 1, ' ', kModeNameBytes - (sizeof name - 1));
  host.linked = FALSE;
  Click(Main(), IDC_MC_MODE_FIRST + 2);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, g_UIText[13][2]);
  EXPECT_EQ(Boxes()[0].caption, g_UIText[13][3]);
  EXPECT_TRUE(host.questions.empty());
  EXPECT_EQ(g_CurModeIndex, 0);

  host.linked = TRUE;
  host.answer = 0;
  Click(Main(), IDC_MC_MODE_FIRST + 2);
  EXPECT_EQ(g_CurModeIndex, 0);
  EXPECT_TRUE(Sent(WM_RECALL_DEVICE_MODE).empty());

  host.answer = 1;
  for (int k = 1; k <= 6; ++k) {
    host.questions.clear();
    Click(Main(), IDC_MC_MODE_FIRST + static_cast<UINT>(k - 1));
    ASSERT_EQ(Sent(WM_RECALL_DEVICE_MODE).size(), static_cast<size_t>(k));
    EXPECT_EQ(Sent(WM_RECALL_DEVICE_MODE).back(), k);
    EXPECT_EQ(g_CurModeIndex, k - 1);
    for (int b = 0; b < 6; ++b)
      EXPECT_EQ(Ctl<CXPButton>(Main(), IDC_MC_MODE_FIRST + static_cast<UINT>(b))->GetCheck(),
                b == k - 1 ? 1 : 0);
  }
  host.questions.clear();
  Click(Main(), IDC_MC_MODE_FIRST + 2);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], "Confirm|" + g_UIText[13][0] + "3-Mode Three          ?");
}

TEST_F(SettingsPages, TheMoreButtonShowsModesSevenToSixteen) {
  Main().ShowCurrentMode(15);
  EXPECT_EQ(Text(Main(), IDC_MC_MODE_MORE), "16");
  EXPECT_EQ(Ctl<CXPButton>(Main(), IDC_MC_MODE_MORE)->GetCheck(), 1);
  Main().ShowCurrentMode(40);
  EXPECT_EQ(Text(Main(), IDC_MC_MODE_MORE), "16") << "an index outside the list changes nothing";
  Main().ShowCurrentMode(2);
  EXPECT_EQ(Text(Main(), IDC_MC_MODE_MORE), "...");
  EXPECT_EQ(Ctl<CXPButton>(Main(), IDC_MC_MODE_FIRST + 2)->GetCheck(), 1);
}

TEST_F(SettingsPages, TheLockAndTheCodeAreRefusedUnlinkedAndSentLinked) {
  host.linked = FALSE;
  Click(Main(), IDC_MC_LOCK_ON);
  SetText(Main(), IDC_MC_NEW_CODE, "5678");
  Click(Main(), IDC_MC_CHANGE_CODE);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, g_UIText[13][2]);
  EXPECT_EQ(Boxes()[1].text, g_UIText[13][2]);
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(Scan().empty());

  host.linked = TRUE;
  Click(Main(), IDC_MC_LOCK_ON);
  EXPECT_EQ(host.questions.back(), g_UIText[11][31] + "|" + g_UIText[11][30]);
  std::vector<Packet> sent = Scan();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].module, 30);
  EXPECT_EQ(sent[0].item, 4);
  EXPECT_EQ(sent[0].value, 1);
  EXPECT_TRUE(Ctl<CWnd>(Main(), IDC_MC_OLD_CODE)->IsWindowEnabled());
  Click(Main(), IDC_MC_LOCK_ON);
  EXPECT_TRUE(Scan().empty()) << "a lock already on stays as it is";

  // The old code: an empty entry matches nothing, not even a code never read.
  Click(Main(), IDC_MC_CHECK_OLD);
  EXPECT_EQ(LastBoxText(), g_UIText[13][4]);
  EXPECT_FALSE(Ctl<CWnd>(Main(), IDC_MC_NEW_CODE)->IsWindowEnabled());
  std::memcpy(g_PanelPassword, "1234", 4);
  SetText(Main(), IDC_MC_OLD_CODE, "1243");
  Click(Main(), IDC_MC_CHECK_OLD);
  EXPECT_EQ(LastBoxText(), g_UIText[13][5]);
  SetText(Main(), IDC_MC_OLD_CODE, "1234");
  Click(Main(), IDC_MC_CHECK_OLD);
  EXPECT_TRUE(Ctl<CWnd>(Main(), IDC_MC_NEW_CODE)->IsWindowEnabled());

  SetText(Main(), IDC_MC_NEW_CODE, "567");
  Click(Main(), IDC_MC_CHANGE_CODE);
  EXPECT_EQ(LastBoxText(), g_UIText[13][6]);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g_PanelPassword), 4), "1234");

  SetText(Main(), IDC_MC_NEW_CODE, "5678");
  host.queueEmpty = FALSE;
  const size_t before = Boxes().size();
  Click(Main(), IDC_MC_CHANGE_CODE);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g_PanelPassword), 4), "5678");
  env.RunFor(500000);
  EXPECT_EQ(Boxes().size(), before) << "nothing is done before the box has the code";
  sent = Scan();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].module, 30);
  EXPECT_EQ(sent[0].item, 5);
  env.RunFor(500000);
  EXPECT_EQ(Boxes().size(), before) << "still waiting for the box's answer";
  host.queueEmpty = TRUE;
  env.RunFor(500000);
  ASSERT_EQ(Boxes().size(), before + 1);
  EXPECT_EQ(LastBoxText(), g_UIText[13][8]);
}

TEST_F(SettingsPages, TheAddressIsCheckedBeforeTheLinkIsTouched) {
  const CString saved = g_DeviceIP;
  CIPAddressCtrl* address = Ctl<CIPAddressCtrl>(Main(), IDC_MC_ADDRESS);
  address->ClearAddress();
  Click(Main(), IDC_MC_APPLY_ADDRESS);
  EXPECT_EQ(LastBoxText(), g_UIText[13][10]);
  address->SetWindowText("192.168.1");
  Click(Main(), IDC_MC_APPLY_ADDRESS);
  EXPECT_EQ(LastBoxText(), g_UIText[13][11]);
  EXPECT_EQ(host.addressChanges, 0);
  EXPECT_EQ(g_DeviceIP, saved);
  address->SetWindowText("127.0.0.2");
  Click(Main(), IDC_MC_APPLY_ADDRESS);
  EXPECT_EQ(g_DeviceIP, "127.0.0.2");
  EXPECT_EQ(host.addressChanges, 1);
  // The port is shown, not edited.
  EXPECT_EQ(Text(Main(), IDC_MC_PORT), "8899");
  EXPECT_NE(Ctl<CWnd>(Main(), IDC_MC_PORT)->GetStyle() & ES_READONLY, 0u);
  g_DeviceIP = saved;
}

// ---- System settings page --------------------------------------------------------------------

// A refusal names the file as it would be made and the one rule the name breaks.
TEST_F(SettingsPages, TypedFileNamesThatAreNotPlainNamesWriteNothing) {
  using namespace zorbel::pages;
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"..\\x", kFileNameSeparatorText},
      {"a/b", kFileNameSeparatorText},
      {"a:b", kFileNameSeparatorText},
      {"COM1", kFileNameDeviceText},
      {"NUL.", kFileNameEdgeText},
      {"name ", kFileNameEdgeText},
      {"123456789012345678901", kFileNameLengthText},
      {"..", kFileNameDotsText},
      {"a\tb", kFileNameControlText},
      {"k_bad\\xFF", kFileNameSeparatorText},  // typed so, with no such file listed
  };
  for (const auto& c : cases) {
    SaveFile(c.name);
    EXPECT_EQ(LastBoxText(), CString(kFileNameErrorText) + ": " + c.name + ".zbdat: " + c.why) << c.name;
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(fs::exists(folder.parent_path() / "x.zbdat"));
  SaveFile("Party");
  EXPECT_TRUE(fs::exists(folder / "Party.zbdat"));
  EXPECT_EQ(RowOf("Party"), 0);
}

TEST_F(SettingsPages, SavingOverAFileAsksTheFolderWhateverTheLetterCase) {
  doc->m_VolSettingData.SetMaxMusicVolume(10);
  SaveFile("Party");
  // Another program adds a file after the listing; the question still comes.
  fs::copy_file(folder / "Party.zbdat", folder / "Other.zbdat");
  doc->m_VolSettingData.SetMaxMusicVolume(20);
  env.boxes.Push(IDNO);
  SaveFile("OTHER");
  EXPECT_EQ(LastBoxText(), g_UIText[13][15] + "Other.zbdat?");
  env.boxes.Push(IDYES);
  SaveFile("party");
  EXPECT_EQ(LastBoxText(), g_UIText[13][15] + "Party.zbdat?");
  EXPECT_FALSE(fs::exists(folder / "party.zbdat")) << "the existing file is the one replaced";
  CAudioData check;
  ASSERT_EQ(System().m_files.Load(check, "Party.zbdat"), zorbel::pages::CModeFileStore::Result::kOk);
  EXPECT_EQ(check.m_VolSettingData.GetMaxMusicVolume(), 20);
  ASSERT_EQ(System().m_files.Load(check, "Other.zbdat"), zorbel::pages::CModeFileStore::Result::kOk);
  EXPECT_EQ(check.m_VolSettingData.GetMaxMusicVolume(), 10);
}

TEST_F(SettingsPages, EveryFailedLoadSaysWhyAndLeavesTheDocumentAndTheBoxAlone) {
  // A good file, and the same with the volumes' second word out of range.
  SaveFile("good");
  std::string bytes;
  {
    std::ifstream in(folder / "good.zbdat", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(bytes.size(), static_cast<size_t>(CAudioData::kPresetFileBytes));
  const auto write = [&](const char* name, const std::string& content) {
    std::ofstream(folder / (std::string(name) + ".zbdat"), std::ios::binary) << content;
  };
  std::string loud = bytes;
  loud[18546 + 2] = '\xFF';
  loud[18546 + 3] = '\x7F';
  std::string damaged = bytes;
  damaged[2610 + 22 + 4] = 9;  // MIC 1's first band: a type no band has
  write("short", std::string(100, '\x01'));
  write("empty", "");
  write("longer", bytes + '\0');
  write("loud", loud);
  write("damaged", damaged);
  write("vanished", bytes);
  // A pipe nobody writes to, and a link to a device that never ends.
  zorbel::test::FifoWithoutWriter pipe(folder / "pipe.zbdat");
  ASSERT_TRUE(pipe.ok());
  fs::create_symlink("/dev/zero", folder / "device.zbdat");
  // A socket, which cannot be opened at all.
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "socket.zbdat").string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  System().ListModeFiles();
  fs::remove(folder / "vanished.zbdat");

  doc->m_VolSettingData.SetMaxMicVolume(33);
  doc->m_VolSettingData.SetMaxMicVolumeChanged(FALSE);
  host.linked = FALSE;
  Click(System(), IDC_SS_UPLOAD);
  EXPECT_EQ(LastBoxText(), g_UIText[13][2]);
  host.linked = TRUE;
  Click(System(), IDC_SS_UPLOAD);
  EXPECT_EQ(LastBoxText(), g_UIText[13][12]) << "no file chosen yet";

  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"short", "not a preset file of this size: 100 bytes found, 18568 expected"},
      {"empty", "not a preset file of this size: 0 bytes found, 18568 expected"},
      {"longer", "not a preset file of this size: 18569 bytes found, 18568 expected"},
      {"loud", "holds values the box cannot take in: volumes"},
      {"damaged", "holds values the box cannot take in: MIC 1"},
      {"vanished", "cannot be read: No such file or directory"},
      {"pipe", "cannot be read: not a regular file"},
      {"device", "cannot be read: not a regular file"},
      {"socket", "cannot be read: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListNotify(RowOf(c.name), NM_CLICK);
    EXPECT_EQ(Text(System(), IDC_SS_FILE_NAME), c.name);
    env.boxes.Push(IDYES);
    Click(System(), IDC_SS_UPLOAD);
    EXPECT_EQ(LastBoxText(), CString(zorbel::pages::kFileReadErrorText) + ": " + c.name + ".zbdat: " + c.why);
    EXPECT_EQ(doc->m_VolSettingData.GetMaxMicVolume(), 33);
    EXPECT_EQ(doc->m_VolSettingData.GetMusicVolume(), 0);
    EXPECT_TRUE(Sent(WM_UPLOAD_ALL_PARAMS).empty());
    EXPECT_TRUE(Scan().empty()) << "nothing is on its way to the box";
  }
  ::close(socketFd);
}

// Names made elsewhere: one in GBK (as files copied from a Chinese Windows machine are) is listed
// decoded and loads by its own bytes; one that decodes as nothing is listed with the bytes escaped,
// and its refusal names it so; one with a line break, saved again, is refused as holding a control
// character, and one with a byte that is no text as holding such bytes, each named as listed.
TEST_F(SettingsPages, NamesMadeElsewhereAreShownReadablyAndOpenedByTheirOwnBytes) {
  SaveFile("good");
  const fs::path good = folder / "good.zbdat";
  fs::copy_file(good, folder / "l_\xB2\xE2\xCA\xD4.zbdat");  // "l_测试" in GBK
  std::ofstream(folder / "x\xFF.zbdat", std::ios::binary) << "short";
  fs::copy_file(good, folder / "a\nb.zbdat");
  System().ListModeFiles();

  ASSERT_GE(RowOf("l_测试"), 0);
  ListNotify(RowOf("l_测试"), NM_CLICK);
  env.boxes.Push(IDYES);
  host.linked = TRUE;
  Click(System(), IDC_SS_UPLOAD);
  EXPECT_EQ(Sent(WM_UPLOAD_ALL_PARAMS).size(), 1u) << LastBoxText().GetString();

  ASSERT_GE(RowOf("x\\xFF"), 0);
  ListNotify(RowOf("x\\xFF"), NM_CLICK);
  env.boxes.Push(IDYES);
  Click(System(), IDC_SS_UPLOAD);
  EXPECT_EQ(LastBoxText(),
            CString(zorbel::pages::kFileReadErrorText) +
                ": x\\xFF.zbdat: not a preset file of this size: 5 bytes found, 18568 expected");

  ASSERT_GE(RowOf("a\nb"), 0);
  ListNotify(RowOf("a\nb"), NM_CLICK);
  Click(System(), IDC_SS_SAVE_FILE);
  EXPECT_EQ(LastBoxText(), CString(zorbel::pages::kFileNameErrorText) +
                               ": a\nb.zbdat: " + zorbel::pages::kFileNameControlText);

  ListNotify(RowOf("x\\xFF"), NM_CLICK);
  Click(System(), IDC_SS_SAVE_FILE);
  EXPECT_EQ(LastBoxText(), CString(zorbel::pages::kFileNameErrorText) +
                               ": x\\xFF.zbdat: " + zorbel::pages::kFileNameNotTextText);
  EXPECT_EQ(ReadAll(folder / "x\xFF.zbdat"), "short") << "a refused save leaves the file alone";
}

// A preset made elsewhere under a GBK name is listed decoded; chosen and saved again, it is saved
// over by its own bytes after the same question any listed name gets, never written a second time
// beside itself under the UTF-8 bytes of its shown name.
TEST_F(SettingsPages, SavingUnderANameShownInTheListSavesOverThatFileByItsOwnBytes) {
  doc->m_VolSettingData.SetMaxMusicVolume(10);
  SaveFile("seed");
  const fs::path gbk = folder / "\xB2\xE2\xCA\xD4\xD4\xA4\xC9\xE8.zbdat";  // "测试预设" in GBK
  fs::rename(folder / "seed.zbdat", gbk);
  System().ListModeFiles();
  Click(volume, IDC_VOLUME_SYSTEM_SETTING);
  ASSERT_EQ(RowOf("测试预设"), 0);
  ClickFileRow(0);
  ASSERT_EQ(Text(System(), IDC_SS_FILE_NAME), "测试预设");

  doc->m_VolSettingData.SetMaxMusicVolume(20);
  env.boxes.Push(IDNO);
  Click(System(), IDC_SS_SAVE_FILE);
  EXPECT_EQ(LastBoxText(), g_UIText[13][15] + "测试预设.zbdat?");
  env.boxes.Push(IDYES);
  Click(System(), IDC_SS_SAVE_FILE);
  EXPECT_EQ(LastBoxText(), g_UIText[13][15] + "测试预设.zbdat?");

  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no second file beside it";
  CAudioData check;
  ASSERT_EQ(System().m_files.Load(check, gbk.filename().c_str()), zorbel::pages::CModeFileStore::Result::kOk);
  EXPECT_EQ(check.m_VolSettingData.GetMaxMusicVolume(), 20);
  CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 1), "测试预设");
}

TEST_F(SettingsPages, WordsOutOfRangeFromTheBoxAreSavedInRangeAndTheFileLoads) {
  // What the box sent: a gain index beyond the table in MIC 1's band 3, a volume beyond 84.
  g_ParamImage[221 + 15 + 5 * 3 + 2] = 500;
  g_ParamImage[1600 + 1] = 32767;
  doc->LoadFromImage(g_ParamImage);
  SaveFile("fromBox");
  EXPECT_EQ(LastBoxText(), g_UIText[13][31]);
  EXPECT_EQ(doc->GetOutOfRangeSections(), "MIC 1, volumes");
  ASSERT_EQ(RowOf("fromBox"), 0);

  ListNotify(RowOf("fromBox"), NM_CLICK);
  env.boxes.Push(IDYES);
  Click(System(), IDC_SS_UPLOAD);
  EXPECT_EQ(Sent(WM_UPLOAD_ALL_PARAMS).size(), 1u);
  EXPECT_EQ(doc->GetMICData(0)->GetFilter(3)->GetGainIndex(), kMaxGainIndex);
  EXPECT_EQ(doc->m_VolSettingData.GetMusicVolume(), 84);
}

TEST_F(SettingsPages, TheFileNameBoxTakesTwentyGbkBytesAsTheSaveDoes) {
  Click(volume, IDC_VOLUME_SYSTEM_SETTING);
  CWnd* box = System().GetDlgItem(static_cast<int>(IDC_SS_FILE_NAME));
  ASSERT_TRUE(box->IsWindowVisible());
  zorbel::ui::Click(box->GetSafeHwnd(), POINT{5, 5});
  zorbel::headless::RunUntilIdle();
  ASSERT_EQ(CWnd::GetFocus(), box);
  // Two characters too many: the user is told once that typing stopped.
  for (const char32_t c : std::u32string(U"一二三四五六七八九十一二")) zorbel::ui::Char(static_cast<UINT>(c));
  zorbel::headless::RunUntilIdle();
  EXPECT_EQ(Text(System(), IDC_SS_FILE_NAME), "一二三四五六七八九十")
      << "the eleventh character does not fit";
  const auto shown = Boxes();
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](const auto& b) { return b.text == zorbel::pages::kFileNameFullText; }),
            1);
  Click(System(), IDC_SS_SAVE_FILE);
  EXPECT_TRUE(fs::exists(folder / "一二三四五六七八九十.zbdat"));

  // A name that comes in some other way is refused by the save with the words the box goes by.
  SaveFile("一二三四五六七八九十一");
  EXPECT_EQ(LastBoxText(), CString(zorbel::pages::kFileNameErrorText) +
                               ": 一二三四五六七八九十一.zbdat: " + zorbel::pages::kFileNameLengthText);
  EXPECT_NE(LastBoxText().Find("1-20 bytes"), -1);
  EXPECT_NE(LastBoxText().Find("10 Chinese characters"), -1);
  // A character GBK has no form for is named, whatever the length.
  for (const char* name : {"caŝo", "ŝŝŝŝŝŝŝŝŝŝŝŝ"}) {
    SaveFile(name);
    EXPECT_EQ(LastBoxText(), CString(zorbel::pages::kFileNameErrorText) + ": " + name +
                                 ".zbdat: " + zorbel::pages::kFileNameCharErrorText + "ŝ")
        << name;
  }
}

TEST_F(SettingsPages, TheFileListIsSortedByNameLetterCaseAside) {
  for (const char* name : {"delta", "Bravo", "charlie", "alpha", "Alpha 2", "ECHO"})
    std::ofstream(folder / (std::string(name) + ".zbdat"), std::ios::binary) << "x";
  System().ListModeFiles();
  CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
  std::vector<CString> shown;
  for (int i = 0; i < list->GetItemCount(); ++i) shown.push_back(list->GetItemText(i, 1));
  EXPECT_EQ(shown, (std::vector<CString>{"alpha", "Alpha 2", "Bravo", "charlie", "delta", "ECHO"}));
  EXPECT_EQ(list->GetItemText(0, 0), "1");
  EXPECT_EQ(list->GetItemText(5, 0), "6");
}

TEST_F(SettingsPages, DeleteThenLoadTakesTheChosenFileByName) {
  const char* const names[3] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    doc->m_VolSettingData.SetMaxEffectVolume(static_cast<short>(10 + i));
    SaveFile(names[i]);
  }
  // The test goes by what the listing shows.
  CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
  ASSERT_EQ(list->GetItemCount(), 3);
  const CString first = list->GetItemText(0, 1), second = list->GetItemText(1, 1),
                last = list->GetItemText(2, 1);

  // The deleted row was the one remembered: a load without a new click takes no other file.
  host.answer = 1;
  ListNotify(0, NM_RDBLCLK);
  EXPECT_EQ(host.questions.back(), "删除模式|确定删除" + first + "?");
  EXPECT_FALSE(fs::exists(folder / (first + ".zbdat").GetString()));
  Click(System(), IDC_SS_UPLOAD);
  EXPECT_EQ(LastBoxText(), g_UIText[13][12]);

  // The chosen file is followed by name when the rows move under it.
  ListNotify(RowOf(last), NM_CLICK);
  fs::remove(folder / (second + ".zbdat").GetString());
  SaveFile("D");
  doc->m_VolSettingData.SetMaxEffectVolume(0);
  g_OutputGroup = 1;
  g_CurMainOutChannel = 3;
  env.boxes.Push(IDYES);
  Click(System(), IDC_SS_UPLOAD);
  EXPECT_EQ(doc->m_VolSettingData.GetMaxEffectVolume(), 10 + (last[0] - 'A'));
  ASSERT_EQ(Sent(WM_UPLOAD_ALL_PARAMS).size(), 1u);
  EXPECT_EQ(g_CurMainOutChannel, 0) << "the output pages start on the loaded group";

  // A file another program took away is not deleted again in silence.
  System().ListModeFiles();
  fs::remove(folder / "D.zbdat");
  ListNotify(RowOf("D"), NM_RDBLCLK);
  EXPECT_EQ(LastBoxText(),
            CString(zorbel::pages::kFileDeleteErrorText) + ": D.zbdat: No such file or directory");
}

TEST_F(SettingsPages, AFailedSaveSaysWhyAndKeepsTheOldFile) {
  doc->m_VolSettingData.SetMaxEffectVolume(11);
  SaveFile("keep");
  doc->m_VolSettingData.SetMaxEffectVolume(77);
  std::string ended;
  const std::string told = refusedwrites::RunUnderFileSizeLimit(
      4096,
      [&] {
        env.boxes.Push(IDYES);
        SaveFile("keep");
        return std::string(LastBoxText().GetString());
      },
      &ended);
  EXPECT_EQ(told, std::string(zorbel::pages::kFileWriteErrorText) + ": keep.zbdat: File too large");
  EXPECT_EQ(ended, "") << "the program must outlive the write";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no temporary file is left";
  CAudioData check;
  ASSERT_EQ(System().m_files.Load(check, "keep.zbdat"), zorbel::pages::CModeFileStore::Result::kOk);
  EXPECT_EQ(check.m_VolSettingData.GetMaxEffectVolume(), 11);
}

// More files than the list takes: the list says so in a last row, no message box waits for an
// answer, and a click or a delete on that row takes no file.
TEST_F(SettingsPages, AListingCutAtTheTableSizeSaysSoInTheListWithoutABox) {
  constexpr int kMax = zorbel::pages::CModeFileStore::kMaxFiles;
  FillTheFolderPastTheTable();
  System().ListModeFiles();
  EXPECT_TRUE(Boxes().empty());
  CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
  ASSERT_EQ(list->GetItemCount(), kMax + 1);
  EXPECT_EQ(list->GetItemText(kMax, 1), zorbel::pages::kFileListTruncatedText);
  // The note fits the part of its column the list shows beside the scroll bar, with a margin.
  {
    CClientDC dc(list);
    CFont* old = dc.SelectObject(zorbel::controls::ControlFont(list));
    const int need = dc.GetTextExtent(zorbel::pages::kFileListTruncatedText).cx;
    dc.SelectObject(old);
    CRect client;
    list->GetClientRect(&client);
    const int room = client.Width() - zorbel::controls::kScrollBarWidth - list->GetColumnWidth(0) - 2 * 6;
    EXPECT_LE(need, room);
  }
  SetText(System(), IDC_SS_FILE_NAME, "");
  ListNotify(kMax, NM_CLICK);
  EXPECT_EQ(Text(System(), IDC_SS_FILE_NAME), "");
  ListNotify(kMax, NM_RDBLCLK);
  EXPECT_TRUE(host.questions.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), kMax + 1);
}

// The steps take the row the list shows highlighted. Once the keys moved the highlight from the
// file the user clicked to the note row past the files, the file clicked is out of view and no
// step takes it; back on a file, that file is the one taken.
TEST_F(SettingsPages, WithTheHighlightOnTheNoteRowNoStepTakesAFile) {
  constexpr int kMax = zorbel::pages::CModeFileStore::kMaxFiles;
  FillTheFolderPastTheTable();
  CAudioData preset;
  preset.m_VolSettingData.SetMaxEffectVolume(21);
  ASSERT_EQ(System().m_files.Save(preset, "f0.zbdat"), zorbel::pages::CModeFileStore::Result::kOk);
  Click(volume, IDC_VOLUME_SYSTEM_SETTING);
  System().ListModeFiles();
  CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
  ASSERT_EQ(list->GetItemText(0, 1), "f0");
  ClickFileRow(0);
  ASSERT_EQ(Text(System(), IDC_SS_FILE_NAME), "f0");
  auto upload = [&] {
    CWnd* button = System().GetDlgItem(static_cast<int>(IDC_SS_UPLOAD));
    CRect face;
    button->GetClientRect(&face);
    zorbel::ui::Click(button->GetSafeHwnd(), face.CenterPoint());
    zorbel::headless::RunUntilIdle();
  };
  Press(VK_END);
  ASSERT_EQ(list->GetNextItem(-1, LVNI_SELECTED), kMax) << "the highlight on the note row";
  ASSERT_EQ(list->GetItemText(0, 1), "f0");

  upload();
  EXPECT_EQ(LastBoxText(), g_UIText[13][12]) << "no file is highlighted";
  EXPECT_TRUE(Sent(WM_UPLOAD_ALL_PARAMS).empty());
  EXPECT_EQ(doc->m_VolSettingData.GetMaxEffectVolume(), 0);

  // A right double-click on the note row, where the highlight is, deletes nothing either.
  CRect note;
  list->GetItemRect(kMax, &note, LVIR_BOUNDS);
  for (int i = 0; i < 2; ++i) zorbel::ui::Click(list->GetSafeHwnd(), note.CenterPoint(), VK_RBUTTON);
  zorbel::headless::RunUntilIdle();
  EXPECT_TRUE(host.questions.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), kMax + 1);

  // Back on the first row by the keys (the right clicks left the focus in the list), its file is
  // the one loaded and written to the box.
  Press(VK_HOME);
  ASSERT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
  env.boxes.Push(IDYES);
  upload();
  EXPECT_EQ(doc->m_VolSettingData.GetMaxEffectVolume(), 21);
  EXPECT_EQ(Sent(WM_UPLOAD_ALL_PARAMS).size(), 1u);
}

// Thirty files where ten rows fit: the list shows a scroll bar, and once the user clicked its first
// row the keys walk the choice through every file, the row in view and its name in the name box;
// the file an upload takes is the one the keys reached.
TEST_F(SettingsPages, KeysWalkTheFileListThroughThirtyFilesKeepingTheChoiceInView) {
  Click(volume, IDC_VOLUME_SYSTEM_SETTING);
  CListCtrl* list = Ctl<CListCtrl>(System(), IDC_SS_FILE_LIST);
  CRect client;
  list->GetClientRect(&client);
  // Whether the strip where the scroll bar stands shows the list's own colours (rows, grid lines
  // and text aside): no bar there.
  auto barShown = [&] {
    zorbel::headless::RunUntilIdle();
    CClientDC dc(list);
    int own = 0;
    for (int y = 30; y < client.bottom; ++y) {
      const COLORREF c = dc.GetPixel(client.right - 8, y);
      own += c == list->GetBkColor() || c == list->GetTextBkColor();
    }
    return own < (client.bottom - 30) / 2;
  };
  for (int files : {10, 11, 30}) {
    for (const auto& f : fs::directory_iterator(folder)) fs::remove(f.path());
    for (int i = 0; i < files; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "preset %02d.zbdat", i + 1);
      std::ofstream(folder / name, std::ios::binary) << 'x';
    }
    System().ListModeFiles();
    EXPECT_EQ(barShown(), files > 10) << files << " files: the scroll bar shows only past ten rows";
  }
  ASSERT_EQ(list->GetCountPerPage(), 10);
  CRect first;
  list->GetItemRect(0, &first, LVIR_BOUNDS);
  ClickFileRow(0);
  ASSERT_EQ(Text(System(), IDC_SS_FILE_NAME), "preset 01");
  // Whole between the header (where the first row stood) and the bottom edge.
  auto inView = [&](int row) {
    CRect r;
    list->GetItemRect(row, &r, LVIR_BOUNDS);
    return r.top >= first.top && r.bottom <= client.bottom;
  };
  struct Step {
    UINT key;
    int row;
  };
  const Step steps[] = {{VK_DOWN, 1},   {VK_NEXT, 11}, {VK_END, 29}, {VK_UP, 28},
                        {VK_PRIOR, 18}, {VK_HOME, 0},  {VK_NEXT, 10}};
  for (const Step& step : steps) {
    Press(step.key);
    SCOPED_TRACE(step.row);
    char title[32];
    std::snprintf(title, sizeof title, "preset %02d", step.row + 1);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), step.row);
    EXPECT_TRUE(inView(step.row)) << "top " << list->GetTopIndex();
    EXPECT_EQ(Text(System(), IDC_SS_FILE_NAME), title);
    EXPECT_EQ(CWnd::GetFocus(), list);
  }
  EXPECT_EQ(System().m_filePanel.GetChosenFile(), "preset 11.zbdat") << "the file an upload takes";
}

TEST_F(SettingsPages, AModeIndexOutsideTheListSelectsAndWritesNothing) {
  std::vector<BYTE> names(&g_ModeNames[0][0], &g_ModeNames[0][0] + sizeof g_ModeNames);
  g_ParamImage[kWordCurrentMode] = 40;
  doc->m_SystemData.LoadFromImage(g_ParamImage);
  System().RefreshFromData();
  EXPECT_EQ(Ctl<CComboBox>(System(), IDC_SS_MODE_SELECT)->GetCurSel(), -1);
  EXPECT_FALSE(Ctl<CWnd>(System(), IDC_SS_RECALL)->IsWindowEnabled());
  EXPECT_FALSE(Ctl<CWnd>(System(), IDC_SS_SAVE_MODE)->IsWindowEnabled());
  SetText(System(), IDC_SS_MODE_NAME, "Overrun");
  System().OnSaveMode();
  System().OnRecallMode();
  EXPECT_TRUE(std::equal(names.begin(), names.end(), &g_ModeNames[0][0]));
  EXPECT_TRUE(Scan().empty());
  EXPECT_TRUE(Sent(WM_RECALL_DEVICE_MODE).empty());
  Main().RefreshFromData();
  enhance.RefreshFromData();
}

TEST_F(SettingsPages, ABoxModeGetsItsNewNameOnlyOnOk) {
  CComboBox* selector = Ctl<CComboBox>(System(), IDC_SS_MODE_SELECT);
  System().RefreshFromData();
  selector->SetCurSel(8);
  System().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SS_MODE_SELECT, CBN_SELCHANGE), 0);
  EXPECT_EQ(g_CurModeIndex, 8);
  SetText(System(), IDC_SS_MODE_NAME, "Duet");
  env.boxes.Push(IDCANCEL);
  Click(System(), IDC_SS_SAVE_MODE);
  EXPECT_EQ(LastBoxText(), g_UIText[13][1] + "9-Duet?");
  EXPECT_EQ(g_ModeNames[8][0], 0) << "a cancelled save leaves the box's name";
  EXPECT_TRUE(Scan().empty());
  env.boxes.Push(IDOK);
  Click(System(), IDC_SS_SAVE_MODE);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g_ModeNames[8]), 6), "Duet  ");
  const std::vector<Packet> sent = Scan();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].module, 30);
  EXPECT_EQ(sent[0].item, 1);
  CString entry;
  selector->GetLBText(8, entry);
  EXPECT_EQ(entry, "9-Duet                ");

  host.answer = 1;
  Click(System(), IDC_SS_RECALL);
  ASSERT_EQ(Sent(WM_RECALL_DEVICE_MODE).size(), 1u);
  EXPECT_EQ(Sent(WM_RECALL_DEVICE_MODE)[0], 9);
}

// ---- User EQ limits page ---------------------------------------------------------------------

UINT LimitEdit(int row, int column) { return IDC_SE_EDIT + static_cast<UINT>(3 * row + column); }
UINT LimitSpin(int row, int column) { return IDC_SE_SPIN + static_cast<UINT>(3 * row + column); }

TEST_F(SettingsPages, UserEQLimitsPullAndClampTheBandGain) {
  g_CurRouteKind = 14;
  enhance.RefreshFromData();
  CAudioSoundEnhanceData& limits = doc->m_SoundEnhanceData;
  CFilter* micMid = limits.GetMicFilter(1);
  CFilter* musicBass = limits.GetMusicFilter(0);
  const short kWordMicMidGain = 1479 + 18 + 5;

  // Typed current gains stay inside [maximum cut, maximum gain] of their row.
  Spin(enhance, LimitSpin(4, 0), 120);  // maximum gain 0.0 dB
  Spin(enhance, LimitSpin(4, 1), 180);  // 12.0 dB typed
  EXPECT_EQ(micMid->GetGainIndex(), 120);
  EXPECT_EQ(Ctl<CNumSpin>(enhance, LimitSpin(4, 1))->GetPos(), 120);
  EXPECT_EQ(g_ParamImage[kWordMicMidGain], 120);
  EXPECT_EQ(g_CurRouteKind, 15) << "a mic row shows the mic user EQ";
  Spin(enhance, LimitSpin(4, 2), 90);  // maximum cut -6.0 dB
  EXPECT_EQ(micMid->GetGainIndex(), 120) << "the gain already lies above the cut";
  Spin(enhance, LimitSpin(4, 1), 60);  // -12.0 dB typed
  EXPECT_EQ(micMid->GetGainIndex(), 90);
  EXPECT_EQ(limits.GetMicMidMaxCut(), 90);

  // Moved limits pull the gain with them.
  Spin(enhance, LimitSpin(0, 0), 180);
  Spin(enhance, LimitSpin(0, 1), 170);
  EXPECT_EQ(g_CurRouteKind, 14) << "a music row brings the music user EQ back";
  Spin(enhance, LimitSpin(0, 0), 150);
  EXPECT_EQ(musicBass->GetGainIndex(), 150);
  EXPECT_EQ(limits.GetMusicBassMaxGain(), 150);
  Spin(enhance, LimitSpin(0, 0), 170);
  EXPECT_EQ(musicBass->GetGainIndex(), 150) << "raising the maximum leaves the gain";
  Spin(enhance, LimitSpin(0, 1), 70);
  Spin(enhance, LimitSpin(0, 2), 100);
  EXPECT_EQ(musicBass->GetGainIndex(), 100);
  EXPECT_EQ(Ctl<CNumSpin>(enhance, LimitSpin(0, 1))->GetPos(), 100);

  // The gain step: "0.6" stores 2 and makes each spin step three positions.
  enhance.SendMessage(WM_DROPLIST_SELCHANGE, IDC_SE_STEP_LIST, 2);
  EXPECT_EQ(limits.GetGainStep(), 2);
  for (int r = 0; r < CSoundEnhanceDlg::kRows; ++r)
    for (int c = 0; c < CSoundEnhanceDlg::kColumns; ++c)
      EXPECT_EQ(Ctl<CNumEdit>(enhance, LimitEdit(r, c))->GetStepMode(), 3);
}

// A limit the box holds outside its field's range shows clamped and marked, as the band columns
// show such a value, and the user's next step starts from the value shown.
TEST_F(SettingsPages, ALimitTheFieldCannotHoldShowsClampedAndMarkedAndAStepStartsThere) {
  constexpr int kLimitsModule = 21, kLimitsBlock = 1479;
  struct Case {
    int row, column, word;
    short before, held;  // the limit at the first read-back, then at the next
    const char* shown;
    UINT key;
    short written;
    const char* after;
  };
  const Case cases[] = {
      // Mic treble maximum cut, -12.0 .. 0.0 dB.
      {5, 2, 42, 100, 30, "-12.0", VK_UP, 61, "-11.8"},
      {5, 2, 42, 100, 150, "0.0", VK_DOWN, 119, "-0.2"},
      // Music bass maximum gain, 0.0 .. 12.0 dB.
      {0, 0, 31, 150, 200, "12.0", VK_DOWN, 179, "11.8"},
  };
  // The page alone, as the page bar shows it, over a box that holds the model's defaults elsewhere.
  volume.ShowWindow(SW_HIDE);
  doc->StoreToImage(g_ParamImage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    CNumEdit* field = Ctl<CNumEdit>(enhance, LimitEdit(c.row, c.column));
    for (short held : {c.before, c.held}) {
      g_ParamImage[kLimitsBlock + c.word] = held;
      doc->LoadFromImage(g_ParamImage);
      enhance.ShowFromData();
    }
    EXPECT_EQ(Text(enhance, LimitEdit(c.row, c.column)), CString(c.shown));
    EXPECT_TRUE(ShowsMarked(*field));

    doc->SetAllChanged(FALSE);
    CRect inside;
    field->GetClientRect(&inside);
    zorbel::ui::Click(field->m_hWnd, inside.CenterPoint());
    zorbel::headless::RunUntilIdle();
    Press(c.key);
    const std::vector<Packet> sent = Scan();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].module, kLimitsModule);
    EXPECT_EQ(sent[0].item, c.word);
    EXPECT_EQ(sent[0].value, c.written);
    EXPECT_EQ(Text(enhance, LimitEdit(c.row, c.column)), CString(c.after));
    EXPECT_FALSE(ShowsMarked(*field));
  }
}

// A stored limit outside its field's range bounds the current gain as its field shows it: one
// step of a current field never writes a gain outside the field's range, and the field shows the
// gain that went out.
TEST_F(SettingsPages, AStepOfTheCurrentGainStaysInsideTheLimitsTheFieldsShow) {
  constexpr int kLimitsModule = 21, kLimitsBlock = 1479;
  struct Case {
    bool cut;      // the maximum cut is out of range, else the maximum gain
    short stored;  // that limit as the box holds it
    short gain;    // the band's gain before the step
  };
  // A maximum cut above -12.0 .. 0.0 dB, a maximum gain below 0.0 .. 12.0 dB: both show as 0.0 dB.
  const Case cases[] = {
      {true, 200, 100}, {true, 500, 100}, {false, 0, 140}, {false, 1, 140}, {false, 50, 140}};
  volume.ShowWindow(SW_HIDE);
  for (const Case& c : cases) {
    for (int row = 0; row < CSoundEnhanceDlg::kRows; ++row) {
      const int gainWord = (row < 3 ? 3 : 18) + 5 * (row % 3);
      for (UINT key : {VK_UP, VK_DOWN}) {
        SCOPED_TRACE(testing::Message() << (c.cut ? "cut " : "gain ") << c.stored << " row " << row
                                        << (key == VK_UP ? " up" : " down"));
        doc->StoreToImage(g_ParamImage);
        g_ParamImage[kLimitsBlock + 31 + 2 * row] = c.cut ? 180 : c.stored;
        g_ParamImage[kLimitsBlock + 32 + 2 * row] = c.cut ? c.stored : 60;
        g_ParamImage[kLimitsBlock + gainWord] = c.gain;
        doc->LoadFromImage(g_ParamImage);
        enhance.ShowFromData();
        doc->SetAllChanged(FALSE);

        CNumEdit* field = Ctl<CNumEdit>(enhance, LimitEdit(row, 1));
        CRect inside;
        field->GetClientRect(&inside);
        zorbel::ui::Click(field->m_hWnd, inside.CenterPoint());
        zorbel::headless::RunUntilIdle();
        Press(key);
        const std::vector<Packet> sent = Scan();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].module, kLimitsModule);
        EXPECT_EQ(sent[0].item, gainWord);
        EXPECT_EQ(sent[0].value, 120);
        EXPECT_EQ(Text(enhance, LimitEdit(row, 1)), CString("0.0"));
        EXPECT_FALSE(ShowsMarked(*field));
      }
    }
  }
}

TEST_F(SettingsPages, TheHiddenModeRecallIsShownOnlyWhileLinked) {
  host.linked = FALSE;
  enhance.RefreshFromData();
  EXPECT_FALSE(Ctl<CWnd>(enhance, IDC_SE_RECALL)->IsWindowVisible());
  host.linked = TRUE;
  g_ModeRecallHidden = 1;
  enhance.RefreshFromData();
  EXPECT_FALSE(Ctl<CWnd>(enhance, IDC_SE_RECALL)->IsWindowVisible());
  g_ModeRecallHidden = 0;
  enhance.RefreshFromData();
  EXPECT_TRUE(Ctl<CWnd>(enhance, IDC_SE_RECALL)->IsWindowVisible());
  std::memcpy(g_HideModeNames[4], "Five", 4);
  Ctl<CComboBox>(enhance, IDC_SE_MODE_SELECT)->SetCurSel(4);
  enhance.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SE_MODE_SELECT, CBN_SELCHANGE), 0);
  env.boxes.Push(IDOK);
  Click(enhance, IDC_SE_RECALL);
  EXPECT_EQ(LastBoxText(), g_UIText[13][0] + "5-Five?");
  ASSERT_EQ(Sent(WM_RECALL_HIDDEN_MODE).size(), 1u);
  EXPECT_EQ(Sent(WM_RECALL_HIDDEN_MODE)[0], 5);
  EXPECT_EQ(doc->m_SystemData.GetCurrentHideMode(), 4);
  EXPECT_TRUE(Scan().empty()) << "the current hidden mode is recorded, not sent";
}

TEST_F(SettingsPages, LimitsFromAPresetFileSurviveAWriteAll) {
  CAudioData other;
  other.m_SoundEnhanceData.SetMusicTrebleMaxGain(132);
  other.m_SoundEnhanceData.SetMicBassMaxCut(96);
  ASSERT_EQ(System().m_files.Save(other, "limits.zbdat"), zorbel::pages::CModeFileStore::Result::kOk);
  System().ListModeFiles();
  ListNotify(RowOf("limits"), NM_CLICK);
  env.boxes.Push(IDYES);
  Click(System(), IDC_SS_UPLOAD);
  ASSERT_EQ(Sent(WM_UPLOAD_ALL_PARAMS).size(), 1u);
  // What the main window does with the message: store, then write every module from the image.
  doc->StoreToImage(g_ParamImage);
  EXPECT_EQ(g_ParamImage[1479 + 35], 132);
  EXPECT_EQ(g_ParamImage[1479 + 38], 96);
  enhance.RefreshFromData();
  EXPECT_EQ(Ctl<CNumSpin>(enhance, LimitSpin(2, 0))->GetPos(), 132);
  EXPECT_EQ(Ctl<CNumSpin>(enhance, LimitSpin(3, 2))->GetPos(), 96);
}

TEST_F(SettingsPages, ThePanelButtonsSwitchPages) {
  Click(volume, IDC_VOLUME_SYSTEM_SETTING);
  EXPECT_TRUE(System().IsWindowVisible());
  EXPECT_FALSE(Main().IsWindowVisible());
  g_CurModeIndex = 9;
  Click(volume, IDC_VOLUME_MAIN_CONTROL);
  EXPECT_TRUE(Main().IsWindowVisible());
  EXPECT_EQ(Text(Main(), IDC_MC_MODE_MORE), "10");
}

}  // namespace

// ---- What each message says, and under which title ---------------------------------------------

namespace {

// Each message box of the settings pages, as the user meets it: its text and its title, both by
// the item of the text table they show (the items' words are held by the main window's words
// test) or as the page writes them.
TEST_F(SettingsPages, EveryMessageShowsItsOwnTextUnderItsOwnTitle) {
  const CString& prompt = g_UIText[13][3];
  std::memcpy(g_PanelPassword, "1234", 4);
  std::memcpy(g_HideModeNames[4], "Five", 4);
  SaveFile("Party");
  ListNotify(RowOf("Party"), NM_CLICK);
  System().RefreshFromData();
  pagetest::ExpectMessages(
      env, host,
      {
          {"panel lock unlinked", false, [&] { Click(Main(), IDC_MC_LOCK_ON); }, g_UIText[13][2], prompt},
          {"no old code", true, [&] { Click(Main(), IDC_MC_CHECK_OLD); }, g_UIText[13][4], prompt},
          {"wrong old code", true,
           [&] {
             SetText(Main(), IDC_MC_OLD_CODE, "1243");
             Click(Main(), IDC_MC_CHECK_OLD);
           },
           g_UIText[13][5], prompt},
          {"short new code", true,
           [&] {
             SetText(Main(), IDC_MC_OLD_CODE, "1234");
             Click(Main(), IDC_MC_CHECK_OLD);
             SetText(Main(), IDC_MC_NEW_CODE, "567");
             Click(Main(), IDC_MC_CHANGE_CODE);
           },
           g_UIText[13][6], prompt},
          {"no address", true,
           [&] {
             Ctl<CIPAddressCtrl>(Main(), IDC_MC_ADDRESS)->ClearAddress();
             Click(Main(), IDC_MC_APPLY_ADDRESS);
           },
           g_UIText[13][10], prompt},
          {"part of an address", true,
           [&] {
             SetText(Main(), IDC_MC_ADDRESS, "192.168.1");
             Click(Main(), IDC_MC_APPLY_ADDRESS);
           },
           g_UIText[13][11], prompt},
          {"mode save unlinked", false, [&] { Click(System(), IDC_SS_SAVE_MODE); }, g_UIText[13][2], prompt},
          {"mode save before the box named the mode", true, [&] { Click(System(), IDC_SS_SAVE_MODE); },
           g_UIText[13][30], g_UIText[13][29]},
          {"mode save", true,
           [&] {
             SetText(System(), IDC_SS_MODE_NAME, "Duet");
             env.boxes.Push(IDCANCEL);
             Click(System(), IDC_SS_SAVE_MODE);
           },
           g_UIText[13][1] + "1-Duet?", "Confirm"},
          {"upload unlinked", false, [&] { Click(System(), IDC_SS_UPLOAD); }, g_UIText[13][2], prompt},
          {"upload", true,
           [&] {
             env.boxes.Push(IDNO);
             Click(System(), IDC_SS_UPLOAD);
           },
           g_UIText[13][13], g_UIText[13][14]},
          {"file saved over", true,
           [&] {
             env.boxes.Push(IDNO);
             SaveFile("Party");
           },
           g_UIText[13][15] + "Party.zbdat?", g_UIText[13][16]},
          {"user EQ mode recall unlinked", false, [&] { Click(enhance, IDC_SE_RECALL); }, g_UIText[13][2],
           prompt},
          {"user EQ mode recall", true,
           [&] {
             enhance.RefreshFromData();
             Ctl<CComboBox>(enhance, IDC_SE_MODE_SELECT)->SetCurSel(4);
             enhance.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SE_MODE_SELECT, CBN_SELCHANGE), 0);
             env.boxes.Push(IDCANCEL);
             Click(enhance, IDC_SE_RECALL);
           },
           g_UIText[13][0] + "5-Five?", "Confirm"},
      });
  // The system settings page's recall asks through the question box, title and question.
  host.linked = TRUE;
  host.answer = 0;
  host.questions.clear();
  Click(System(), IDC_SS_RECALL);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], "Confirm|" + g_UIText[13][0] + "1-?");
}

}  // namespace
