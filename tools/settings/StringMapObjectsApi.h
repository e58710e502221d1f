#pragma once
// Emptying a text-keyed map of objects it owns (the child frame's tables
// of server-sent records).

#include "platform/core/CMapStringToOb.h"

// Destroys every value, then empties the map.
void FreeStringMapObjects(CMapStringToOb& map);
