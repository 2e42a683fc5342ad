#include "platform/ui/display.h"

#include "platform/backend/backend.h"

namespace zorbel::ui {

IDisplay& Display() {
  static IDisplay none;
  IDisplay* d = Backend().GetDisplay();
  return d ? *d : none;
}

}  // namespace zorbel::ui
