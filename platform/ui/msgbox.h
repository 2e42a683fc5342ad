// The message-box entry point. Which box appears is up to the implementation in force: the
// headless back end answers from a script, the windowed one draws a real box. The entry point
// disables the owner for the box's lifetime and enables it again afterwards.
#pragma once

#include "platform/core/cstring.h"
#include "platform/ui/msgdefs.h"

namespace zorbel {

struct MessageBoxRequest {
  HWND owner = nullptr;
  CString text;
  CString caption;
  UINT type = MB_OK;
};

class IMessageBoxImpl {
 public:
  virtual ~IMessageBoxImpl() = default;
  // Shows the box modally (messages keep flowing) and returns the button pressed (IDOK, ...).
  virtual int Show(const MessageBoxRequest& request) = 0;
};

// Installs `impl` (nullptr: the default, which answers every box with its default button).
// The caller keeps ownership.
void SetMessageBoxImpl(IMessageBoxImpl* impl);
IMessageBoxImpl& MessageBoxImpl();
// The answer of a box whose default button is pressed (first button unless MB_DEFBUTTONn).
int DefaultMessageBoxAnswer(UINT type);

}  // namespace zorbel

// A null caption gives "Error".
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
// Owned by the thread's active window (a modal dialog, while one runs), else by the main window;
// captioned with the application's name.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
