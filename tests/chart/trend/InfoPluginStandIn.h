#pragma once
// The information plug-in "infoDll.dll" as the trend tests provide it: it
// reads every 208-byte index record behind the header of the answer it is
// handed, in one group per record.

#include <string>
#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "platform/base/WinTypes.h"

namespace trendtest {

// An answer of the type with the information request index, holding the
// items for the plug-in.
std::string InfoPluginAnswer(WORD type, const std::vector<InfoIndexRecord>& items);

}  // namespace trendtest
