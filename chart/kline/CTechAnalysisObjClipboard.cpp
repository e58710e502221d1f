// A series' bars and line values on the clipboard as tab-separated GBK
// text a spreadsheet takes: the selected bars of its figure, or all bars.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "foundation/ValueText.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/win/ClipboardApi.h"

namespace {

constexpr char kTimeTitle[] = " 时  间  \t";
constexpr char kCopiedBarTitles[] = "开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";
constexpr int kDefaultPriceUnit = 1000;
constexpr short kDefaultPriceDecimals = 2;

// The cell is appended by the length snprintf reports, so no terminator enters the text; a
// negative result, its sign of failure, counts as 0 and appends nothing.
void AppendFormatted(std::string& text, const char* format, auto value) {
    char cell[64];
    const int length = std::snprintf(cell, sizeof cell, format, value);
    text.append(cell, static_cast<std::size_t>(std::max(length, 0)));
}

// The text on the clipboard as CF_TEXT; false when the clipboard could
// not be opened or emptied, the block not made or the text refused. The
// clipboard is closed again on every path that opened it.
bool PlaceOnClipboard(const std::string& text) {
    if (!::OpenClipboard(HWND())) return false;
    bool placed = false;
    if (::EmptyClipboard()) {
        // The extra byte holds the terminating zero by which readers of CF_TEXT find the end of
        // the text.
        const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        void* bytes = block ? ::GlobalLock(block) : nullptr;
        if (bytes != nullptr) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            ::GlobalUnlock(block);
            placed = static_cast<bool>(::SetClipboardData(CF_TEXT, block));
        }
        // Once SetClipboardData succeeds the block belongs to the system and must not be freed
        // here; after a failed lock or a refusal it is still ours.
        if (!placed && block) ::GlobalFree(block);
    }
    ::CloseClipboard();
    return placed;
}

}  // namespace

// A series without lines also copies its bars, since its rows would otherwise hold nothing but the
// time.
bool CTechAnalysisObj::CopiesBars() const { return IsKLine() || m_lines.empty(); }

void CTechAnalysisObj::AppendLineTitles(std::string& text) const {
    if (IsKLine()) return;
    for (const auto& line : m_lines) {
        const CString& title = line->name.IsEmpty() ? m_ref.formulaName : line->name;
        text.append(title.GetString(), static_cast<std::size_t>(title.GetLength()));
        text += '\t';
    }
}

// A line shorter than the bars, or an invalid value, still gets its tab, so later values stay
// under the titles AppendLineTitles wrote in the same order.
void CTechAnalysisObj::AppendLineValues(std::string& text, int bar) const {
    if (IsKLine()) return;
    for (const auto& line : m_lines) {
        if (bar < line->Count() && IsFormulaValid(line->values[bar])) AppendFormatted(text, "%f", line->values[bar]);
        text += '\t';
    }
}

// The selection comes from the figure passed in, the bars from the data block of the owner.
int CTechAnalysisObj::CopyToClipboard(CDrawTechKLine* figure) {
    if (figure == nullptr) return 0;
    // With a selection end of 10 and 5 selected bars, last is 12 and first is 7, so bars 7 to 11
    // are copied.
    int last = static_cast<int>(figure->GetSelectionEnd() + 2.0f);
    int count = static_cast<int>(figure->GetSelectedCount());
    if (count < 1) return 0;
    const int end = figure->GetEndIndex();
    int first = last - count;
    if (first >= end) return 0;
    first = std::max(first, 0);
    // end is one past the figure's last bar; if it is 10 in that example, last becomes 9 and count
    // 3, leaving bars 7 to 9.
    last = std::min(last, end - 1);
    count = std::min(count, last - first + 1);
    const CDrawTechKLine* owner = FigureOr(nullptr);
    const KLineDataBlock* block = owner != nullptr ? owner->GetDataBlock() : nullptr;
    if (block == nullptr || count < 1) return 0;
    // Bars past the data are not read, whatever the figure counts.
    count = std::min(count, block->GetBarCount() - first);
    if (count < 1) return 0;

    const CCutTechAnalysis* region = figure->GetTechRegion();
    const CStockInfo* stock = region != nullptr ? region->GetStockInfo() : nullptr;
    int unit = stock != nullptr ? GetPriceUnit(&stock->code) : kDefaultPriceUnit;
    if (unit == 0) unit = kDefaultPriceUnit;
    const auto decimals = stock != nullptr ? static_cast<short>(GetPriceDecimals(&stock->code)) : kDefaultPriceDecimals;

    std::string text = kTimeTitle;
    text += kCopiedBarTitles;
    AppendLineTitles(text);
    text += "\r\n";
    for (int b = first; b < first + count; ++b) {
        const KLineRecord& bar = block->working[static_cast<std::size_t>(b)];
        AppendFormatted(text, "%u\t", static_cast<unsigned>(bar.time));
        for (const std::int32_t price : {bar.open, bar.high, bar.low, bar.close}) {
            // The formatter's first character is its sign slot.
            const CString shown = FormatIntText(price, 0, unit, decimals, 0);
            // An empty result has no slot to skip: the offset is then 0, so the read stays inside
            // the string.
            text.append(shown.GetString() + std::min(shown.GetLength(), 1));
            text += '\t';
        }
        AppendFormatted(text, "%u\t", bar.volume);
        AppendFormatted(text, "%d\t", bar.amount);
        AppendLineValues(text, b);
        text += "\r\n";
    }
    if (!PlaceOnClipboard(text)) return 0;
    CString message;
    // The times come from first and count as clipped above, so the message names the bars really
    // copied, not a wider selection.
    message.Format("已复制%u至%u数据到剪贴板上!", static_cast<unsigned>(block->working[first].time),
                   static_cast<unsigned>(block->working[first + count - 1].time));
    AfxMessageBox(message, MB_OK);
    return 1;
}

int CTechAnalysisObj::CopyAllToClipboard(int id, LPARAM argument) {
    (void)id, (void)argument;
    const CDrawTechKLine* owner = FigureOr(nullptr);
    const KLineDataBlock* block = owner != nullptr ? owner->GetDataBlock() : nullptr;
    if (block == nullptr) return 0;
    const bool bars = CopiesBars();
    // Lines can be sized for more bars than the block holds: 500 against 480 gives 480 rows. With
    // no bars the title row alone is placed.
    const int count = std::min(bars ? block->GetBarCount() : m_nBarCount, block->GetBarCount());
    std::string text = kTimeTitle;
    AppendLineTitles(text);
    // bars is true only when AppendLineTitles and AppendLineValues add nothing, so bar columns and
    // line columns never meet in one table and their order cannot disagree.
    if (bars) text += kCopiedBarTitles;
    text += "\r\n";
    for (int b = 0; b < count; ++b) {
        const KLineRecord& bar = block->working[static_cast<std::size_t>(b)];
        AppendFormatted(text, "%u\t", static_cast<unsigned>(bar.time));
        if (bars) {
            // Prices go out as the stored integers here, without the unit and decimals
            // CopyToClipboard applies.
            for (const std::int32_t value : {bar.open, bar.high, bar.low, bar.close}) AppendFormatted(text, "%d\t", value);
            AppendFormatted(text, "%u\t", bar.volume);
            AppendFormatted(text, "%d\t", bar.amount);
        }
        AppendLineValues(text, b);
        text += "\r\n";
    }
    if (!PlaceOnClipboard(text)) return 0;
    AfxMessageBox("数据已复制到剪贴板上！", MB_OK);
    return 1;
}
