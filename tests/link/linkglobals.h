// Puts the image and every flag the link shares with the main window back to their start values,
// so that each test case (and each fuzz input) begins as the program does.
#pragma once

#include "link/linkstate.h"
#include "model/paramimage.h"

namespace linktest {

inline void ResetLinkGlobals() {
  ResetParamImage();
  ResetLinkState();
  ResetSearchState();
}

}  // namespace linktest
