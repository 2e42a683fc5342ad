// Dialog template of the main control page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_MAIN_CONTROL = 145;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterMainControlDialog();
}  // namespace zorbel::resources
