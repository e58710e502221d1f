/*
 * Carries one selection condition through a job: it turns a period code into a history request,
 * reads each stock's bars and computes the formula's symbols over the engine's data. The results,
 * symbols and column ids sit in three parallel arrays that share an index and are rebuilt
 * together. PreparePeriod comes before ReadHistory, and names has to be set before the first
 * CalcConditionLines, because columns are numbered only during that first lookup.
 */
#include "formula/ConditionCalcState.h"

#include <cstring>

#include "comm/MarketVocabulary.h"
#include "comm/PacketTypes.h"
#include "disk/files/BarFiles.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CSelectCondition.h"
#include "formula/CValue.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobRecords.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/ResultColumnSet.h"

namespace {

constexpr std::int16_t kRequestEntries = 3;

bool IsOutputLine(const CValue* symbol) { return symbol != nullptr && symbol->TestFlags(CValue::kOutputLine) != 0; }

bool HasOutputLine(const CFormulaMap& symbols) {
    for (CObject* entry : symbols.Order()) {
        if (IsOutputLine(dynamic_cast<CValue*>(entry))) return true;
    }
    return false;
}

}  // namespace

ConditionCalcState::ConditionCalcState(CSelectCondition* condition) : condition(condition) {}

// Defined here because the header only declares the types its unique_ptr members own.
ConditionCalcState::~ConditionCalcState() = default;

void ConditionCalcState::PreparePeriod(int code) {
    period = code;
    WORD multiplier = 1;
    WORD unit = 0;
    const bool known = GetPeriodName(code, &multiplier, &unit, nullptr, nullptr) != 0;
    body.period = static_cast<std::int16_t>(multiplier);
    body.kind = known ? unit : 0;
    // An unknown code leaves before the header and flagBits are filled.
    if (!known) return;
    ::RequestHeader header;
    header.type = kPacketBars;
    header.count = kRequestEntries;
    // header_ holds kRequestHeaderSize bytes, so the struct must not grow beyond that.
    std::memcpy(header_, &header, sizeof header);
    flagBits = 1;
}

const KLineArray* ConditionCalcState::ReadHistory(const StockCode& code, DWORD option) {
    body.code = code;
    const KLineArray* bars = ReadLocalHistoryData(header_, &body, kReadAllRolled, option);
    // Missing and empty histories both come back as null, so one test is enough for the caller.
    return bars != nullptr && !bars->empty() ? bars : nullptr;
}

CValue* ConditionCalcState::AcquireFormulaLine(CalcEngine& engine, const CString& lineName, const CString& formulaName,
                                               int kind, int flags) {
    CString name = formulaName;
    name.MakeUpper();
    CExpression* expression = engine.AcquiredFormula(name, kind);
    if (expression == nullptr || expression->Variables() == nullptr) return nullptr;
    if (flags != 0) {
        RebuildLines(engine, *expression);
        if ((flags & kRegisterNames) != 0 && names != nullptr) RegisterNames(engine, *expression);
        // The last symbol is returned whether or not it is an output line itself.
        if (lineName.IsEmpty()) return symbols_.empty() ? nullptr : symbols_.back();
    }
    CString line = lineName;
    line.MakeUpper();
    int code = CExpression::kNotFound;
    auto* symbol = dynamic_cast<CValue*>(expression->ResolveName(line, code, -1));
    // The name may resolve to something other than a variable, or to a helper variable; both count
    // as not found.
    return code == CExpression::kVariable && IsOutputLine(symbol) ? symbol : nullptr;
}

void ConditionCalcState::RebuildLines(CalcEngine& engine, const CExpression& expression) {
    const CFormulaMap& symbols = *expression.Variables();
    if (!HasOutputLine(symbols)) {
        lines_.clear();
        symbols_.clear();
        lineIds_.clear();
        return;
    }
    const std::size_t count = symbols.Order().size();
    // Existing results are reused: with three held and five symbols, two are made; with five held
    // and two symbols, the resize below frees three. The result pointers of this class point at
    // these objects, so a freed one must not be read through them.
    while (lines_.size() < count) {
        lines_.push_back(std::make_unique<FormulaLineResult>());
        lines_.back()->contextWord = engine.Source().Id();
    }
    lines_.resize(count);
    symbols_.clear();
    // An entry that is not a CValue stays as null, which keeps the indexes in step with lines_.
    for (CObject* entry : symbols.Order()) symbols_.push_back(dynamic_cast<CValue*>(entry));
    lineIds_.assign(count, -1);
}

void ConditionCalcState::RegisterNames(CalcEngine& engine, const CExpression& expression) {
    const CFormulaMap& symbols = *expression.Variables();
    const int first = engine.CurrentLineId();
    for (std::size_t i = 0; i < symbols_.size(); ++i) {
        if (!IsOutputLine(symbols_[i])) continue;
        const CString line = symbols.KeyOf(symbols_[i]);
        CString shown;
        // Line "K" of formula "KDJ" is shown as "KDJ.K", while a line called "NONE" is shown as
        // plain "KDJ".
        if (line.CompareNoCase("NONE") == 0) {
            shown = expression.GetName();
        } else {
            shown.Format("%s.%s", expression.GetName().GetString(), line.GetString());
        }
        lineIds_[i] = engine.NextLineId();
        names->AddColumn(lineIds_[i], shown);
    }
    ColumnNotice notice;
    notice.firstId = first;
    notice.endId = engine.CurrentLineId();
    notice.columns = names.get();
    // Sent after the loop, so the receiver finds all the new columns in place.
    engine.Send(kCalcColumnsAdded, &notice);
}

void ConditionCalcState::AcquireLines(CalcEngine& engine, const CString& formulaName, int kind, const CString& first,
                                      const CString& second, const CString& third) {
    // Only this lookup passes flags; passing them again would rebuild the lines and number the
    // columns a second time.
    mainLine = AcquireFormulaLine(engine, first, formulaName, kind, kRegisterNames);
    secondLine = AcquireFormulaLine(engine, second, formulaName, kind, 0);
    thirdLine = AcquireFormulaLine(engine, third, formulaName, kind, 0);
    // Set even when a lookup failed, so a missing formula is not searched for again with each
    // stock.
    prepared = true;
}

int ConditionCalcState::CalcConditionLines(CalcEngine& engine, const CString& formulaName, int kind,
                                           const CString& first, const CString& second, const CString& third,
                                           int start, int count) {
    if (!prepared) AcquireLines(engine, formulaName, kind, first, second, third);
    if (mainLine == nullptr) return -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        FormulaLineResult& line = *lines_[i];
        CValue* symbol = symbols_[i];
        line.Resize(count - start, line.Count());
        // Separate tests, since one symbol may serve as main, second and third line at once.
        if (symbol == mainLine) mainResult = &line;
        if (symbol == secondLine) secondResult = &line;
        if (symbol == thirdLine) thirdResult = &line;
        if (symbol == nullptr) continue;
        symbol->CalculateLine(&line, 0, count, nullptr);
        // Only a valid value at the last bar is stored, and count >= 1 keeps the index from being
        // -1.
        if (names != nullptr && lineIds_[i] >= 0 && count >= 1 && !line.IsEmpty() &&
            IsFormulaValid(line.values[count - 1])) {
            names->SetNumber(lineIds_[i], line.values[count - 1]);
        }
    }
    // The last bar's index: 250 bars give 249. No bars give -1, the same answer as a missing main
    // line.
    return count - 1;
}
