// Every window says what it must, in Chinese and in English: each text table item against a literal
// table of what it says, and every title, caption, label and button of the main window's title
// strip, page bar, tool strip and volume panel, of the main control and system settings pages, of
// the questions, the message boxes, the panel-lock dialog and the wait pop-ups, and the preset file
// lists' column heads, against the item it must show, read from the window as it opens (the
// thirteen view pages: tests/pages/pagewords_test); the about box against its own lines.
// The expected texts are written out here, never taken from the program's tables, so that a wrong
// text in either table and a control that shows another item both fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/unlockdlg.h"
#include "app/zorbel.h"
#include "link/connectinfodlg.h"
#include "link/linkport.h"
#include "link/linkstate.h"
#include "link/updatedatadlg.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewtable.h"
#include "pages/settings/volumedlg.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wndtree.h"
#include "resources/hidesystemsettingdlg.h"
#include "resources/linkdialogs.h"
#include "resources/okcanceldlg.h"
#include "resources/otherdlg.h"
#include "resources/settingsids.h"
#include "resources/switchchdlg.h"
#include "resources/unlockdlg.h"
#include "resources/zorbeldlg.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace apptest {
namespace {

using namespace zorbel::resources;

// What each item says, group by group.
struct Said {
  int group, item;
  const char* chinese;
  const char* english;
};
constexpr Said kSaid[] = {
    // page bar, main window, effect page, hidden-pages container
    {0, 0, "音乐", "Music"},
    {0, 1, "动态均衡", "Dynamic EQ"},
    {0, 2, "麦克1", "MIC 1"},
    {0, 3, "麦克2", "MIC 2"},
    {0, 4, "效果", "Effect"},
    {0, 5, "回声A", "Echo A"},
    {0, 6, "回声B", "Echo B"},
    {0, 7, "混响", "Reverb"},
    {0, 8, "主输出", "Main"},
    {0, 9, "环绕", "Surround"},
    {0, 10, "中置", "Center"},
    {0, 11, "超低", "SUB"},
    {0, 12, "录音评分", "Record"},
    {0, 13, "辅助功能", "AuxFunction"},
    {0, 14, "Zorbel Editor", "Zorbel Editor"},
    {0, 15, "设备未连接", "Off Line"},
    {0, 16, "辅助", "Aux"},
    {0, 17, "联机", "Link"},
    {0, 18, "中文", "English"},
    {0, 19, "隐藏密码", "Hide Password"},
    {0, 20, "设备已连接", "OnLine"},
    {0, 21, "隐藏系统设定", "SystemSetting"},
    {0, 22, "隐藏", "Hide"},
    // EQ band column heads (every page with EQ band columns)
    {1, 0, "增益", "Gain"},
    {1, 1, "类型", "Type"},
    {1, 2, "频率", "Freq"},
    {1, 3, "Q值", "Q"},
    // crossover heads (every page with a crossover)
    {2, 0, "高通类型", "HP"},
    {2, 1, "高通频率点", "HPF"},
    {2, 2, "低通类型", "LP"},
    {2, 3, "低通频率点", "LPF"},
    // limiter heads (dynamic EQ, microphone and output pages)
    {3, 0, "启动电平", "Limit Level"},
    {3, 1, "启动时间", "Attack Time"},
    {3, 2, "释放比例", "Release Time"},
    {3, 3, "压缩比例", "Ratio"},
    // tool strip
    {4, 0, "手动", "Manual"},
    {4, 1, "自动", "Auto"},
    {4, 2, "唱歌", "Sing"},
    {4, 3, "热舞", "Disco"},
    {4, 4, "频谱", "Spectrum"},
    {4, 5, "捕捉", "Catch"},
    {4, 6, "同步", "Sync"},
    {4, 7, "音乐左", "Left"},
    {4, 8, "音乐右", "Right"},
    {4, 9, "麦克1", "MIC 1"},
    {4, 10, "麦克2", "MIC 2"},
    {4, 11, "主左", "Main L"},
    {4, 12, "主右", "Main R"},
    {4, 13, "环绕左", "Around L"},
    {4, 14, "环绕右", "Around R"},
    {4, 15, "EQ重置", "EQ Reset"},
    {4, 16, "EQ直通", "EQ Bypass"},
    // music page
    {5, 0, "输入选择", "Input"},
    {5, 1, "模拟增益", "Analog Gain"},
    {5, 2, "输入1音量", "In1 Vol"},
    {5, 3, "输入2音量", "In2 Vol"},
    {5, 4, "光纤音量", "OPTI Vol"},
    {5, 5, "变调", "Key Control"},
    {5, 6, "蓝牙音量", "Bluetooth"},
    {5, 7, "USB音量", "USB Vol"},
    // dynamic EQ page
    {6, 0, "动态均衡工作类型", "DEQ Work Type"},
    {6, 1, "关闭", "Off"},
    {6, 2, "低启动", "Below"},
    {6, 3, "高启动", "Above"},
    // microphone pages
    {7, 0, "输入增益", "Input Level"},
    {7, 1, "啸叫抑制", "Feedback"},
    {7, 2, "启动电平", "Threshold"},
    {7, 3, "启动时间", "Attack Time"},
    {7, 4, "释放时间", "Release Time"},
    {7, 5, "麦克风1压限", "MIC 1 Limit"},
    {7, 6, "麦克风1噪声门", "MIC 1 Noise"},
    {7, 7, "麦克风2压限", "MIC 2 Limit"},
    {7, 8, "麦克风2噪声门", "MIC 2 Noise"},
    // echo page (items 0–6, 11) and reverb page (items 7–10, 12)
    {8, 0, "回声音量", "Echo Effect Vol"},
    {8, 1, "回声直达声", "Echo Direct Vol"},
    {8, 2, "回声预延时", "Echo Pre-Delay"},
    {8, 3, "回声延时", "Echo Delay"},
    {8, 4, "回声重复比例", "Echo Repeat"},
    {8, 5, "右通道预延时", "Right Pre-Delay"},
    {8, 6, "右通道延时", "Right Delay"},
    {8, 7, "混响音量", "Rev Effect Vol"},
    {8, 8, "混响直达声", "Rev Direct Vol"},
    {8, 9, "混响预延时", "Rev Pre-Delay"},
    {8, 10, "混响时间", "Rev Delay"},
    {8, 11, "回声高低通", "Echo Xover"},
    {8, 12, "混响高低通", "Reverb Xover"},
    // main output, surround, centre, subwoofer and recording-output pages
    {9, 0, "音乐音量", "Music Level"},
    {9, 1, "麦克风音量", "MIC Level"},
    {9, 2, "回声A效果音量", "EchoA Level"},
    {9, 3, "回声B效果音量", "EchoB Level"},
    {9, 4, "混响效果音量", "Reverb Level"},
    {9, 5, "左静音", "L Mute"},
    {9, 6, "右静音", "R Mute"},
    {9, 7, "左通道延时", "Left Delay"},
    {9, 8, "右通道延时", "Right Delay"},
    {9, 9, "中置静音", "Cen Mute"},
    {9, 10, "超低静音", "Sub Mute"},
    {9, 11, "中置延时", "Cen Delay"},
    {9, 12, "超低延时", "Sub Delay"},
    {9, 13, "主输出压限", "Main Limit"},
    {9, 14, "主输出分频", "Main LHF"},
    {9, 15, "环绕压限", "Around Limit"},
    {9, 16, "环绕分频", "Around LHF"},
    {9, 17, "中置压限", "Cen Limit"},
    {9, 18, "中置分频", "Cen LHF"},
    {9, 19, "超低压限", "Sub Limit"},
    {9, 20, "超低分频", "Sub LHF"},
    {9, 21, "录音评分压限", "Record Limit"},
    {9, 22, "录音评分分频", "Record LHF"},
    // user EQ limits page
    {10, 0, " 用户均衡限制 ", " User EQ Limit "},
    {10, 1, "增益步进", "Gain Step"},
    {10, 2, "保留", "Keep"},
    {10, 3, "最大增益", "Max Gain"},
    {10, 4, "当前值", "Current"},
    {10, 5, "最大衰减", "Max Decay"},
    {10, 6, "低音", "BASS"},
    {10, 7, "中音", "MIDDLE"},
    {10, 8, "高音", "TREBLE"},
    {10, 9, "低音", "BASS"},
    {10, 10, "中音", "MIDDLE"},
    {10, 11, "高音", "TREBLE"},
    {10, 12, "音乐", "Music"},
    {10, 13, "话筒", "MIC"},
    // volume container (items 0, 1), main control page, system settings page, hidden system settings page,
    // user EQ limits page
    {11, 0, "主控界面", "Main Setting"},
    {11, 1, "系统设定", "System Setting"},
    {11, 2, "音乐音量", "Music Vol"},
    {11, 3, "话筒音量", "MIC Vol"},
    {11, 4, "效果音量", "Effect Vol"},
    {11, 5, "调用模式", "User Mode Setting"},
    {11, 6, "联机密码/面板锁", "Key Panel Lock"},
    {11, 7, "启用", "Enable"},
    {11, 8, "禁用", "Disable"},
    {11, 9, "密码修改", "Modify Auto Key Lock Password"},
    {11, 10, "旧密码:", "Old:"},
    {11, 11, "新密码:", "New:"},
    {11, 12, "确定", "OK"},
    {11, 13, "修改", "Modify"},
    {11, 14, "IP地址/端口", "IP Address/Port"},
    {11, 15, "确定", "OK"},
    {11, 16, "最大音量设置", "Maximum Volume Setting"},
    {11, 17, "音乐最大音量", "Max Music Volume"},
    {11, 18, "麦克风最大音量", "Max MIC Volume"},
    {11, 19, "效果最大音量", "Max Effect Volume"},
    {11, 20, "保存/调用模式", "Load/Save Mode"},
    {11, 21, "模式", "Mode"},
    {11, 22, "名称", "Name"},
    {11, 23, "调用设备模式", "Load Mode"},
    {11, 24, "保存设备模式", "Save Mode"},
    {11, 25, "序号", "No"},
    {11, 26, "文件名称", "File Name"},
    {11, 27, "上传数据到设备", "Load File Data"},
    {11, 28, "保存数据到电脑", "Save Data To PC"},
    {11, 29, "模式名称", "Mode Name"},
    {11, 30, "是否要启用面板锁", "Enable Panel Lock Password?"},
    {11, 31, "提示", "Tip"},
    {11, 32, "是否要关闭面板锁", "Disable Panel Lock Password?"},
    {11, 33, "调用模式", "Load Mode"},
    // hidden general page
    {12, 0, "初始音量", "Initial Volume"},
    {12, 1, "音乐初始音量", "Initial Music Volume"},
    {12, 2, "话筒初始音量", "Initial MIC Volume"},
    {12, 3, "效果初始音量", "Initial Effect Volume"},
    {12, 4, "音乐到主输出高通类型", "Music To Main HP"},
    {12, 5, "音乐到主输出高通频率", "Music To Main HPF"},
    {12, 6, "同步显示按钮", "Sync Button"},
    {12, 7, "音量跟随", "Vol Follow"},
    {12, 8, "左右通道独立", "L R Channels Alone"},
    {12, 9, "说明:开启此功能，左右通道可独立调节",
     "Note: turn on function, L R channels can be adjusted independently"},
    {12, 10, "模式独立音量", "Mode Alone Volume"},
    {12, 11, "说明:开启此功能，模式开机音量由该模式的初始音量控制，建议关闭",
     "Note: turn on function. The volume of the mode on is controlled by the initial volume of the mode. "
     "Proposed closure"},
    {12, 12, "开", "On"},
    {12, 13, "关", "Off"},
    // messages and captions of many windows
    {13, 0, "模式切换为", "Mode switching to"},
    {13, 1, "模式保存为", "Schema is saved as"},
    {13, 2, "请连接设备", "Please connect the device"},
    {13, 3, "提示", "Prompt"},
    {13, 4, "旧密码必须是4位密码,请重新输入!", "The old password must be 4 bit password, please reenter it!"},
    {13, 5, "密码错误", "Password error"},
    {13, 6, "新密码必须是4位密码,请重新输入!", "The new password must be 4 bit password, please reenter it!"},
    {13, 7, "确定密码必须是4位密码,请重新输入!", "The password must be 4 bit password, please reenter it!"},
    {13, 8, "密码修改完成", "Password modification completion"},
    {13, 9, "两次输入的密码不一致", "Two inputted password inconsistencies"},
    {13, 10, "请输入连接IP地址", "Please enter the connection IP address"},
    {13, 11, "请输入完整的IP地址", "Please enter the full IP address"},
    {13, 12, "请选择要上传的文件!", "Please select the file to upload!"},
    {13, 13, "提示：电脑模式下载到设备当前模式，设备当前模式参数会被覆盖，请注意!",
     "Tip: when the computer mode is downloaded to the current mode of the device, the current mode "
     "parameters of the device will be covered. Please note!"},
    {13, 14, "上传模式到设备", "Upload mode to device"},
    {13, 15, "是否替代原来模式:", "Does it replace the original model:"},
    {13, 16, "模式保存", "Mode Save"},
    {13, 17, "Com搜索", "Com search"},
    {13, 18, "网络搜索", "Network search"},
    {13, 19, "未找到音频设备", "No audio device was found"},
    {13, 20, "数据更新中，请稍后...", "Data update, please wait..."},
    {13, 21, "程序已经运行!", "The program is running!"},
    {13, 22, "是否重置EQ?", "Do you want to reset EQ?"},
    {13, 23, "重置EQ", "Reset EQ"},
    {13, 24, "未连接", "UnConnect"},
    {13, 25, "已连接", "Connected"},
    {13, 26, "解锁成功", "Unlock success"},
    {13, 27, "面板已锁定，请解锁", "The panel is locked. Please unlock it."},
    {13, 28, "USB搜索", "USB search"},
    {13, 29, "提示", "Prompt"},
    // a mode save before the box sent the mode's name; a mode file saved with values brought into range
    {13, 30, "尚未从设备读到该模式的名称，请输入名称后再保存",
     "The mode's name has not been read from the device yet. Please enter a name and save again."},
    {13, 31, "模式文件已保存，超出设备范围的数值已改为范围内的值",
     "Mode file saved; values out of the device's range were brought into it."},
    // what the box has not confirmed when a link went or the program ended, and why it stopped
    {13, 32, "写入设备未完成：%s。", "The write to the device stopped: %s."},
    {13, 33, "设备已确认的模块：%s", "Modules the device confirmed: %s"},
    {13, 34, "设备现在只保存了其中一部分。", "The device now holds only part of it."},
    {13, 35, "调用模式未完成：%s。", "The mode recall stopped: %s."},
    {13, 36, "已从设备读回的模块：%s", "Modules read back from the device: %s"},
    {13, 37, "页面显示的不是设备现在的设置，请重新联机。",
     "The pages do not show what the device now holds; link again to read it back."},
    {13, 38, "模式保存未完成：%s，设备未确认保存。",
     "The mode save stopped: %s; the device did not confirm it."},
    {13, 39, "无", "none"},
    {13, 40, "；已发送、未确认：%s", "; sent, not confirmed: %s"},
    {13, 41, "。", "."},
    {13, 42, "、", ", "},
    {13, 43, "未发送到设备的修改：%d（%s）", "Edits not sent to the device: %d (%s)"},
    {13, 44, "已发送、设备未确认的修改：%d（%s）", "Edits sent, not confirmed by the device: %d (%s)"},
    {13, 45, "连接已断开", "the link went"},
    {13, 46, "设备不再应答", "the device stopped answering"},
    {13, 47, "程序在完成前被结束", "the program was ended before it was done"},
    {13, 48, "所有模块均已发送，设备可能已全部保存；请重新写入以确认。",
     "Every module went out, and the device may hold all of it; write it again to be sure."},
    {13, 49, "上次写入设备未完成：从第%d个模块（共%d个）起设备未确认，设备中可能混有新旧设置。",
     "The last write to the device did not finish: from module %d of %d on, the device did not confirm "
     "it, so it may hold a mix of new and old settings."},
    {13, 50, "所有模块均已发送，但设备可能未全部保存；请重新写入以确认。",
     "Every module went out, but the device may not hold all of it; write it again to be sure."},
    // panel-lock dialog (items 0–3), hidden general page (items 4, 5), main window (items 6, 7)
    {14, 0, "解锁密码", "Unlocked Password"},
    {14, 1, "请输入密码", "Input Password"},
    {14, 2, "确定", "OK"},
    {14, 3, "取消", "Cancel"},
    {14, 4, "音乐", "Music"},
    {14, 5, "麦克风", "MIC"},
    {14, 6, "密码错误", "Password Error"},
    {14, 7, "初始化...", "Initialize..."},

};

std::string Says(int group, int item, bool english) {
  for (const Said& s : kSaid)
    if (s.group == group && s.item == item) return english ? s.english : s.chinese;
  ADD_FAILURE() << "no words for " << group << "." << item;
  return "";
}

std::string TextOf(HWND window) {
  CString text;
  CWnd::FromHandle(window)->GetWindowText(text);
  return text.GetString();
}

// The windows of `id` at or below `root`.
void Find(HWND root, int id, std::vector<HWND>& found) {
  for (HWND child : zorbel::ui::ChildWindows(root)) {
    if (CWnd::FromHandle(child)->GetDlgCtrlID() == id) found.push_back(child);
    Find(child, id, found);
  }
}

TEST(WordsTables, EveryItemOfBothTablesSaysWhatItMust) {
  CZorbelApp::LoadTexts(FALSE);
  bool listed[kUITextGroups][kUITextItems] = {};
  for (const Said& s : kSaid) {
    listed[s.group][s.item] = true;
    EXPECT_EQ(std::string(g_UITextChinese[s.group][s.item].GetString()), s.chinese)
        << "Chinese " << s.group << "." << s.item;
    EXPECT_EQ(std::string(g_UITextEnglish[s.group][s.item].GetString()), s.english)
        << "English " << s.group << "." << s.item;
  }
  for (int g = 0; g < kUITextGroups; ++g)
    for (int i = 0; i < kUITextItems; ++i) {
      if (listed[g][i]) continue;
      EXPECT_TRUE(g_UITextChinese[g][i].IsEmpty()) << "Chinese " << g << "." << i << " is set";
      EXPECT_TRUE(g_UITextEnglish[g][i].IsEmpty()) << "English " << g << "." << i << " is set";
    }
}

// Where a control stands: the main window's own controls, the page bar, the tool strip, the volume
// panel with its two pages.
enum class In { kMainWindow, kPageBar, kToolStrip, kVolumePanel };

// A control and the item it shows.
struct Shows {
  In in;
  int id;
  int group, item;
};

// The page bar's page buttons, left to right, and their items.
constexpr int kBarItems[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13};

std::vector<Shows> WhatTheWindowShows() {
  std::vector<Shows> out = {
      {In::kMainWindow, IDC_MAIN_TITLE, 0, 14},
      {In::kMainWindow, IDC_MAIN_HIDE, 0, 22},
      {In::kMainWindow, IDC_MAIN_CODE_LABEL, 0, 19},
      {In::kPageBar, IDC_LINK_STATUS, 0, 15},
      {In::kPageBar, IDC_CONNECT, 0, 17},
      {In::kPageBar, IDC_LANGUAGE, 0, 18},
      {In::kPageBar, IDC_AUX_PAGE, 0, 16},
      {In::kToolStrip, IDC_SPECTRUM, 4, 4},
      {In::kToolStrip, IDC_CAPTURE, 4, 5},
      {In::kToolStrip, IDC_SYNC, 4, 6},
      {In::kToolStrip, IDC_LEFT, 4, 7},
      {In::kToolStrip, IDC_RIGHT, 4, 8},
      {In::kToolStrip, IDC_MANUAL, 4, 0},
      {In::kToolStrip, IDC_AUTO, 4, 1},
      {In::kToolStrip, IDC_SINGING, 4, 2},
      {In::kToolStrip, IDC_DANCING, 4, 3},
      {In::kToolStrip, IDC_EQ_RESET, 4, 15},
      {In::kToolStrip, IDC_EQ_BYPASS, 4, 16},
      {In::kVolumePanel, IDC_VOLUME_MAIN_CONTROL, 11, 0},
      {In::kVolumePanel, IDC_VOLUME_SYSTEM_SETTING, 11, 1},
      // The main control page.
      {In::kVolumePanel, kMainControlGroups[0].title, 11, 2},
      {In::kVolumePanel, kMainControlGroups[1].title, 11, 3},
      {In::kVolumePanel, kMainControlGroups[2].title, 11, 4},
      {In::kVolumePanel, IDC_MC_MODE_TITLE, 11, 5},
      {In::kVolumePanel, IDC_MC_LOCK_TITLE, 11, 6},
      {In::kVolumePanel, IDC_MC_LOCK_ON, 11, 7},
      {In::kVolumePanel, IDC_MC_LOCK_OFF, 11, 8},
      {In::kVolumePanel, IDC_MC_CODE_TITLE, 11, 9},
      {In::kVolumePanel, IDC_MC_OLD_LABEL, 11, 10},
      {In::kVolumePanel, IDC_MC_NEW_LABEL, 11, 11},
      {In::kVolumePanel, IDC_MC_CHECK_OLD, 11, 12},
      {In::kVolumePanel, IDC_MC_CHANGE_CODE, 11, 13},
      {In::kVolumePanel, IDC_MC_ADDRESS_TITLE, 11, 14},
      {In::kVolumePanel, IDC_MC_APPLY_ADDRESS, 11, 15},
      // The system settings page.
      {In::kVolumePanel, IDC_SS_VOLUME_TITLE, 11, 16},
      {In::kVolumePanel, kSystemMaxVolumes[0].label, 11, 17},
      {In::kVolumePanel, kSystemMaxVolumes[1].label, 11, 18},
      {In::kVolumePanel, kSystemMaxVolumes[2].label, 11, 19},
      {In::kVolumePanel, IDC_SS_MODE_TITLE, 11, 20},
      {In::kVolumePanel, IDC_SS_MODE_LABEL, 11, 21},
      {In::kVolumePanel, IDC_SS_NAME_LABEL, 11, 22},
      {In::kVolumePanel, IDC_SS_RECALL, 11, 23},
      {In::kVolumePanel, IDC_SS_SAVE_MODE, 11, 24},
      {In::kVolumePanel, IDC_SS_UPLOAD, 11, 27},
      {In::kVolumePanel, IDC_SS_SAVE_FILE, 11, 28},
      {In::kVolumePanel, IDC_SS_FILE_LABEL, 11, 29},
  };
  for (int k = 0; k < static_cast<int>(std::size(kBarItems)); ++k)
    out.push_back({In::kPageBar, static_cast<int>(IDC_PAGE_FIRST) + k, 0, kBarItems[k]});
  return out;
}

// A question box as it opened: its title, question and two buttons.
struct Question {
  std::string title, question, ok, cancel;
};

class WordsTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    english = GetParam();
    CZorbelApp::LoadTexts(english ? TRUE : FALSE);
  }
  void TearDown() override {
    if (CUnlockDlg* open = CUnlockDlg::Current()) open->DestroyWindow();
    MainWindowTest::TearDown();
    CZorbelApp::LoadTexts(FALSE);
  }
  std::string Item(int group, int item) const { return Says(group, item, english); }

  HWND Root(In in) const {
    switch (in) {
      case In::kMainWindow:
        return dlg->m_hWnd;
      case In::kPageBar:
        return dlg->m_pageBar.m_hWnd;
      case In::kToolStrip:
        return dlg->m_toolStrip.m_hWnd;
      case In::kVolumePanel:
        return dlg->m_volumePanel.m_hWnd;
    }
    return nullptr;
  }
  // The text of the one control `id` below `root` ("none", "2 controls" when not one).
  static std::string Shown(HWND root, int id) {
    std::vector<HWND> found;
    Find(root, id, found);
    if (found.size() != 1) return std::to_string(found.size()) + " controls";
    return TextOf(found.front());
  }
  void Click(HWND root, int id) {
    std::vector<HWND> found;
    Find(root, id, found);
    ASSERT_EQ(found.size(), 1u) << "control " << id;
    zorbel::ui::Click(found.front(), CPoint(3, 3));
    zorbel::headless::RunUntilIdle();
  }
  // Runs `open` (input that opens a modal window) and hands `read` the window that holds the focus
  // once it is open; `read` closes it. The reading waits in the input queue behind what `open`
  // queued, so it reaches the window that input opens.
  void WhileOpen(const std::function<void()>& open, const std::function<void(CWnd& shown)>& read) {
    if (!answerer.GetSafeHwnd()) {
      EXPECT_TRUE(answerer.MakeTop(CRect(0, 0, 10, 10)));
    }
    answerer.handler = [&read](UINT m, WPARAM, LPARAM, LRESULT*) {
      if (m != WM_APP) return false;
      if (CWnd* focus = CWnd::GetFocus()) read(*focus);
      return true;
    };
    open();
    zorbel::PostInputMessage(answerer.m_hWnd, WM_APP, 0, 0);
    zorbel::headless::RunUntilIdle();
    answerer.handler = nullptr;
  }
  // Clicks `id` below `root` and reads the question box it opens, then answers it with Cancel.
  Question AskedBy(HWND root, int id) {
    Question asked;
    std::vector<HWND> found;
    Find(root, id, found);
    EXPECT_EQ(found.size(), 1u) << "control " << id;
    if (found.size() != 1) return asked;
    WhileOpen([&] { zorbel::ui::Click(found.front(), CPoint(3, 3)); },
              [&asked](CWnd& box) {
                CWnd* cancel = box.GetDlgItem(IDC_OKCANCEL_CANCEL);
                if (cancel == nullptr) return;
                asked = {TextOf(box.GetDlgItem(IDC_OKCANCEL_TITLE)->m_hWnd),
                         TextOf(box.GetDlgItem(IDC_OKCANCEL_QUESTION)->m_hWnd),
                         TextOf(box.GetDlgItem(IDC_OKCANCEL_OK)->m_hWnd), TextOf(cancel->m_hWnd)};
                box.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OKCANCEL_CANCEL, BN_CLICKED),
                                reinterpret_cast<LPARAM>(cancel->m_hWnd));
              });
    return asked;
  }
  // The message box shown last: its text and caption.
  std::pair<std::string, std::string> LastBox() {
    const auto shown = env.boxes.Shown();
    if (shown.empty()) return {"no box", ""};
    return {shown.back().text.GetString(), shown.back().caption.GetString()};
  }

  bool english = false;
};

