// Dialog template of the reverb page, a child of the effect page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_REVERB = 143;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterReverbDialog();
}  // namespace zorbel::resources
