#pragma once
// The code texts of the stocks in the self-select block, which the fixed
// columns draw in the header text colour. Rebuilt when the block is read.

#include <set>

#include "platform/base/CString.h"

std::set<CString>& SelfBlockCodeSet();