TEST_P(WordsTest, EveryControlOfTheMainWindowShowsItsOwnWords) {
  OpenWindow();
  // While the pages are being made the link label says so.
  EXPECT_EQ(Shown(dlg->m_hWnd, IDC_MAIN_LINK), Item(14, 7));
  CreatePagesNow();
  EXPECT_EQ(TextOf(dlg->m_hWnd), Item(0, 14)) << "the window's caption";
  for (const Shows& s : WhatTheWindowShows())
    EXPECT_EQ(Shown(Root(s.in), s.id), Item(s.group, s.item))
        << "control " << s.id << ", item " << s.group << "." << s.item;
  // The wait pop-ups: the connect pop-up from the table, the update pop-up its template's text.
  EXPECT_EQ(Shown(dlg->m_pConnectInfoDlg->m_hWnd, IDC_CONNECT_INFO_TEXT), Item(13, 20));
  EXPECT_EQ(Shown(dlg->m_pUpdateDlg->m_hWnd, IDC_UPDATE_DATA_TEXT), "数据更新中，请稍后...");
}

// The tool strip's left and right buttons name the channels of the page shown.
TEST_P(WordsTest, TheToolStripNamesThePagesChannels) {
  OpenWindow();
  CreatePagesNow();
  const struct {
    int button;  // of the page bar, from the left
    int left;    // the item of the left button; the right one shows the next
  } cases[] = {{2, 9}, {3, 9}, {5, 11}, {6, 13}, {0, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "page button " << c.button);
    Click(dlg->m_pageBar.m_hWnd, static_cast<int>(IDC_PAGE_FIRST) + c.button);
    EXPECT_EQ(Shown(dlg->m_toolStrip.m_hWnd, IDC_LEFT), Item(4, c.left));
    EXPECT_EQ(Shown(dlg->m_toolStrip.m_hWnd, IDC_RIGHT), Item(4, c.left + 1));
  }
}

