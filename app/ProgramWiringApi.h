#pragma once
// The program's wiring: the services tables of the lower layers filled
// with what the layers above offer them, once, as the program starts; and
// the start-up check, which names what the program still lacks.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;
struct ViewParamBlock;

// Fills every entry of the services tables.
void FillProgramServices();

// The stock picker ("选择股票") over the owner in the mode, filling the
// record: the main menu's actions and its page links pick with it. TRUE
// on OK.
BOOL PickStockForRecord(CWnd* pOwner, WORD mode, ViewParamBlock& record);

// The start-up check, one line each: service entries still at their
// defaults and kind registrations refused as duplicates (faults of the
// build), then the service entries, page types and region kinds whose
// class is not built yet.
struct StartupCheck {
    std::vector<CString> faults;
    std::vector<CString> unbuilt;
};
StartupCheck CheckProgramWiring();
// Writes the check's lines to the run log.
void WriteStartupCheck();
