// Dialog template of the centre page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_CEN = 136;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterCenDialog();
}  // namespace zorbel::resources
