// Dialog template of the recording-output page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_RECORD_SCORE = 151;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterRecordScoreDialog();
}  // namespace zorbel::resources
