// Dialog template of the system settings page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_SYSTEM_SETTING = 144;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterSystemSettingDialog();
}  // namespace zorbel::resources
