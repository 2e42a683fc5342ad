/*
 * Passes clipboard text between CString and the back end returned by Backend().
 */
#include "platform/ui/clipboard.h"

#include <string>

#include "platform/ui/backend/backend.h"

namespace zorbel::ui {

void SetClipboardText(const CString& text) { Backend().SetClipboardText(text.str()); }

CString ClipboardText() { return CString(Backend().ClipboardText()); }

}  // namespace zorbel::ui
