/*
 * Runs one indicator formula over a list of stocks or names and passes each output line's values
 * to the virtual ShowResults. SetFormula has to succeed first: it fills m_lines with one entry per
 * formula symbol, and ComputeItem later pairs symbols and lines by that same index. RunOver drives
 * the loop, and for each item ComputeItem loads the bars into the shared m_source before it
 * calculates. The owner window is told of the start, each finished item and the end, and its
 * answer to the start message is the flag through which it can end the run.
 */
#include "grid/CGridIndicatorHelper.h"

#include <cstdlib>
#include <ctime>

#include "foundation/CPublicData.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CKxDataSource.h"
#include "formula/CNumericValue.h"
#include "formula/CValue.h"
#include "formula/FormulaDataWindow.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaText.h"
#include "formula/PublicFormulaObjects.h"
#include "formula/SourceStockRecord.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr WPARAM kProgressCode = 2;
// Each kind is a single bit of the low byte, because SetFormula stores it there beside the setup
// flags of the high byte.
constexpr int kFormulaKinds[] = {1, 2, 4, 8};

bool IsFormulaKind(int kind) {
    for (const int known : kFormulaKinds) {
        if (known == kind) return true;
    }
    return false;
}

bool IsOutput(const CObject* entry) {
    const auto* symbol = dynamic_cast<const CValue*>(entry);
    return symbol != nullptr && symbol->TestFlags(CValue::kOutputLine) != 0;
}

// Positions of a line's drawing attributes ("A:X,COLORRED,...") and
// their bounds.
enum LineAttribute { kStyleAttribute, kColourAttribute, kKindAttribute, kWidthAttribute, kLabelAttribute };
constexpr int kMaxKind = 5;
constexpr int kMaxWidth = 10;

// The result -1 covers a missing position, an entry that is no CValue and an invalid number alike,
// so callers treat it as "not written". A fraction is cut off: 2.9 gives 2.
int AttributeValue(const CFormulaMap& attributes, int position) {
    const auto& order = attributes.Order();
    if (position >= static_cast<int>(order.size())) return -1;
    auto* value = dynamic_cast<CValue*>(order[static_cast<std::size_t>(position)]);
    const double number = value != nullptr ? value->GetValue(nullptr) : kFormulaInvalid;
    return IsFormulaValid(number) ? static_cast<int>(number) : -1;
}

// The line's drawing attributes as its formula writes them: a colour of
// -1 keeps the table's, a style of -1 is the plain output line.
void ApplyAttributes(FormulaLineResult& line, CValue& symbol) {
    auto* expression = dynamic_cast<CExpValue*>(&symbol);
    const CFormulaMap* attributes = expression != nullptr ? expression->Parameters() : nullptr;
    if (attributes == nullptr) return;
    if (const int colour = AttributeValue(*attributes, kColourAttribute); colour != -1) {
        line.lineStyle.colour = static_cast<COLORREF>(colour);
    }
    // ReplaceStyle sets the whole word, so the output bit is added again here; without it
    // RunOverNames would no longer count the line.
    if (const int style = AttributeValue(*attributes, kStyleAttribute); style != -1) {
        line.ReplaceStyle(static_cast<std::uint32_t>(style) | CGridIndicatorHelper::kOutputLine);
    }
    const int kind = AttributeValue(*attributes, kKindAttribute);
    // Out-of-range values fall back to 0 instead of the nearest bound: kind 5 stays 5, while 6 and
    // the -1 of a missing attribute both give 0. The width below follows the same rule with 10 as
    // its bound.
    line.lineStyle.penStyle = kind > kMaxKind || kind < 0 ? 0 : kind;
    const int width = AttributeValue(*attributes, kWidthAttribute);
    line.lineStyle.penWidth = width > kMaxWidth || width < 0 ? 0 : width;
    const int label = AttributeValue(*attributes, kLabelAttribute);
    line.word16 = label < 0 ? 0 : static_cast<std::uint16_t>(label);
}

}  // namespace

CGridIndicatorHelper::CGridIndicatorHelper()
    : m_source(std::make_unique<CKxDataSource>(nullptr, CKxDataSource::kDefaultFlags)) {}

// Stop is called here because the base destructor runs only after m_source and m_lines are
// destroyed, and a run still going on the thread uses both.
CGridIndicatorHelper::~CGridIndicatorHelper() { Stop(); }

// Windows gives the same id to every caller that registers this string, so the owner can recognise
// the message by registering the name itself.
UINT CGridIndicatorHelper::ProgressMessage() {
    static const UINT message = RegisterWindowMessage("ZEL_DOWNLOADDATA_MSG");
    return message;
}

