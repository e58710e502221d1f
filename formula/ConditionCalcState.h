#pragma once
// The working record of one selection condition during a job: the lines of
// its formula computed for the current stock, the line objects looked up
// once per job, its history request and its hits.

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/RequestHeader.h"
#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "formula/SelectionHit.h"
#include "platform/base/CString.h"

class CExpression;
class CSelectCondition;
class CStockInfo;
class CValue;
class CalcEngine;
class FormulaLineResult;
class ResultColumnSet;

class ConditionCalcState {
public:
    // AcquireFormulaLine flags.
    static constexpr int kRegisterNames = 0x1;
    static constexpr int kRebuildLines = 0x2;
    // The header of a history request: type 0x0402, count 3.
    static constexpr int kRequestHeaderBytes = kRequestHeaderSize;

    explicit ConditionCalcState(CSelectCondition* condition);
    ~ConditionCalcState();
    ConditionCalcState(const ConditionCalcState&) = delete;
    ConditionCalcState& operator=(const ConditionCalcState&) = delete;

    // Fills the request from a period code (1-10); any other code leaves
    // it unprepared.
    void PreparePeriod(int code);
    const std::uint8_t* RequestHeader() const { return header_; }
    // The stock's bars of the request, null when there are none; option
    // goes to the reader.
    const KLineArray* ReadHistory(const StockCode& code, DWORD option);

    // The output line of the formula named lineName (upper-cased), or
    // with an empty name and non-zero flags its last symbol; null when
    // the formula or the line is not found. Non-zero flags rebuild the
    // line results; kRegisterNames also numbers the output lines into the
    // name map and announces them.
    CValue* AcquireFormulaLine(CalcEngine& engine, const CString& lineName, const CString& formulaName, int kind,
                               int flags);
    // Looks up the main line (numbering its formula's output lines) and
    // the second and third line once per job.
    void AcquireLines(CalcEngine& engine, const CString& formulaName, int kind, const CString& first,
                      const CString& second, const CString& third);
    // Computes every line over bars [start, count) of the engine's data
    // (the line objects are looked up on first use): count - 1, or -1
    // without a main line.
    int CalcConditionLines(CalcEngine& engine, const CString& formulaName, int kind, const CString& first,
                           const CString& second, const CString& third, int start, int count);
    void AddHit(int date, int index) { hits.push_back({date, index}); }

    CSelectCondition* condition;
    FormulaLineResult* mainResult = nullptr;
    FormulaLineResult* secondResult = nullptr;
    FormulaLineResult* thirdResult = nullptr;
    CValue* mainLine = nullptr;
    CValue* thirdLine = nullptr;
    CValue* secondLine = nullptr;
    bool prepared = false;
    // Where the formula's output lines are numbered, or null.
    std::unique_ptr<ResultColumnSet> names;
    BarRequestSpec body{};
    // The period code the request was prepared from.
    int period = -1;
    // Handed to the data source with the bars; 0 keeps its divisor.
    int volumeDivisor = 0;
    std::uint32_t flagBits = 0;
    int result = 0;
    SelectionHitList hits;
    // Intelligent selection: the stocks that met the condition.
    std::vector<const CStockInfo*> hitStocks;

private:
    void RebuildLines(CalcEngine& engine, const CExpression& expression);
    void RegisterNames(CalcEngine& engine, const CExpression& expression);

    std::uint8_t header_[kRequestHeaderBytes] = {};
    std::vector<std::unique_ptr<FormulaLineResult>> lines_;
    std::vector<CValue*> symbols_;
    // The name-map id of each line, -1 when it has none.
    std::vector<int> lineIds_;
};
