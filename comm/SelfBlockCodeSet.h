#pragma once
// The code texts of the stocks in the self-select block, which the fixed
// columns of the report grids draw in the header text colour. Rebuilt at
// start and after every change of the block.

#include <set>

#include "platform/base/CString.h"

std::set<CString>& SelfBlockCodeSet();
// The self-select block: the settings' name, "自选板块" when they keep none.
CString SelfSelectBlockName();
// Refills the set from the block's file (a file that cannot be read
// leaves it empty) and repaints the main window's tree, so that the
// marks follow at once.
void ReloadSelfSelectedSet();
