// Dialog template of the surround page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_AROUND = 135;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterAroundDialog();
}  // namespace zorbel::resources
