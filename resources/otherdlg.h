// Template of the tool strip under the response graph.
#pragma once

#include "platform/core/types.h"

constexpr UINT IDD_OTHER = 141;
constexpr UINT IDC_SPECTRUM = 6507;
constexpr UINT IDC_CAPTURE = 6508;
constexpr UINT IDC_SYNC = 6509;
constexpr UINT IDC_LEFT = 6510;
constexpr UINT IDC_RIGHT = 6511;
constexpr UINT IDC_MANUAL = 6512;
constexpr UINT IDC_AUTO = 6513;
constexpr UINT IDC_SINGING = 6514;
constexpr UINT IDC_DANCING = 6515;
constexpr UINT IDC_EQ_RESET = 6517;
constexpr UINT IDC_EQ_BYPASS = 6518;

namespace zorbel::resources {
// Registers the template above; calling it again does no harm.
void RegisterOtherDialog();
}  // namespace zorbel::resources
