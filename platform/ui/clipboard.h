// The clipboard as text, shared with the other programs of the desktop: the edit controls copy to
// it and paste from it. The SDL back end reads and sets the desktop's; the headless back end keeps
// a clipboard of its own.
#pragma once

#include "platform/core/cstring.h"

namespace zorbel::ui {

void SetClipboardText(const CString& text);
// Empty when the clipboard holds no text.
CString ClipboardText();

}  // namespace zorbel::ui
