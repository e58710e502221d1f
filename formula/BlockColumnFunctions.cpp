/*
 * Computes the columns of a block report from the quotes of the block's members.
 * FindBlockColumnFunction turns a column name into a function pointer; the caller then runs it
 * with the column's arguments, and the function writes its value and type code into the caller's
 * result and type, which must not be null. The members come from the source of the last argument,
 * and ForEachQuote feeds them to the sums. Columns that divide go through Ratio, which gives
 * kFormulaInvalid when no member contributed to the base.
 */
#include "formula/BlockColumnFunctions.h"

#include <string_view>
#include <vector>

#include "comm/TurnoverShareBase.h"
#include "formula/CExpressionNode.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaValue.h"
#include "formula/NowQuoteRecord.h"

namespace {

// The type code of a column whose value is the index of a member.
constexpr int kMemberIndex = 1;

using Members = std::vector<const CStockInfo*>;

// Only the last argument is looked at. A missing list, node or source gives null, which the
// callers treat as a block without members.
const Members* MembersOf(const ColumnArguments* arguments) {
    if (arguments == nullptr || arguments->empty()) return nullptr;
    const CExpressionNode* node = arguments->back();
    return node != nullptr && node->source != nullptr ? node->source->members : nullptr;
}

// Calls visit(quote) for every member that is a now-data record.
template <class Visit>
void ForEachQuote(const ColumnArguments* arguments, Visit visit) {
    const Members* members = MembersOf(arguments);
    if (members == nullptr) return;
    for (const CStockInfo* member : *members) {
        // The cast gives null for a null member and for other kinds of CStockInfo, so both are
        // passed over.
        if (const auto* quote = dynamic_cast<const NowQuoteRecord*>(member)) visit(*quote);
    }
}

// Guards ChangePercent: a reference price of 0 would divide by zero, and a last price of 0 would
// count as a fall of 100 percent.
bool HasChange(const NowQuoteRecord& quote) { return quote.last > 0 && quote.referencePrice > 0; }

// A last price of 1050 against a reference of 1000 gives 50 * 100 / 1000 = 5.
double ChangePercent(const NowQuoteRecord& quote) {
    return (static_cast<double>(quote.last) - quote.referencePrice) * 100.0 / quote.referencePrice;
}

FormulaValue* Number(FormulaValue* result, int* type, double value) {
    *type = kColumnNumber;
    result->value = value;
    return result;
}

// value / base, or no value without a base.
FormulaValue* Ratio(FormulaValue* result, int* type, double value, double base, double factor) {
    return Number(result, type, base != 0.0 ? value / base * factor : kFormulaInvalid);
}

// Each member weighs the same, whatever its size: changes of 5 and -1 percent give 2.
FormulaValue* MeanChange(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    double sum = 0.0;
    int counted = 0;
    ForEachQuote(arguments, [&](const NowQuoteRecord& quote) {
        if (!HasChange(quote)) return;
        sum += ChangePercent(quote);
        ++counted;
    });
    return Ratio(result, type, sum, counted, 1.0);
}

// Compares the block's total value now with its value at the reference prices, so large members
// weigh more. With 100 shares going from 10 to 11 and 300 staying at 10, the value goes from 4000
// to 4100, or 2.5 percent, where MeanChange gives 5.
FormulaValue* WeightedChange(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    double now = 0.0;
    double before = 0.0;
    ForEachQuote(arguments, [&](const NowQuoteRecord& quote) {
        if (!HasChange(quote) || quote.circulatingShares <= 0.0 || quote.priceDivisor <= 0) return;
        now += quote.circulatingShares * quote.last / quote.priceDivisor;
        before += quote.circulatingShares * quote.referencePrice / quote.priceDivisor;
    });
    return Ratio(result, type, now - before, before, 100.0);
}

// A plain sum, so a block without quotes shows 0 here and in Amount, not an invalid value.
FormulaValue* Volume(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    double sum = 0.0;
    ForEachQuote(arguments, [&](const NowQuoteRecord& quote) { sum += quote.volume; });
    return Number(result, type, sum);
}

FormulaValue* Amount(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    double sum = 0.0;
    ForEachQuote(arguments, [&](const NowQuoteRecord& quote) { sum += quote.amount; });
    return Number(result, type, sum);
}

// The percentage of quoted members with any volume, prices not considered: 3 of 4 give 75.
FormulaValue* TradedShare(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    int traded = 0;
    int members = 0;
    ForEachQuote(arguments, [&](const NowQuoteRecord& quote) {
        ++members;
        if (quote.volume > 0) ++traded;
    });
    return Ratio(result, type, traded, members, 100.0);
}

// As the stock table's turnover, in percent: each member's shares count as
// the table counts them, so a block of one stock shows the stock's figure.
FormulaValue* Turnover(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    double volume = 0.0;
    double shares = 0.0;
    ForEachQuote(arguments, [&](const NowQuoteRecord& quote) {
        if (quote.circulatingShares <= 0.0) return;
        // Each volume is multiplied by the member's own lot size before adding, as lot sizes may
        // differ within a block. Members without shares are left out of both sums.
        volume += static_cast<double>(quote.volume) * quote.lotSize;
        shares += TurnoverShareBase(quote.circulatingShares);
    });
    return Ratio(result, type, volume, shares, 0.0001);
}

// Total value over total earnings, not a mean of the members' ratios. Losses count and reduce the
// earnings: 100 shares at 20 earning 1 and 100 at 10 losing 0.5 give 3000 / 50 = 60. A member that
// fails the checks is missing from both sums, so they cover the same stocks.
FormulaValue* PriceEarnings(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    double value = 0.0;
    double earnings = 0.0;
    ForEachQuote(arguments, [&](const NowQuoteRecord& quote) {
        if (quote.circulatingShares <= 0.0 || quote.earningsPerShare == 0.0 || quote.priceDivisor <= 0 ||
            quote.last <= 0) {
            return;
        }
        value += quote.circulatingShares * quote.last / quote.priceDivisor;
        earnings += quote.circulatingShares * quote.earningsPerShare;
    });
    return Ratio(result, type, value, earnings, 1.0);
}

// The index of the member whose change is the largest (rising) or the
// smallest; the first of equals.
FormulaValue* Leader(FormulaValue* result, ColumnArguments* arguments, int* type, bool rising) {
    *type = kMemberIndex;
    // The invalid value also marks that no leader has been found yet, and it stays when no member
    // has a change.
    result->value = kFormulaInvalid;
    const Members* members = MembersOf(arguments);
    if (members == nullptr) return result;
    double best = 0.0;
    for (std::size_t i = 0; i < members->size(); ++i) {
        const auto* quote = dynamic_cast<const NowQuoteRecord*>((*members)[i]);
        if (quote == nullptr || !HasChange(*quote)) continue;
        const double change = ChangePercent(*quote);
        // The first candidate is taken without looking at best, whose starting 0 would otherwise
        // hide the leading riser of a block where every member fell. Changes of -3, -1 and -1 give
        // index 1 when rising.
        if (IsFormulaValid(result->value) && (rising ? change <= best : change >= best)) continue;
        best = change;
        // The index counts all members, including those skipped above, so it fits the member list
        // itself.
        result->value = static_cast<double>(i);
    }
    return result;
}

FormulaValue* LeadingRiser(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    return Leader(result, arguments, type, true);
}

FormulaValue* LeadingFaller(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    return Leader(result, arguments, type, false);
}

// A number, not the integer-text type: a block column of that type would
// be read as a member's index.
FormulaValue* MemberCount(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    // Counts the members with a quote record, which can be fewer than the list holds.
    int count = 0;
    ForEachQuote(arguments, [&](const NowQuoteRecord&) { ++count; });
    return Number(result, type, count);
}

struct NamedFunction {
    std::string_view name;
    ReportColumnFunction function;
};
// A new column needs only a function of this signature and an entry here.
constexpr NamedFunction kFunctions[] = {
    {"BK_ZHANGDIEFUDU", &MeanChange},  {"BK_Q_ZHANGDIEFUDU", &WeightedChange}, {"BK_VOL", &Volume},
    {"BK_AMOUNT", &Amount},            {"BK_DEAL", &TradedShare},             {"BK_HUANSHOULV", &Turnover},
    {"BK_SHIYING", &PriceEarnings},    {"BK_LINGZHANG", &LeadingRiser},       {"BK_LINGDIE", &LeadingFaller},
    {"BK_NUM", &MemberCount},
};

}  // namespace

ReportColumnFunction FindBlockColumnFunction(const CString& name) {
    // The comparison is exact, including case; an unknown name gives null, which the caller must
    // check before calling.
    const std::string_view wanted(name.GetString(), static_cast<std::size_t>(name.GetLength()));
    for (const NamedFunction& entry : kFunctions) {
        if (entry.name == wanted) return entry.function;
    }
    return nullptr;
}