CString CGridIndicatorHelper::ParameterText(const CExpression& formula) {
    const CFormulaMap* parameters = formula.ParameterMap();
    if (parameters == nullptr || parameters->Order().empty()) return CString();
    CString text;
    // Entries that are not numeric are skipped without leaving a gap, since the comma is added
    // only once some text stands before it.
    for (CObject* entry : parameters->Order()) {
        auto* parameter = dynamic_cast<CNumericValue*>(entry);
        if (parameter == nullptr) continue;
        CString value;
        value.Format("%.3f", parameter->GetValue(nullptr));
        if (!text.IsEmpty()) text += ",";
        text += TrimNumberText(value);
    }
    return text.IsEmpty() ? CString() : "(" + text + ")";
}

bool CGridIndicatorHelper::SetFormula(const CString& name, int kind) {
    m_indicator.formulaName.Empty();
    if (name.IsEmpty() || !IsFormulaKind(kind)) return false;
    // The high byte is kept and the low byte replaced by the new kind. kPendingSetup goes on here
    // and is cleared only at the successful end, so every early return past this point leaves the
    // setup marked as pending.
    m_indicator.ReplaceFlags(static_cast<std::uint16_t>((m_indicator.flags & 0xFF00) | kind | kPendingSetup));
    const PublicFormulaObjects& objects = GetPublicFormulaObjects();
    const CExpression* formula = objects.FindFormula(name, kind);
    if (formula != nullptr && !formula->GetDescription().IsEmpty()) {
        m_indicator.secondText = formula->GetDescription();
        m_indicator.SetFlagBits(kDescribed);
    }
    const CFormulaMap* symbols = objects.FindFormulaData(name, kind);
    if (symbols == nullptr || symbols->Order().empty()) return false;
    int outputs = 0;
    for (const CObject* entry : symbols->Order()) outputs += IsOutput(entry) ? 1 : 0;
    if (outputs == 0) {
        m_lines.clear();
        m_indicator.formulaName = name;
        return false;
    }
    const std::size_t count = symbols->Order().size();
    // Symbols that are not outputs get a slot too, which keeps line i beside symbol i. Lines of an
    // earlier formula are reused, and only the new, still null slots are allocated.
    m_lines.resize(count);
    for (auto& line : m_lines) {
        if (line == nullptr) line = std::make_unique<FormulaLineResult>();
    }
    if (GetPublicData()->GetIndicatorLineColors().size() < count) std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_indicator.thirdText = formula != nullptr ? ParameterText(*formula) : CString();
    for (std::size_t i = 0; i < count; ++i) {
        CObject* entry = symbols->Order()[i];
        FormulaLineResult& line = *m_lines[i];
        if (!IsOutput(entry)) {
            // A reused line may still carry the output bit of the formula before; clearing it
            // keeps the line out of the count in RunOverNames.
            line.ReplaceStyle(0);
            continue;
        }
        const auto* symbol = dynamic_cast<const CValue*>(entry);
        line.name = symbol->TestFlags(kAnonymousLine) != 0 ? CString() : symbols->KeyOf(entry);
        line.ReplaceStyle(kOutputLine);
        line.contextWord = m_source->Id();
        // A line of this name stays an output line but takes neither a table colour nor the
        // formula's drawing attributes.
        if (line.name == "REFLINE") continue;
        if (const ColorItem* colour = GetPublicData()->GetIndicatorLineColor(static_cast<int>(i))) {
            line.lineStyle.colour = colour->colour;
        }
        // Applied after the table's colour so that a colour written in the formula wins.
        ApplyAttributes(line, *const_cast<CValue*>(symbol));
    }
    // Name and flag are settled before the virtual call below, so an override that reads
    // Indicator() finds the finished state.
    m_indicator.formulaName = name;
    m_indicator.ClearFlagBits(kPendingSetup);
    SetIndicatorColumns(m_lines);
    return true;
}

