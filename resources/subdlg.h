// Dialog template of the subwoofer page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_SUB = 137;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterSubDialog();
}  // namespace zorbel::resources
