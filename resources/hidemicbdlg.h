// Dialog template of the hidden mic B EQ page, a child of the hidden pages container.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE_MIC_B = 156;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterHideMicBDialog();
}  // namespace zorbel::resources
