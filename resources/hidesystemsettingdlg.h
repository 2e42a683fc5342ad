// Dialog template of the hidden system settings page, a child of the hidden pages container.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE_SYSTEM_SETTING = 241;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterHideSystemSettingDialog();
}  // namespace zorbel::resources
