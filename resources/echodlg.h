// Dialog template of the echo page (echo A and B), a child of the effect page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_ECHO = 142;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterEchoDialog();
}  // namespace zorbel::resources
