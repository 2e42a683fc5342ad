// Dialog template of the hidden pages container: four page buttons down its left edge.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_HIDE = 153;
constexpr UINT IDC_HIDE_MUSIC = 6800;
constexpr UINT IDC_HIDE_MIC_A = 6801;
constexpr UINT IDC_HIDE_MIC_B = 6802;
constexpr UINT IDC_HIDE_SYSTEM = 6803;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterHideDialog();
}  // namespace zorbel::resources
