// Dialog template of the user EQ limits page.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_SOUND_ENHANCE = 152;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterSoundEnhanceDialog();
}  // namespace zorbel::resources
