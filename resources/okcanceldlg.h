// Template of the OK/Cancel question box.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_OKCANCEL = 274;
constexpr UINT IDC_OKCANCEL_OK = 7600;
constexpr UINT IDC_OKCANCEL_CANCEL = 7601;
constexpr UINT IDC_OKCANCEL_TITLE = 7602;
constexpr UINT IDC_OKCANCEL_QUESTION = 7603;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterOkCancelDialog();
}  // namespace zorbel::resources