// Calculates the formula for one item. A record whose market type is 0 loads no bars, and the
// lines are then calculated on whatever m_source already holds. ShowResults without a line frames
// the work: once before the first item's values and once after the last item's.
void CGridIndicatorHelper::ComputeItem(const RunRecord& record, int index, int flags) {
    if ((flags & kRunItem) != 0 && record.code.marketType != 0) LoadBars(record.code);
    const int kind = m_indicator.Kind();
    const CFormulaMap* symbols = GetPublicFormulaObjects().FindFormulaData(m_indicator.formulaName, kind);
    if (symbols == nullptr) return;
    if ((flags & (1 | kFirstItem)) != 0) {
        ShowResults(-1, nullptr, index, 0, flags);
        if (m_indicator.TestFlags(kPendingSetup) != 0) SetFormula(m_indicator.formulaName, kind);
    }
    // Counts the output lines only: if symbols 0 and 2 are outputs and symbol 1 is not,
    // ShowResults gets the counters 0 and 1.
    int counter = 0;
    for (std::size_t i = 0; i < symbols->Order().size() && i < m_lines.size(); ++i) {
        if (m_continue != nullptr && *m_continue == 0) break;
        auto* symbol = dynamic_cast<CValue*>(symbols->Order()[i]);
        if (symbol == nullptr || !IsOutput(symbol)) continue;
        FormulaLineResult& line = *m_lines[i];
        // One value per bar of the stock.
        line.Resize(m_source->Count(), line.Count());
        symbol->CalculateLine(&line, 0, m_source->Count(), nullptr);
        ShowResults(index, &line, index, counter++, flags);
    }
    if ((flags & (1 | kLastItem)) != 0) ShowResults(-1, nullptr, index, 0, flags);
}

void CGridIndicatorHelper::LoadBars(const StockCode& code) {
    SourceStockRecord stock;
    stock.code = code;
    stock.period = m_source->Period();
    m_source->SetStockCode(&stock, stock.period);
    m_source->ForgetFinance();
    // The bars come from the data window, as every formula's do.
    const auto* bars = reinterpret_cast<const KLineArray*>(RequestFormulaData(kFormulaRequestDayBars, &stock));
    const int count = bars != nullptr ? static_cast<int>(bars->size()) : 0;
    const auto unit = static_cast<int>(RequestFormulaData(kFormulaRequestPriceUnit, &code));
    const auto decimals = static_cast<int>(RequestFormulaData(kFormulaRequestDecimals, &code));
    // A null answer and an empty array both end up as a null pointer with count 0, so data() is
    // never called on a missing array.
    m_source->SetKLineData(count > 0 ? bars->data() : nullptr, count, 1, 0, unit, decimals, false);
}

// SendMessage returns only when the owner has handled the message, which is why the record may
// live on the caller's stack; the owner must not keep the pointer. Without a valid window the
// answer is 0, and RunOver then has no owner flag to watch.
LRESULT CGridIndicatorHelper::SendProgress(const ProgressRecord& record) const {
    if (!::IsWindow(m_owner)) return 0;
    return ::SendMessage(m_owner, ProgressMessage(), kProgressCode, reinterpret_cast<LPARAM>(&record));
}

template <class Item>
void CGridIndicatorHelper::RunOver(const std::vector<Item>& items, RunRecord& record, int linesPerItem) {
    ProgressRecord start;
    start.phase = kPhaseStart;
    auto* flag = reinterpret_cast<int*>(SendProgress(start));
    // The run itself sets the owner's integer to 1, and the owner writes 0 to end it. The integer
    // must outlive the run, as it is read before each item and each line.
    if (flag != nullptr) *flag = 1;
    SetContinueFlag(flag);
    const int total = static_cast<int>(items.size()) * linesPerItem;
    int last = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if ((m_continue != nullptr && *m_continue == 0) || StopSignalled(kStopPoll)) break;
        Fill(record, items[i]);
        // Three items get 0x12, 0x10 and 0x14; a single item is both first and last and gets 0x16.
        const int flags = kRunItem | (i == 0 ? kFirstItem : 0) | (i + 1 == items.size() ? kLastItem : 0);
        ComputeItem(record, static_cast<int>(i), flags);
        // The index counts lines, not items: four names with three output lines make a total of 12
        // and the indexes 0, 3, 6 and 9.
        last = static_cast<int>(i) * linesPerItem;
        ProgressRecord running;
        running.phase = kPhaseRunning;
        running.total = total;
        running.index = last;
        SendProgress(running);
    }
    // Sent after an early break and for an empty list as well, so each start message is matched by
    // an end.
    ProgressRecord end;
    end.phase = kPhaseEnd;
    end.total = total;
    end.index = last;
    SendProgress(end);
    m_source->SetStockCode(nullptr, m_source->Period());
}

void CGridIndicatorHelper::RunOverStocks(const std::vector<StockCode>& stocks, RunRecord record) {
    RunOver(stocks, record, 1);
}

void CGridIndicatorHelper::RunOverNames(const std::vector<CString>& names, RunRecord record) {
    int lines = 0;
    // The count comes from m_lines, so the formula has to be set before the run; with no lines the
    // reported total is 0.
    for (const auto& line : m_lines) lines += line->TestStyle(kOutputLine) != 0 ? 1 : 0;
    RunOver(names, record, lines);
}
