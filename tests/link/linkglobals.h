// Puts the image and every flag the link shares with the main window back to their start values,
// so that each test case (and each fuzz input) begins as the program does.
#pragma once

#include <cstring>

#include "link/linkstate.h"
#include "link/usbhid.h"
#include "model/paramimage.h"

namespace linktest {

inline void ResetLinkGlobals() {
  std::memset(g_ParamImage, 0, sizeof g_ParamImage);
  g_ModeNamesKnown = g_HideModeNamesKnown = 0;
  g_LinkAnswered = FALSE;
  g_HidAnswered = FALSE;
  g_LinkWait = FALSE;
  g_ResendCount = 0;
  g_UnlinkWait = FALSE;
  g_RecallModeWait = FALSE;
  g_RecallHideModeWait = FALSE;
  g_WriteAllWait = FALSE;
  g_ModeNameRecvIndex = 0;
  g_HideModeNameRecvIndex = 0;
}

}  // namespace linktest