// Each question asks in its own words under its own title; the box's buttons are its own.
TEST_P(WordsTest, EveryQuestionAsksInItsOwnWords) {
  OpenWindow();
  CreatePagesNow();
  g_Connected = 1;
  const struct {
    const char* what;
    In in;
    int id;
    int title, question;  // items of `group`
    int group;
  } cases[] = {
      {"EQ reset", In::kToolStrip, IDC_EQ_RESET, 23, 22, 13},
      {"panel lock on", In::kVolumePanel, IDC_MC_LOCK_ON, 31, 30, 11},
      {"panel lock off", In::kVolumePanel, IDC_MC_LOCK_OFF, 31, 32, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Question asked = AskedBy(Root(c.in), c.id);
    EXPECT_EQ(asked.title, Item(c.group, c.title));
    EXPECT_EQ(asked.question, Item(c.group, c.question));
    EXPECT_EQ(asked.ok, "OK");
    EXPECT_EQ(asked.cancel, "Cancel");
  }
}

// What the volume panel's pages tell the user in a message box, text and caption.
TEST_P(WordsTest, ThePanelsTellInTheirOwnWords) {
  OpenWindow();
  CreatePagesNow();
  const struct {
    const char* what;
    bool linked;
    UINT page;  // the volume panel's button that shows the page
    int id;
    int text;  // of group 13; the caption is item 3
  } cases[] = {
      {"panel lock unlinked", false, IDC_VOLUME_MAIN_CONTROL, IDC_MC_LOCK_ON, 2},
      {"mode recall unlinked", false, IDC_VOLUME_SYSTEM_SETTING, IDC_SS_RECALL, 2},
      {"upload with no file chosen", true, IDC_VOLUME_SYSTEM_SETTING, IDC_SS_UPLOAD, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_Connected = c.linked ? 1 : 0;
    Click(dlg->m_volumePanel.m_hWnd, static_cast<int>(c.page));
    Click(dlg->m_volumePanel.m_hWnd, c.id);
    EXPECT_EQ(LastBox(), std::make_pair(Item(13, c.text), Item(13, 3)));
  }
}

// A wrong access code typed into the title strip's field.
TEST_P(WordsTest, AWrongAccessCodeIsToldInItsOwnWords) {
  OpenWindow();
  CreatePagesNow();
  EnterAccessCode("12");
  EXPECT_EQ(LastBox().first, Item(14, 6));
}

// A locked box at link-up: the page bar says the box is linked, the main window that its panel is
// locked, and the panel-lock dialog asks for the code; each code typed is answered in its own words.
TEST_P(WordsTest, ThePanelLockDialogSpeaksInItsOwnWords) {
  OpenWindow();
  CreatePagesNow();
  UseLinkPort(kTransportSerial);
  g_ParamImage[kWordPanelLock] = 1;
  std::memcpy(g_PanelPassword, "4711", 4);
  dlg->SendMessage(WM_DEVICE_ONLINE, 0, 0);
  zorbel::headless::RunUntilIdle();
  EXPECT_EQ(Shown(dlg->m_pageBar.m_hWnd, IDC_LINK_STATUS), Item(0, 20));
  EXPECT_EQ(LastBox().first, Item(13, 27));
  CUnlockDlg* unlock = CUnlockDlg::Current();
  ASSERT_NE(unlock, nullptr);
  const struct {
    int id, item;  // of group 14
  } shows[] = {{IDC_UNLOCK_TITLE, 0}, {IDC_UNLOCK_PROMPT, 1}, {IDC_UNLOCK_OK, 2}, {IDC_UNLOCK_CANCEL, 3}};
  for (const auto& s : shows) EXPECT_EQ(Shown(unlock->m_hWnd, s.id), Item(14, s.item)) << "control " << s.id;

  const struct {
    const char* typed;
    int says;  // of group 13, under item 3
  } codes[] = {{"47", 6}, {"4712", 5}, {"4711", 26}};
  for (const auto& c : codes) {
    SCOPED_TRACE(c.typed);
    CWnd* field = unlock->GetDlgItem(IDC_UNLOCK_CODE);
    field->SetFocus();
    for (const char* p = c.typed; *p; ++p) zorbel::ui::Char(static_cast<BYTE>(*p));
    zorbel::headless::RunUntilIdle();
    Click(unlock->m_hWnd, IDC_UNLOCK_OK);
    EXPECT_EQ(LastBox(), std::make_pair(Item(13, c.says), Item(13, 3)));
  }
  EXPECT_EQ(CUnlockDlg::Current(), nullptr);
}

// A preset file chosen in the system settings page's list and uploaded: the question warns, under
// its own title, that the box's current mode will be overwritten.
TEST_P(WordsTest, TheUploadWarnsInItsOwnWords) {
  OpenWindow();
  CreatePagesNow();
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("zorbel-words-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  CSystemSettingDlg& page = dlg->m_volumePanel.m_systemSettingDlg;
  page.m_files.SetFolder(folder.string().c_str());
  ASSERT_TRUE(page.m_files.Save(*app.m_pAudioData, "Party.zbdat") ==
              zorbel::pages::CModeFileStore::Result::kOk);
  page.ListModeFiles();
  g_Connected = 1;
  Click(dlg->m_volumePanel.m_hWnd, IDC_VOLUME_SYSTEM_SETTING);
  auto* list = static_cast<CListCtrl*>(page.GetDlgItem(static_cast<int>(IDC_SS_FILE_LIST)));
  CRect row;
  ASSERT_TRUE(list->GetItemRect(0, &row, LVIR_BOUNDS));
  zorbel::ui::Click(list->m_hWnd, row.CenterPoint());
  zorbel::headless::RunUntilIdle();
  env.boxes.Push(IDNO);
  Click(dlg->m_volumePanel.m_hWnd, IDC_SS_UPLOAD);
  EXPECT_EQ(LastBox(), std::make_pair(Item(13, 13), Item(13, 14)));
  fs::remove_all(folder);
}

// The preset file lists of the system settings page and of the hidden one head their two
// columns in the interface's language.
TEST_P(WordsTest, TheFileListsHeadTheirColumnsInTheirOwnWords) {
  OpenWindow();
  CreatePagesNow();
  const struct {
    const char* what;
    HWND page;
    int list;
  } lists[] = {
      {"system settings", dlg->m_volumePanel.m_hWnd, static_cast<int>(IDC_SS_FILE_LIST)},
      {"hidden system settings", dlg->Page(kPageHidden).m_hWnd, static_cast<int>(IDC_HS_FILE_LIST)},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.what);
    std::vector<HWND> found;
    Find(l.page, l.list, found);
    ASSERT_EQ(found.size(), 1u);
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(found.front()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(list->GetColumnHeading(0).GetString()), Item(11, 25));
    EXPECT_EQ(std::string(list->GetColumnHeading(1).GetString()), Item(11, 26));
    EXPECT_EQ(list->GetHeaderCtrl()->GetItemCount(), 2);
  }
}

// The about box, as the title strip's system menu opens it: its title, both lines and its button,
// the same in either language.
TEST_P(WordsTest, TheAboutBoxSaysWhatItIs) {
  OpenWindow();
  CreatePagesNow();
  struct {
    std::string title, version, rights, ok;
  } shown;
  WhileOpen(
      [&] {
        zorbel::ui::Click(dlg->m_hWnd, CPoint(300, 20), VK_RBUTTON);
        zorbel::headless::RunUntilIdle();
        // The menu's last row is the about item the window appended.
        CWnd* menu = CWnd::GetFocus();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu, dlg.get());
        CRect rows;
        menu->GetClientRect(&rows);
        zorbel::ui::Click(menu->m_hWnd, CPoint(rows.CenterPoint().x, rows.bottom - 13));
      },
      [&](CWnd& focus) {
        CWnd* about = focus.GetTopLevelParent();
        if (about == nullptr || about->GetDlgItem(IDC_ABOUT_RIGHTS) == nullptr) return;
        shown = {TextOf(about->m_hWnd), Shown(about->m_hWnd, IDC_ABOUT_VERSION),
                 Shown(about->m_hWnd, IDC_ABOUT_RIGHTS), Shown(about->m_hWnd, IDOK)};
        about->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      });
  EXPECT_EQ(shown.title, "关于 Zorbel");
  EXPECT_EQ(shown.version, "Zorbel 1.0 版");
  EXPECT_EQ(shown.rights, "Copyright (C) Zorbel editor authors");
  EXPECT_EQ(shown.ok, "确定");
}

INSTANTIATE_TEST_SUITE_P(BothTextTables, WordsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
}  // namespace apptest
