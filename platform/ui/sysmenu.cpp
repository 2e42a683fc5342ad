#include "platform/ui/uiinternal.h"

namespace zorbel::ui {

void OpenSystemMenu(HWND, const POINT*) {}

}  // namespace zorbel::ui
