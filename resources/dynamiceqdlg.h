// Dialog template of the dynamic EQ page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_DYNAMIC_EQ = 130;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterDynamicEQDialog();
}  // namespace zorbel::resources
