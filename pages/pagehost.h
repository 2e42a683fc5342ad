// The one way from a page up to the main window. The main window lives in a layer above the pages,
// so it registers itself here once it exists; a page asks the host for the link state, the send
// queue, a search with a changed address, the main window's private messages and the tool strip
// (questions go through AskQuestion). The page-pointer globals stay the main window's registry of
// its pages; a page does not use them to go up or sideways.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CWnd;
struct ViewRoute;

// The tool strip under the graph as a page sees it. The strip owns its buttons: a page that shows
// an EQ the page bar does not know of (the hidden pages' children) tells the strip which one.
class CPageToolStrip {
 public:
  // Shows the EQ reset and bypass buttons for channel `channel` of `route`, the bypass pressed
  // as that EQ's switch is; hides both for a null route.
  virtual void ShowEQButtonsFor(const ViewRoute* route, int channel) = 0;
  // Brings every button in line with what the page shown edits now, as the page bar does when it
  // shows a page: for a page that changes what it edits by buttons of its own.
  virtual void ShowPageButtons() = 0;

 protected:
  ~CPageToolStrip() = default;
};

class CPageHost {
 public:
  virtual ~CPageHost() = default;
  // A link to the box is up.
  virtual BOOL IsLinked() const = 0;
  // Nothing waits to go out or for the box's answer.
  virtual BOOL IsSendQueueEmpty() const = 0;
  // Makes the search use a changed box address: while linked the link is closed through the
  // normal unlink first and the search follows it.
  virtual void ConnectWithNewAddress() = 0;
  // Sends the main window one of its private messages (a mode recall, a write of the whole set);
  // the main window has handled it when this returns.
  virtual LRESULT SendToMain(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The tool strip under the graph, whose EQ reset and bypass buttons follow the hidden pages.
  virtual CPageToolStrip* GetToolStrip() = 0;
};

// Null until the main window registers (and in tests that run pages alone): no link then.
void SetPageHost(CPageHost* host);
CPageHost* GetPageHost();

// The host's answers for a page, safe while no host is registered.
namespace zorbel::pages {
BOOL IsLinked();
// The main window's answer; 0 with no host (the message goes nowhere).
LRESULT SendToMain(UINT message, WPARAM wParam, LPARAM lParam);
// Null with no host.
CPageToolStrip* ToolStrip();
}  // namespace zorbel::pages
