// The drawing layer in one include: device contexts, drawing objects, system colours and metrics.
#pragma once

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/syscolor.h"
