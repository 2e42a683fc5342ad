// The message-box entry point. Which box appears is up to the implementation in force: the
// headless back end answers from a script, the windowed one draws a real box. The entry point
// disables the owner for the box's lifetime and enables it again afterwards.
#pragma once

#include "platform/core/cstring.h"
#include "platform/msg/msgdefs.h"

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

// Prompts given by string id come from the string table, which the resources install here.
using StringLoader = bool (*)(UINT id, CString& text);
void SetStringLoader(StringLoader loader);

}  // namespace zorbel

// A null caption gives "Error".
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
// Owned by the main window, captioned with the application's name.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The prompt is string `nIDPrompt` of the string table (empty when there is none).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
