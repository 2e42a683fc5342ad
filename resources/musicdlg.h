// Dialog template of the music input page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_MUSIC = 129;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterMusicDialog();
}  // namespace zorbel::resources
