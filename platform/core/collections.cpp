/*
 * Holds the runtime-class and serialization registration of CObArray, declared in the header.
 */
#include "platform/core/collections.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
