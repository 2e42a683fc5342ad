// Dialog template of the hidden music EQ page, a child of the hidden pages container.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE_MUSIC = 154;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterHideMusicDialog();
}  // namespace zorbel::resources
