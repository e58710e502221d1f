/*
 * Keeps the built-in technical formulas as a table of source texts and turns its rows into
 * expressions stored in a formula map under kind prefix plus name. AddSystemFormulas puts each row
 * into a map it is given, uncompiled. FillSettingsFormulaTable instead works on the table from
 * ProgramFormulaTable, which sets up the shared objects and, if needed, the name tables first; it
 * adds just the rows that table lacks and compiles them. Both build their entries through
 * MakeSystemFormula, so a change to a row reaches both.
 */
#include "formula/FormulaSystemFormulas.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaNameTables.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"

namespace {

// One row of the table. The texts are plain pointers to string literals, and MakeSystemFormula
// hands them on to a new expression.
struct SystemFormula {
    const char* name;
    const char* description;
    // Text in the formula language. A statement may use the results of earlier ones and the
    // parameter names of the row: in MACD, DEA refers to DIF and MID, so both the order and the
    // spelling matter.
    const char* source;
    // Parameter names with their starting values. BETWEENOPEN starts with N = 1, so its N-1 is 0;
    // with N = 5 it is 4. The list merely refers to its elements, which live as long as the static
    // table; a copied row would still point at them.
    std::initializer_list<std::pair<const char*, double>> parameters;
    std::uint32_t flags = 0;
};

// A formula's flag: drawn over the main chart, in its prices.
constexpr std::uint32_t kMainChartOverlay = 0x8;

// The analysis reports hand every column formula the bar count N of the
// interval (some reports look the names up upper-cased).
const SystemFormula kSystemFormulas[] = {
    {"KLINE", "K线", "开盘:OPEN;最高:HIGH;最低:LOW;收盘:CLOSE;", {}},
    {"MA",
     "均线",
     "MA1:MA(CLOSE,P1);MA2:MA(CLOSE,P2);MA3:MA(CLOSE,P3);MA4:MA(CLOSE,P4);",
     {{"P1", 5}, {"P2", 10}, {"P3", 20}, {"P4", 60}},
     kMainChartOverlay},
    {"VOL", "成交量", "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,M1);MAVOL2:MA(VOLUME,M2);", {{"M1", 5}, {"M2", 10}}},
    {"MACD",
     "平滑异同移动平均线",
     "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
     {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}}},
    {"KDJ",
     "随机指标",
     "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
     {{"N", 9}, {"M1", 3}, {"M2", 3}}},
    {"RSI",
     "相对强弱指标",
     "LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;"
     "RSI2:SMA(MAX(CLOSE-LC,0),N2,1)/SMA(ABS(CLOSE-LC),N2,1)*100;"
     "RSI3:SMA(MAX(CLOSE-LC,0),N3,1)/SMA(ABS(CLOSE-LC),N3,1)*100;",
     {{"N1", 6}, {"N2", 12}, {"N3", 24}}},
    {"BOLL",
     "布林线",
     "BOLL:MA(CLOSE,M);UB:BOLL+2*STD(CLOSE,M);LB:BOLL-2*STD(CLOSE,M);",
     {{"M", 20}},
     kMainChartOverlay},
    {"OPI", "持仓量", "OPI:EXTRA;", {}},
    {"净值", "基金净值", "净值:EXTRA;", {}},
    {"OPEN", "开盘价", "OPEN;", {}},
    {"CLOSE", "收盘价", "CLOSE;", {}},
    {"HIGH", "最高价", "HIGH;", {}},
    {"LOW", "最低价", "LOW;", {}},
    {"AMOUNT", "成交额", "AMOUNT;", {}},
    {"TLFX", "套利分析", "TLFX:CLOSE;", {}},
    {"ZHANGDIEFUDU", "N日涨跌幅(%)", "ZHANGDIEFUDU:(CLOSE-REF(CLOSE,N))/REF(CLOSE,N)*100;", {{"N", 1}}},
    {"HUANSHOULV", "N日换手率(%)", "HUANSHOULV:SUM(VOL,N)/CAPITAL;", {{"N", 1}}},
    {"QIANGDU",
     "N日相对大盘强度(%)",
     "QIANGDU:(CLOSE/REF(CLOSE,N)-\"1A0001$CLOSE\"/REF(\"1A0001$CLOSE\",N))*100;",
     {{"N", 1}}},
    {"ZHENGDANGFUDU", "N日震荡幅度(%)", "ZHENGDANGFUDU:(HHV(HIGH,N)-LLV(LOW,N))/REF(CLOSE,N)*100;", {{"N", 1}}},
    {"LIANGBIFUDU", "N日成交量与前N日之比", "LIANGBIFUDU:SUM(VOL,N)/REF(SUM(VOL,N),N);", {{"N", 1}}},
    {"BETWEENOPEN", "区间开盘价", "BETWEENOPEN:REF(OPEN,N-1);", {{"N", 1}}},
    {"BETWEENCLOSE", "区间收盘价", "BETWEENCLOSE:CLOSE;", {{"N", 1}}},
    {"BETWEENLOW", "区间最低价", "BETWEENLOW:LLV(LOW,N);", {{"N", 1}}},
    {"BETWEENHIGH", "区间最高价", "BETWEENHIGH:HHV(HIGH,N);", {{"N", 1}}},
    {"BETWEENVOL", "区间成交量", "BETWEENVOL:SUM(VOL,N);", {{"N", 1}}},
    {"BETWEENAMOUNT", "区间成交额", "BETWEENAMOUNT:SUM(AMOUNT,N);", {{"N", 1}}},
    {"BETWEENSHICHANGBILI",
     "区间成交额占大盘比例(%)",
     "BETWEENSHICHANGBILI:SUM(AMOUNT,N)/SUM(\"1A0001$AMOUNT\",N)*100;",
     {{"N", 1}}},
    {"BETWEENBEGINDATE", "区间开始日期", "BETWEENBEGINDATE:REF(DATE,N-1);", {{"N", 1}}},
    {"BETWEENENDDATE", "区间结束日期", "BETWEENENDDATE:DATE;", {{"N", 1}}},
};

