// The K-line page's text export: the bars its figures show, with the
// values of every series, and the same bars of each overlaid stock, as
// one tab-separated GBK text.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "chart/core/BarSeries.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/MarketAttributes.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/FileSystem.h"

namespace {

// One message serves for a missing stock, an empty text, a missing path and a failed write.
constexpr char kExportFailed[] = "保存失败";
constexpr int kExportGraphics = 2;
// Amounts are written in units of ten thousand of the stored value: 25000 becomes 2.500.
constexpr double kAmountScale = 0.0001;
// The seven titles must stay in the order of AppendBar's cells. The last tab lets the series
// titles follow directly.
constexpr char kBarTitles[] = "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";
constexpr char kOverlayHeading[] = "\r\n以下为叠加股票行情数据";
// A missing overlay bar: seven empty cells.
constexpr char kMissingBar[] = "\t\t\t\t\t\t\t";

void AppendHeading(std::string& text, const CStockInfo& stock) {
    const std::string_view name = stock.NameView();
    const CString code = StockInfo::GetCodeText(stock);
    text += "股票名:";
    text.append(name.data(), name.size());
    text += "\t股票代码:";
    text.append(code.GetString(), static_cast<std::size_t>(code.GetLength()));
    text += "\r\n";
}

// One bar's seven cells, each followed by a tab; the volume unsigned.
void AppendBar(std::string& text, const KLineRecord& bar, int unit) {
    // The tabs keep the row at seven columns, so that a gap in an overlay does not shift the cells
    // or drop a row.
    if (bar.time == BarSeries::kInvalidBarDate) {
        text += kMissingBar;
        return;
    }
    // Prices are stored as whole numbers, and 12340 with a unit of 1000 is written as 12.340. A
    // unit below 1 counts as 1, so the division is always possible.
    const double divisor = std::max(unit, 1);
    char cells[256];
    const int length = std::snprintf(cells, sizeof cells, "%u\t%-.3f\t%-.3f\t%-.3f\t%-.3f\t%u\t%-.3f\t",
                                     static_cast<unsigned>(bar.time), bar.open / divisor, bar.high / divisor,
                                     bar.low / divisor, bar.close / divisor, bar.volume, bar.amount * kAmountScale);
    text.append(cells, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

// Without a main block the result is empty, which ExportText reports as a failure. Otherwise there
// is at least a heading and a title line, even if no bar is in range.
std::string CCutTechAnalysis::FormatExportText(const CStockInfo& stock) const {
    if (m_pMainBlock == nullptr) return {};
    std::string text;
    AppendHeading(text, stock);
    text += kBarTitles;
    const std::vector<CDrawTechKLine*> figures = KLineFigures();
    std::vector<const CTechAnalysisObj*> series;
    for (const CDrawTechKLine* figure : figures) {
        if (const CTechAnalysisObj* owned = figure->GetSeries()) {
            // The series are collected in the same pass that writes their titles, and each row
            // below walks this list, so titles and values keep the same column order. A figure
            // without a series gets no column.
            series.push_back(owned);
            const CString titles = owned->GetColumnTitles("\t");
            text.append(titles.GetString(), static_cast<std::size_t>(titles.GetLength()));
        }
    }
    text += "\r\n";

    // The first figure's drawn range; the working bars bound it too.
    int first = 0;
    int end = 0;
    // The first figure that shows any bars sets the range for the whole export, overlays included.
    // If none does, first and end stay 0 and no rows are written.
    const auto drawn = std::find_if(figures.begin(), figures.end(),
                                    [](const CDrawTechKLine* figure) { return figure->GetShownCount() > 0; });
    if (drawn != figures.end()) {
        first = std::max((*drawn)->GetFirstBar(), 0);
        // The shown count can reach past the last bar: first bar 100, 50 shown and 120 bars in all
        // give an end of 120, so bars 100 to 119 are written.
        end = std::min((*drawn)->GetBarCount(), (*drawn)->GetFirstBar() + (*drawn)->GetShownCount());
    }
    const auto bounded = [end](const KLineDataBlock& block) { return std::min(end, block.GetBarCount()); };

    const int unit = ::GetPriceUnit(&stock.code);
    for (int bar = first; bar < bounded(*m_pMainBlock); ++bar) {
        AppendBar(text, m_pMainBlock->working[static_cast<std::size_t>(bar)], unit);
        for (const CTechAnalysisObj* owned : series) {
            const CString values = owned->GetBarText(bar, "\t");
            text.append(values.GetString(), static_cast<std::size_t>(values.GetLength()));
        }
        text += "\r\n";
    }

    if (!HasOverlays()) return text;
    text += kOverlayHeading;
    // The overlays start at index 1. One whose stock is not found is left out completely, heading
    // included.
    for (std::size_t i = 1; i < m_arrBlocks.size(); ++i) {
        const KLineDataBlock& overlay = *m_arrBlocks[i];
        const CStockInfo* overlayStock = FindStockByCode(&overlay.stock, FALSE);
        if (overlayStock == nullptr) continue;
        text += "\r\n";
        AppendHeading(text, *overlayStock);
        text += kBarTitles;
        text += "\r\n";
        const int overlayUnit = ::GetPriceUnit(&overlayStock->code);
        // Overlay bars are taken by the same index range as the main ones, not matched by date,
        // and are cut at the overlay's own bar count. They carry no series values.
        for (int bar = first; bar < bounded(overlay); ++bar) {
            AppendBar(text, overlay.working[static_cast<std::size_t>(bar)], overlayUnit);
            text += "\r\n";
        }
    }
    return text;
}

// Answers 1 when the file was written and -1 on failure; the graphics kind goes to the base class
// with its own answers. A missing main object fails without a message, unlike the other failures.
int CCutTechAnalysis::ExportText(LPCTSTR path, int kind, CKxView* view) {
    if (kind == kExportGraphics) return CCutBase::ExportData(path, kind, view);
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) {
        AfxMessageBox(kExportFailed);
        return -1;
    }
    if (GetZelMain(view != nullptr ? view->GetMainData() : nullptr) == nullptr) return -1;
    const std::string text = FormatExportText(*stock);
    if (text.empty() || path == nullptr || !plat::ReplaceFileContents(path, text)) {
        AfxMessageBox(kExportFailed);
        return -1;
    }
    return 1;
}
