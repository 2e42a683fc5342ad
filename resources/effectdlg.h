// Dialog template of the effect page, host of the echo and reverb pages.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_EFFECT = 133;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterEffectDialog();
}  // namespace zorbel::resources
