/*
 * Holds the one table of function pointers through which the channel reaches higher layers, and
 * lists the entries not yet filled. Callers test an entry before calling it.
 */
#include "frame/CompileDataServices.h"

// Each entry is tested by hand, so a new one needs its own line here.
std::vector<const char*> CompileDataServices::EmptyEntries() const {
    std::vector<const char*> empty;
    if (collectRange == nullptr) empty.push_back("collectRange");
    if (makeResultGrid == nullptr) empty.push_back("makeResultGrid");
    if (clearResultRows == nullptr) empty.push_back("clearResultRows");
    if (analysisGrid == nullptr) empty.push_back("analysisGrid");
    if (openIntervalReport == nullptr) empty.push_back("openIntervalReport");
    if (freeStageSortRecords == nullptr) empty.push_back("freeStageSortRecords");
    if (makeAlarmList == nullptr) empty.push_back("makeAlarmList");
    if (runAlarmSettings == nullptr) empty.push_back("runAlarmSettings");
    if (listFigures == nullptr) empty.push_back("listFigures");
    return empty;
}

CompileDataServices& GetCompileDataServices() {
    static CompileDataServices services;
    return services;
}
