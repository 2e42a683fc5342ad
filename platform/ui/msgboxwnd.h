// Message boxes drawn by the layer (installed with the windowed back end): caption, text of
// several lines, the buttons of the type (OK, OK-Cancel, Yes-No), Enter for the default button,
// Escape and the window's close for Cancel where the type has one. A box ended by none of its
// buttons (an end request, zorbel::ui::CloseModalWindows), or whose window cannot be made, answers
// Cancel, OK for an OK box, No for a Yes/No box.
#pragma once

#include "platform/ui/msgbox.h"

namespace zorbel::ui {

class DrawnMessageBoxes final : public IMessageBoxImpl {
 public:
  int Show(const MessageBoxRequest& request) override;
};

}  // namespace zorbel::ui
