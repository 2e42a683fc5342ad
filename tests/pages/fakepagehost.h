// The main window as a page sees it, for tests that run pages without it: the link state, the send
// queue, address changes, the private messages the pages send up, and a tool strip of the test's own.
#pragma once

#include <utility>
#include <vector>

#include "pages/pagehost.h"

namespace pagetest {

class FakePageHost : public CPageHost {
 public:
  BOOL IsLinked() const override { return linked; }
  BOOL IsSendQueueEmpty() const override { return queueEmpty; }
  void ConnectWithNewAddress() override { ++addressChanges; }
  LRESULT SendToMain(UINT message, WPARAM, LPARAM lParam) override {
    sent.emplace_back(message, lParam);
    return 0;
  }
  CPageToolStrip* GetToolStrip() override { return toolStrip; }

  BOOL linked = TRUE;
  BOOL queueEmpty = TRUE;
  int addressChanges = 0;
  // Message and lParam of each private message, in order.
  std::vector<std::pair<UINT, LPARAM>> sent;
  CPageToolStrip* toolStrip = nullptr;
};

}  // namespace pagetest
