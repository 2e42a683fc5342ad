// Template of the panel-lock dialog.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_UNLOCK = 149;
constexpr UINT IDC_UNLOCK_TITLE = 6530;
constexpr UINT IDC_UNLOCK_CODE = 6531;
constexpr UINT IDC_UNLOCK_OK = 6532;
constexpr UINT IDC_UNLOCK_PROMPT = 6533;
constexpr UINT IDC_UNLOCK_CANCEL = 6534;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterUnlockDialog();
}  // namespace zorbel::resources
