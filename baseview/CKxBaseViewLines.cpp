// The base view's line-tool commands: picking the tool the next press
// creates, the operations on the user lines of the page's main figure, and
// the properties sheet of a line.

#include <algorithm>
#include <vector>

#include "baseview/CKxBaseView.h"
#include "chart/core/LinePropertyRecord.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/PropertySheetConstants.h"
#include "widgets/CKxPropertySheetBase.h"
#include "widgets/CLineStatPage.h"
#include "widgets/CLineStylePage.h"

namespace {

constexpr char kNoLinesInPanMode[] = "在平移状态下不能画线!";
// Operations on the user lines (the figure's line commands).
constexpr int kLineProperties = 0;
constexpr int kLineDuplicate = 1;
constexpr int kLineDelete = 2;
constexpr int kLineRemoveAll = 3;
constexpr int kLineList = 4;

// Lines without a stock of their own are taken as the current stock's.
bool IsOfOtherStock(const CDrawLineTool* line, const CStockInfo* stock) {
    const CStockInfo* own = line->GetStockInfo();
    return own != nullptr && stock != nullptr && !(own->code == stock->code);
}

// What a line tool's properties request holds.
struct LinePropertyRequest {
    CKxMinuteFigure* figure = nullptr;
    LOGPEN* pen = nullptr;
    const CString* key = nullptr;
    double* levels = nullptr;
    CDrawLineTool* tool = nullptr;
};

LinePropertyRequest ReadLinePropertyRequest(LinePropertyRecord* const* records) {
    LinePropertyRequest request;
    for (; records != nullptr && *records != nullptr; ++records) {
        void* data = (*records)->data;
        switch ((*records)->kind) {
        case kLinePropertyObject: request.figure = static_cast<CKxMinuteFigure*>(data); break;
        case kLinePropertyPen: request.pen = static_cast<LOGPEN*>(data); break;
        case kLinePropertyKey: request.key = static_cast<const CString*>(data); break;
        case kLinePropertyPercents: request.levels = static_cast<double*>(data); break;
        case kLinePropertyTool: request.tool = static_cast<CDrawLineTool*>(data); break;
        default: break;
        }
    }
    return request;
}

}  // namespace

CKxMinuteFigure* CKxBaseView::MainFigure() {
    CKxDrawObj* region = GetCurrentRegion();
    return region != nullptr ? dynamic_cast<CKxMinuteFigure*>(region->FindChild(CKxBase::kMainFigureId)) : nullptr;
}

void CKxBaseView::OnLineToolCommand(UINT id) {
    if (id <= kLastLineTool) {
        if (IsPanMode()) {
            AfxMessageBox(kNoLinesInPanMode);
        } else {
            SetCurrentTool(static_cast<int>(id));
        }
        return;
    }
    CKxDrawObj* region = GetCurrentRegion();
    CKxMinuteFigure* figure = MainFigure();
    const CStockInfo* stock = GetPageStockInfo();
    switch (id) {
    case 30101:
        if (region != nullptr) region->OnLineCommand(this, kLineList, TRUE);
        break;
    case 30103:
    case 30104:
    case 30105: {
        static constexpr int kOperations[] = {kLineProperties, kLineDuplicate, kLineDelete};
        if (region != nullptr) region->OnLineCommand(this, kOperations[id - 30103], FALSE);
        break;
    }
    case 30102:
        if (figure != nullptr) DeleteAllUserLines(figure);
        break;
    case 30106:
        if (figure != nullptr && stock != nullptr) figure->LoadUserLines(stock, TRUE);
        break;
    case 30107:
        if (figure != nullptr && stock != nullptr) {
            figure->DeleteUserLines();
            figure->LoadUserLines(stock, FALSE);
            RepaintObject(figure);
        }
        break;
    default: break;
    }
}

void CKxBaseView::DeleteAllUserLines(CKxMinuteFigure* figure) {
    const std::vector<CDrawLineTool*> lines = figure->GetUserLines();
    figure->OnLineCommand(this, kLineRemoveAll, TRUE);
    const CStockInfo* stock = GetPageStockInfo();
    std::vector<CDrawLineTool*> kept;
    for (CDrawLineTool* line : lines) {
        if (IsOfOtherStock(line, stock)) {
            kept.push_back(line);
        } else {
            line->Delete();
        }
    }
    // The file is written before the other stocks' lines come back, so
    // they never land in the current stock's drawings.
    if (stock != nullptr) figure->LoadUserLines(stock, TRUE);
    for (CDrawLineTool* line : kept) figure->AddUserLine(line);
}

int CKxBaseView::ShowLineProperties(LinePropertyRecord* const* records) {
    const LinePropertyRequest request = ReadLinePropertyRequest(records);
    CLineStylePage style;
    CLineStatPage levels;
    style.m_bExtensionEnabled = FALSE;
    if (request.pen != nullptr) style.m_pen = *request.pen;
    CKxPropertySheetBase sheet("属性", this);
    // Only OK hands the values to the line, so an 应用 button would never act.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&style);
    if (request.levels != nullptr) {
        std::copy_n(request.levels, CLineStatPage::kLevelCount, levels.m_levels.begin());
        sheet.AddPage(&levels);
    }
    if (sheet.DoModal() != IDOK) return 0;
    if (request.pen != nullptr) *request.pen = style.m_pen;
    if (request.levels != nullptr) {
        // The positive levels close up in their order; the rest are 0.
        std::fill_n(request.levels, CLineStatPage::kLevelCount, 0.0);
        std::copy_if(levels.m_levels.begin(), levels.m_levels.end(), request.levels, [](double v) { return v > 0; });
    }
    if (request.key != nullptr && request.tool != nullptr) {
        request.tool->SaveStyle(*request.key);
        if (request.levels != nullptr) CDrawLineTool::SavePercents(*request.key, request.levels, CLineStatPage::kLevelCount);
    }
    if (request.figure != nullptr) RepaintObject(request.figure);
    return 0;
}
