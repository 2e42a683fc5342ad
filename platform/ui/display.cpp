#include "platform/ui/display.h"

#include "platform/ui/backend/backend.h"

namespace zorbel::ui {

IDisplay& Display() {
  static IDisplay none;
  IDisplay* d = Backend().GetDisplay();
  return d ? *d : none;
}

}  // namespace zorbel::ui
