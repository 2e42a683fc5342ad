// A small headless window standing in for the main window: it records the messages the decoders
// send and, like the main window after a serial connect, reads the port on each receive event.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "link/command.h"
#include "platform/ui/winapp.h"
#include "platform/ui/wnd.h"

namespace linktest {

class MainWindowStub : public CWnd {
 public:
  explicit MainWindowStub(CCommand* command = nullptr);
  ~MainWindowStub() override;

  struct Seen {
    UINT message;
    WPARAM wParam;
  };
  std::vector<Seen> seen;
  std::vector<WPARAM> serialEvents;
  std::function<void(UINT)> onDecoderMessage;

  std::vector<UINT> DecoderMessages() const;
  int Count(UINT message) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CCommand* command_;
};

// Makes the stub the application's main window for the decoders' messages.
class StubApp : public CWinApp {
 public:
  StubApp() : CWinApp("link test") {}
};

// Handles messages on the calling thread until `done` holds or `timeout` (real time) passes.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& eachPass = nullptr);

}  // namespace linktest
