#pragma once
// The calculation job's announcement of an analysis report's columns
// ("Compile Data" 30), ids counted from the first.

#include "formula/CalcJobRecords.h"
#include "formula/ResultColumnSet.h"
#include "grid/CGridReportAnalysisBase.h"
#include "grid/ReportColumn.h"
#include "messages/RegisteredMessages.h"

namespace gridbench {

inline void AnnounceColumns(CGridReportAnalysisBase& grid, int firstId) {
    ResultColumnSet announced;
    int id = firstId;
    for (const auto& column : grid.Columns()) {
        column->SetFieldId(id);
        announced.AddColumn(id++, column->Title());
    }
    ColumnNotice notice;
    notice.firstId = firstId;
    notice.endId = id;
    notice.columns = &announced;
    grid.SendMessage(g_msgCompileData, kCalcColumnsAdded, reinterpret_cast<LPARAM>(&notice));
}

}  // namespace gridbench
