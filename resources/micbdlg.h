// Dialog template of the microphone B page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_MIC_B = 132;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterMicBDialog();
}  // namespace zorbel::resources
