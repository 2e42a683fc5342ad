// Dialog template of the volume panel, host of the main control and system settings pages.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_VOLUME = 138;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterVolumeDialog();
}  // namespace zorbel::resources
