// Dialog template of the main output page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_MAIN_OUT = 134;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterMainOutDialog();
}  // namespace zorbel::resources
