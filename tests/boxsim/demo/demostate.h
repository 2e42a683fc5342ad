// What the simulated box holds when it is started for a demonstration: what a new box holds.
#pragma once

#include "tests/boxsim/boxengine.h"

namespace boxsim {

// The editor's own defaults for every module (every EQ band flat at its usual frequency, crossovers
// open), the default mode names, and working and start volumes under their maxima; every stored
// mode holds the same.
BoxState DemoState();

}  // namespace boxsim
