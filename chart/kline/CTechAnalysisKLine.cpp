#include "chart/kline/CTechAnalysisKLine.h"

IMPLEMENT_DYNCREATE(CTechAnalysisKLine, CTechAnalysisObj)

CTechAnalysisKLine::CTechAnalysisKLine() {
    m_ref.formulaName = "KLINE";
    m_nRowCount = kDefaultRowCount;
}

BOOL CTechAnalysisKLine::IsChartType(int commandId) const {
    return commandId == -1 || commandId == m_marker.chartType ? TRUE : FALSE;
}

