// Dialog template of the microphone A page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_MIC_A = 131;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterMicADialog();
}  // namespace zorbel::resources
