// Dialog template of the hidden general page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE_ONE = 271;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterHideOneDialog();
}  // namespace zorbel::resources
