// Dialog template of the hidden mic A EQ page, a child of the hidden pages container.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE_MIC_A = 155;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterHideMicADialog();
}  // namespace zorbel::resources