// Builds a new, uncompiled entry on every call, so no two maps share an expression. Ownership
// passes inward by move: each parameter to the expression, the expression to the returned symbol.
std::unique_ptr<CExpValue> MakeSystemFormula(const SystemFormula& formula) {
    auto expression = std::make_unique<CExpression>();
    expression->SetName(formula.name);
    expression->SetKind(CExpression::kTechnical);
    expression->SetDescription(formula.description);
    expression->SetSource(formula.source);
    expression->SetFlags(formula.flags);
    // Parameters are added in the order of the row, so MA gets P1 = 5, P2 = 10, P3 = 20 and P4 =
    // 60.
    for (const auto& [name, value] : formula.parameters) {
        auto parameter = std::make_unique<CNumericValue>();
        parameter->SetValue(value);
        expression->AddParameter(name, std::move(parameter));
    }
    auto symbol = std::make_unique<CExpValue>();
    symbol->SetExpression(std::move(expression));
    return symbol;
}

}  // namespace

void AddSystemFormulas(CFormulaMap& formulas) {
    for (const SystemFormula& formula : kSystemFormulas) {
        // The kind prefix is part of the key and must match the one used in
        // FillSettingsFormulaTable. There is no check here for a formula already stored under that
        // key.
        formulas.Set(CFormulaMap::KindPrefix(CExpression::kTechnical) + formula.name, MakeSystemFormula(formula));
    }
}

CFormulaMap* ProgramFormulaTable() {
    // Built on the first call and kept until the program ends, since the installed name tables
    // outlast this call.
    static FormulaLibrary library;
    PublicFormulaObjects& objects = GetPublicFormulaObjects();
    // Must come before the table is fetched, because the table belongs to the shared objects.
    // GetPublicData must not return null here, as its result is dereferenced.
    objects.InitSharedObjects(*GetPublicData(), {});
    CFormulaMap* table = objects.GetFormulaTable(0);
    // Name tables that already have formulas are left alone. A null table installs nothing and is
    // returned as null, which callers have to check.
    if (GlobalFormulaNames().formulas == nullptr && table != nullptr) library.Install(*table);
    return table;
}

int FillSettingsFormulaTable() {
    CFormulaMap* table = ProgramFormulaTable();
    if (table == nullptr) return 0;
    int added = 0;
    for (const SystemFormula& formula : kSystemFormulas) {
        // A technical formula already present under this name is kept as it is and not counted, so
        // the call returns 0 when the table has them all.
        if (table->LookupFormula(formula.name, CExpression::kTechnical) != nullptr) continue;
        std::unique_ptr<CExpValue> entry = MakeSystemFormula(formula);
        // Compiled before it is moved into the table; after the move, entry is empty and can no
        // longer be used.
        entry->GetExpression()->Compile();
        table->Set(CFormulaMap::KindPrefix(CExpression::kTechnical) + formula.name, std::move(entry));
        ++added;
    }
    // The common indicators the user chose last time are formulas of this table.
    if (GetFormulaMap().Order().empty()) RestoreCommonIndicators(*table);
    // Counts the system formulas added above, not the common indicators restored.
    return added;
}
