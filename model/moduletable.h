// Every module's description in module-number order. The image's block map (GetModuleBlock), the
// EQ layouts the filters write through (GetEQImageLayout) and the default bands
// (GetDefaultEQFreqTable) are all read from these.
#pragma once

#include "model/audiomodule.h"

// The description and channel of a block module; null for another number.
const ModuleShape* ShapeOfModule(int module, int* channel);

// The band set of a route kind and the description and set number that hold it; null for a kind
// that has none.
const BandSetShape* BandSetOfKind(int kind, const ModuleShape** owner, int* set);
