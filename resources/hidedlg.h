// Dialog template of the hidden pages container.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE = 153;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterHideDialog();
}  // namespace zorbel::resources
