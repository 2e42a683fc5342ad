// What the settings pages need of the main window besides its private messages: the link state,
// the send queue and a search that uses a changed address (questions go through AskQuestion). The main window
// lives in a layer above the pages, so it registers itself here once it exists.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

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
};

// Null until the main window registers (and in tests that run pages alone): no link then.
void SetPageHost(CPageHost* host);
CPageHost* GetPageHost();

namespace zorbel::pages {
BOOL IsLinked();
}  // namespace zorbel::pages
