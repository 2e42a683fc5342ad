// What the settings pages need of the main window besides its private messages: the link state,
// the program's own question box and a search that uses a changed address. The main window lives
// in a layer above the pages, so it registers itself here once it exists.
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
  // Runs the OK/Cancel question box modally; the answer is in the g_Confirm* flag of its kind.
  virtual void AskOkCancel(const CString& title, const CString& question) = 0;
  // Makes the search use a changed box address: while linked the link is closed through the
  // normal unlink first and the search follows it.
  virtual void ConnectWithNewAddress() = 0;
};

// Null until the main window registers (and in tests that run pages alone): no link then, and
// every question counts as answered with Cancel.
void SetPageHost(CPageHost* host);
CPageHost* GetPageHost();

namespace zorbel::pages {
BOOL IsLinked();
// Clears every g_Confirm* flag and asks; the caller reads its own flag afterwards.
void AskOkCancel(const CString& title, const CString& question);
}  // namespace zorbel::pages
