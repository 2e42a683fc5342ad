// A main window on the headless back end with the virtual clock, the application's link objects,
// an in-process HID bus and no serial ports, for tests that drive it tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/zorbel.h"
#include "app/zorbeldlg.h"
#include "link/clientsocket.h"
#include "link/command.h"
#include "link/serialportwnd.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "platform/devices/serialports.h"
#include "platform/hid/inprocesshid.h"
#include "platform/ui/backend/headless/headless.h"
#include "tests/platform/ui/uitest.h"

namespace apptest {

// The codes that show the Aux button and the hide button.
inline constexpr const char* kAuxCode = "352407";
inline constexpr const char* kHiddenPagesCode = "QT714KW2051";

// The effective period of a 1 ms timer.
inline constexpr std::uint64_t kTickMicros = 15625;

// The application object without its start-up: the tests make the window themselves.
class TestApp : public CZorbelApp {
 public:
  using CZorbelApp::CreateServices;
  using CZorbelApp::TakeInstance;
  // The program keeps its link objects for its whole life; a test's application object is one of
  // many in the process, so it gives back what it made.
  ~TestApp() override {
    delete m_pUSBHid;
    delete m_pClientSocket;
    delete m_pCommand;
    delete m_pSerialPort;
    delete m_pAudioData;
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the main window (OnInitDialog, the first layout).
  void OpenWindow();
  // Lets timer 15 make the pages; the search timer it starts is stopped again, so a test links
  // by itself.
  void CreatePagesNow();
  // Runs `micros` of virtual time.
  void Run(std::uint64_t micros) { env.RunFor(micros); }
  // One pacing tick; when the box is expected to answer, waits (in real time, without moving the
  // clock) until the packet written on this tick has been answered.
  void Tick(bool waitForAnswer = true);
  void Ticks(int count, bool waitForAnswer = true) {
    for (int i = 0; i < count; ++i) Tick(waitForAnswer);
  }
  // Ticks until the queue is empty; FALSE after maxTicks.
  bool TickUntilEmpty(int maxTicks = 4000);
  // Handles messages in real time until `done` or the time-out.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  int QueueCount();
  // Enters an access code as the user does: the code field shown (as the page bar's hidden spot
  // asks), a click into it, the code typed and Return pressed.
  void EnterAccessCode(const char* code);
  // Shows the page as the user does: its page bar button, the Aux button after the first code,
  // the hide button after the second.
  void ShowThroughTheBar(int page);
  // Shows the page by its button: the page bar's, the Aux button or the hide button (each shown
  // once its code was given).
  void ShowByItsButton(int page);
  // The tool strip's EQ Reset pressed and its question answered with OK: the answer waits in the
  // input queue behind the press, so it reaches the question box the press opens.
  void ResetThroughTheStrip();

  zorbel::headless::TestEnvironment env{false};
  zorbel::InProcessHid bus;
  std::vector<zorbel::SerialPortRecord> noPorts;
  TestApp app;
  std::unique_ptr<CZorbelDlg> dlg;
  uitest::Probe answerer;  // made by the first ResetThroughTheStrip
  std::string stateHome;   // XDG_STATE_HOME of the window, the test's own
};

}  // namespace apptest
