// The model's program-wide state groups in one include: view state, box settings, access state.
#pragma once

#include "model/accessstate.h"
#include "model/boxsettings.h"
#include "model/viewstate.h"
