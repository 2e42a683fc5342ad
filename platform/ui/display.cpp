#include "platform/ui/display.h"

#include "platform/gfx/surface.h"
#include "platform/ui/backend/backend.h"

namespace zorbel::ui {

std::shared_ptr<Surface> IDisplay::MakeWindowSurface(int width, int height) {
  return Surface::Create(width, height);
}

IDisplay& Display() {
  static IDisplay none;
  IDisplay* d = Backend().GetDisplay();
  return d ? *d : none;
}

}  // namespace zorbel::ui
