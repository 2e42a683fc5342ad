/*
 * A headless popup window stands in for the main window during link tests. It is created on
 * construction and destroyed with the stub if it still has a handle. WindowProc records serial
 * events and the decoders' messages, reading the port on receive events. PumpUntil runs the
 * headless message loop until a condition holds.
 */
#include "tests/link/mainwindowstub.h"

#include <thread>

#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "platform/ui/backend/headless/headless.h"

namespace linktest {

MainWindowStub::MainWindowStub(CCommand* command) : command_(command) {
  CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

MainWindowStub::~MainWindowStub() {
  if (m_hWnd) DestroyWindow();
}

std::vector<UINT> MainWindowStub::DecoderMessages() const {
  std::vector<UINT> out;
  for (const Seen& s : seen) out.push_back(s.message);
  return out;
}

int MainWindowStub::Count(UINT message) const {
  int n = 0;
  for (const Seen& s : seen) n += s.message == message;
  return n;
}

LRESULT MainWindowStub::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CSerialPortWnd::GetDefaultComMsg()) {
    serialEvents.push_back(wParam);
    // The port is read only when the low word carries the receive bit and a command was given; the
    // event is recorded either way.
    if ((LOWORD(wParam) & CSerial::EEventRecv) && command_) command_->ReceiveSerial();
    return 0;
  }
  switch (message) {
    case WM_DEVICE_ONLINE:
    case WM_DEVICE_DISCONNECT:
    case WM_DEVICE_MODE_RECALLED:
    case WM_HIDDEN_MODE_RECALLED:
    case WM_UPLOAD_ALL_DONE:
    case WM_DEVICE_KEY_SHIFT:
      // Recorded before the callback runs, so the callback already sees this message in `seen`.
      seen.push_back(Seen{message, wParam});
      if (onDecoderMessage) onDecoderMessage(message);
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& eachPass) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Pending messages are handled before `done` is checked, and eachPass runs only while time
    // remains, followed by a 1 ms sleep.
    zorbel::headless::RunUntilIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (eachPass) eachPass();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace linktest
