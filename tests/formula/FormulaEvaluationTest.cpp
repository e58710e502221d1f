/*
 * Checks how compiled formulas are evaluated over bars: how lines are filled and lent to later
 * lines, which data source they read, and how quoted references reach other formulas and other
 * stocks. A test compiles source text into an expression, or lets the fixture's Evaluate and Lines
 * do so, and compares the resulting series with values worked out from the fixture's bars. The
 * tests on other stocks also keep a data window stub alive, which supplies the bars of the stocks
 * that are not shown. The expected values count on the fixture's twelve bars, so changing those
 * bars changes many expectations here.
 */
#include <tuple>

#include "disk/files/BarFiles.h"
#include "formula/CExpValue.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "platform/base/ByteWriter.h"
#include "tests/formula/FormulaBarFixture.h"
#include "tests/formula/FormulaDataWindowStub.h"

namespace {

using FormulaEvaluationTest = FormulaBarTest;

std::vector<double> Times(const std::vector<double>& values, double factor) {
    std::vector<double> result;
    for (double value : values) result.push_back(value * factor);
    return result;
}

// The caller's vector owns the expression through a pointer, so the returned reference stays good
// when the vector grows. A compile error is reported with EXPECT because ASSERT needs a function
// returning void.
CExpression& Compiled(std::vector<std::unique_ptr<CExpression>>& keep, const char* text) {
    auto& expression = keep.emplace_back(std::make_unique<CExpression>());
    expression->SetSource(text);
    EXPECT_EQ(expression->CompileAndCount(), 0) << text;
    return *expression;
}

TEST_F(FormulaEvaluationTest, LinesBorrowTheSeriesOfEarlierLines) {
    CExpression& expression = Compiled(expressions_, "A:=C*2;B:A+1;");
    auto lines = Lines(expression);
    const std::vector<double> doubled = Times(Series(CKxDataSource::kClose), 2);
    EXPECT_EQ(lines["A"], doubled);
    ASSERT_EQ(lines["B"].size(), doubled.size());
    EXPECT_DOUBLE_EQ(lines["B"][3], doubled[3] + 1);

    CExpressionNode name(FormulaOp::Name);
    name.text = "A";
    auto* variable = dynamic_cast<CExpValue*>(expression.FindVariable("A"));
    {
        EvalValue record;
        EXPECT_EQ(expression.Evaluate(&name, &record), kFormulaSeriesMarker);
        EXPECT_NE(record.TestFlags(EvalValue::kBorrowed), 0u);
        // Equal pointers, not just equal values, show that the record lends the line's own storage
        // and copies nothing.
        EXPECT_EQ(record.Series(), variable->LineValues());
    }
    // The borrowing record is gone; the line is intact.
    EXPECT_EQ((*variable->LineValues())[3], doubled[3]);

    EvalValue single(EvalValue::kSingleBar);
    // In single-bar mode the same node gives the plain number of bar 3 instead of the series
    // marker, and the record holds no series at all.
    single.barIndex = 3;
    EXPECT_EQ(expression.Evaluate(&name, &single), doubled[3]);
    EXPECT_EQ(single.Series(), nullptr);
}

TEST_F(FormulaEvaluationTest, CalculateLineFillsWholeOrSizedLines) {
    // X is a series, Y a constant, and Z the literal 2147483647, which evaluates to no value; the
    // three take different ways through CalculateLine.
    CExpression& expression = Compiled(expressions_, "X:C*2;Y:5;Z:2147483647;");
    auto symbol = [&](const char* name) { return expression.FindVariable(name); };
    const std::vector<double> doubled = Times(Series(CKxDataSource::kClose), 2);

    // A whole new line takes the result's length, and extra a copy.
    FormulaLineResult whole;
    EvalValue extra;
    EXPECT_EQ(symbol("X")->CalculateLine(&whole, 0, 0, &extra), 1);
    EXPECT_EQ(LineValues(whole), doubled);
    EXPECT_EQ(whole.Capacity(), 12 + FormulaLineResult::kSpareElements);
    EXPECT_EQ(std::vector<double>(extra.Data(), extra.Data() + extra.Count()), doubled);

    // A sized line changes in [start, end) only.
    FormulaLineResult sized;
    sized.Resize(12, 0);
    symbol("X")->CalculateLine(&sized, 4, 8, nullptr);
    // Bars 0 to 3 and 8 to 11 must keep the invalid marker, since only bars 4 to 7 are computed.
    std::vector<double> expected(12, kFormulaInvalid);
    std::copy(doubled.begin() + 4, doubled.begin() + 8, expected.begin() + 4);
    EXPECT_EQ(LineValues(sized), expected);
    // Writing the constant into bars 0 and 1 of the same line must leave the values X put at bars
    // 4 to 7.
    symbol("Y")->CalculateLine(&sized, 0, 2, nullptr);
    EXPECT_EQ(LineValues(sized)[1], 5.0);
    EXPECT_EQ(LineValues(sized)[4], doubled[4]);

    // A constant whole line spans the bars; no value leaves it empty.
    FormulaLineResult constant;
    symbol("Y")->CalculateLine(&constant, 0, 0, nullptr);
    EXPECT_EQ(LineValues(constant), std::vector<double>(12, 5.0));
    FormulaLineResult nothing;
    EXPECT_EQ(symbol("Z")->CalculateLine(&nothing, 0, 0, nullptr), 1);
    EXPECT_TRUE(nothing.IsEmpty());
    // A null line or a negative start is refused with 0, whereas Z above had no value to give and
    // still returned 1.
    EXPECT_EQ(symbol("X")->CalculateLine(nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(symbol("X")->CalculateLine(&nothing, -1, 0, nullptr), 0);
}

TEST_F(FormulaEvaluationTest, ConstantVariablesServeLaterLines) {
    auto lines = Lines("N:=3;M:MA(C,N);");
    ASSERT_EQ(lines["M"].size(), 12u);
    // N is a single number, yet it serves as the window length: with length 3 the bar at index 1
    // has too few bars and index 2 is the first with a value.
    EXPECT_EQ(lines["M"][1], kFormulaInvalid);
    EXPECT_NEAR(lines["M"][2], (10.0 + 10.5 + 10.2) / 3, 1e-12);
}

TEST_F(FormulaEvaluationTest, TheLineContextNamesTheDataSource) {
    CKxDataSource other;
    std::vector<KLineRecord> bars = FixtureBars();
    for (KLineRecord& bar : bars) bar.close *= 2;
    // The second source gets only the first five bars, with doubled closes, so both the length and
    // the values of the line tell which source was read.
    other.SetKLineData(bars.data(), 5, 1, 1, kPriceUnit, 2, false);
    CExpression& expression = Compiled(expressions_, "C;");
    FormulaLineResult line;
    line.contextWord = other.Id();
    // A line written without a name is found under NONE.
    expression.FindVariable("NONE")->CalculateLine(&line, 0, 0, nullptr);
    EXPECT_EQ(LineValues(line), std::vector<double>({20.0, 21.0, 20.4, 21.6, 22.0}));

    // A data source that is gone gives nothing, not the current one's bars.
    FormulaLineResult gone;
    // This id stands for a source that no longer exists, so the line must stay empty rather than
    // fall back.
    gone.contextWord = 0xFFFFFFF0u;
    expression.FindVariable("NONE")->CalculateLine(&gone, 0, 0, nullptr);
    EXPECT_TRUE(gone.IsEmpty());
}

// A stored bar: the amount is the signed word at byte 20, the volume the
// unsigned word at byte 24.
TEST_F(FormulaEvaluationTest, VolumeAndAmountComeFromTheirStoredBytes) {
    plat::ByteWriter stored;
    stored.Zeros(20);
    stored.I32(-123456);
    // 3000000000 does not fit a signed 32-bit word and would read as -1294967296, while the
    // negative amount above would come out as 4294843840 if read unsigned; the pair catches a
    // mix-up either way.
    stored.U32(3000000000u);
    stored.Zeros(kKLineRecordSize - 28);
    KLineArray bars;
    ASSERT_TRUE(DecodeBars(stored.Data(), bars));
    Feed(bars);
    EXPECT_EQ(Evaluate("V").values, std::vector<double>{3000000000.0});
    EXPECT_EQ(Evaluate("AMOUNT").values, std::vector<double>{-123456.0});
}

TEST_F(FormulaEvaluationTest, ParametersDoNotHidePredefinedNames) {
    auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
    auto parameter = std::make_unique<CNumericValue>();
    // Had the parameter won, X would be the single number 5 instead of the series of closes.
    parameter->SetValue(5);
    expression->AddParameter("CLOSE", std::move(parameter));
    expression->SetSource("X:CLOSE;");
    ASSERT_EQ(expression->CompileAndCount(), 0);
    EXPECT_EQ(Lines(*expression)["X"], Series(CKxDataSource::kClose));
}

TEST_F(FormulaEvaluationTest, FormulaLineReferencesComputeTheFormula) {
    auto macd = Lines(*dynamic_cast<CValue*>(library_.Formulas().LookupFormula("MACD", 1))->GetCompiledExpression());
    // The three references differ in form: a named line, a formula name alone, which gives its
    // line of the same name, and a line with its own parameters. The last is checked against the
    // formula written out with 5, 10 and 3 in place.
    auto lines = Lines("A:\"MACD.DIF\";B:\"MACD\";C2:\"MACD.DEA\"(5,10,3);");
    EXPECT_EQ(lines["A"], macd["DIF"]);
    EXPECT_EQ(lines["B"], macd["MACD"]);
    EXPECT_EQ(lines["C2"], Lines("DIF:EMA(CLOSE,5)-EMA(CLOSE,10);DEA:EMA(DIF,3);")["DEA"]);

    // A formula without output lines cannot be referenced.
    auto variablesOnly = std::make_unique<CExpression>();
    variablesOnly->SetName("HIDDEN");
    variablesOnly->SetKind(CExpression::kTechnical);
    // The := form defines a variable without drawing it, so this formula compiles but has no line
    // that a reference could take.
    variablesOnly->SetSource("X:=C;");
    auto symbol = std::make_unique<CExpValue>();
    symbol->SetExpression(std::move(variablesOnly));
    // The library key is the formula's name with a leading 1, so the reference \"HIDDEN\" finds
    // this entry.
    library_.Formulas().Set("1HIDDEN", std::move(symbol));
    EXPECT_FALSE(Evaluate("\"HIDDEN\"").isSeries);
    ASSERT_FALSE(CompileErrors().empty());
    EXPECT_EQ(CompileErrors().back().code, -1037);
}

TEST_F(FormulaEvaluationTest, FormulasReferringToEachOtherStayBounded) {
    auto add = [&](const char* name, const char* source) {
        auto expression = std::make_unique<CExpression>();
        expression->SetName(name);
        expression->SetKind(CExpression::kTechnical);
        expression->SetSource(source);
        auto symbol = std::make_unique<CExpValue>();
        symbol->SetExpression(std::move(expression));
        library_.Formulas().Set(CString("1") + name, std::move(symbol));
    };
    // The order builds the cycle. LOOPA starts out plain so that LOOPB has something valid to
    // refer to, and asking for LOOPB's compiled expression makes sure it compiles before LOOPA is
    // replaced.
    add("LOOPA", "X:C;");
    add("LOOPB", "Y:\"LOOPA.X\";");
    ASSERT_NE(dynamic_cast<CValue*>(library_.Formulas().Lookup("1LOOPB"))->GetCompiledExpression(), nullptr);
    // Now A refers to B, whose copies compile A again when they evaluate.
    add("LOOPA", "X:\"LOOPB.Y\";");
    // The cycle must end in an empty line; unbounded recursion would exhaust the stack instead.
    auto lines = Lines("Z:\"LOOPA.X\";");
    EXPECT_TRUE(lines["Z"].empty());
}

TEST_F(FormulaEvaluationTest, HugeWindowsGiveNoValueQuickly) {
    // The lengths go far beyond the twelve bars, and the last one beyond 32 bits, so allocating or
    // looping by length would fail or take very long.
    for (const char* text : {"MA(C,2000000000)", "HHV(C,99999999)", "AVEDEV(C,1000000000)", "REF(C,999999999999)"}) {
        const FormulaOutcome outcome = Evaluate(text);
        ASSERT_TRUE(outcome.isSeries) << text;
        EXPECT_EQ(outcome.values, std::vector<double>(12, kFormulaInvalid)) << text;
    }
}

class FormulaOtherStockTest : public FormulaBarTest {
protected:
    void SetUp() override {
        FormulaBarTest::SetUp();
        ShowStock(0x1201, "000001");
        std::vector<KLineRecord> bars = FixtureBars();
        // The other stock lacks the fourth day and has one the shown lacks.
        bars.erase(bars.begin() + 3);
        bars.push_back(Bar(20240201, 1, 1, 1, 1, 1));
        // Raising the closes by 1000 and using another price unit makes it visible if the shown
        // stock's bars or unit were used by mistake.
        for (KLineRecord& bar : bars) bar.close += 1000;
        window_.AddStock(0x1101, "600000", bars, 1000, 3);
        // This is the only index the stub knows at first, and it belongs to the exchange of the
        // shown stock.
        window_.AddStock(0x1200, "2A01", FixtureBars(), 1, 0);
    }

    FormulaDataWindowStub window_;
};

TEST_F(FormulaOtherStockTest, QuotedReferencesReadTheOtherStockByDate) {
    const std::vector<double> closes = Series(CKxDataSource::kClose);
    std::vector<double> expected;
    // Multiplying by kPriceUnit brings back the stored close, which is then raised by 1000 as in
    // SetUp and divided by the other stock's unit of 1000. Bar 3 has no partner on that date, and
    // the extra bar of 20240201 must not appear.
    for (int i = 0; i < 12; ++i) expected.push_back(i == 3 ? kFormulaInvalid : (closes[i] * kPriceUnit + 1000) / 1000);
    auto lines = Lines("A:\"600000$CLOSE\";B:\"600000$MA\"(C,1);D:\"600000$C\"-C;");
    EXPECT_EQ(lines["A"], expected);
    ExpectSeriesNear(lines["B"], expected);
    // Subtracting from a bar without a value gives 0.0, as arithmetic operators do, and not the
    // invalid marker.
    EXPECT_EQ(lines["D"][3], 0.0);
    EXPECT_NEAR(lines["D"][0], expected[0] - closes[0], 1e-12);
}

TEST_F(FormulaOtherStockTest, TheShanghaiIndexFollowsTheShownStocksExchange) {
    const std::vector<double> closes = Series(CKxDataSource::kClose);
    // The formula names 1A0001, but the stub has no such stock yet; the values can only come from
    // 2A01. Its unit is 1, so the closes arrive as stored.
    auto lines = Lines("A:\"1A0001$CLOSE\";");
    ASSERT_EQ(lines["A"].size(), 12u);
    EXPECT_DOUBLE_EQ(lines["A"][0], closes[0] * kPriceUnit);
}

// One formula computed for a Shanghai stock, then a Shenzhen one, then the
// Shanghai one again (as an analysis report runs over its range): each
// reads its own exchange's index.
TEST_F(FormulaOtherStockTest, EachStockReadsTheIndexOfItsExchange) {
    std::vector<KLineRecord> shanghai = FixtureBars();
    for (KLineRecord& bar : shanghai) bar.close += 500;
    window_.AddStock(0x1100, "1A0001", shanghai, 1, 0);
    auto& expression = expressions_.emplace_back(std::make_unique<CExpression>());
    expression->SetSource("A:\"1A0001$CLOSE\";");
    ASSERT_EQ(expression->CompileAndCount(), 0);
    const double shanghaiClose = shanghai[0].close;
    const double shenzhenClose = FixtureBars()[0].close;
    // The same expression object serves all three rounds. The third returns to the first stock, so
    // an index kept from the round before would show up as a wrong close.
    for (const auto& [market, code, close] : {std::tuple{WORD{0x1101}, "600000", shanghaiClose},
                                              std::tuple{WORD{0x1201}, "000001", shenzhenClose},
                                              std::tuple{WORD{0x1101}, "600000", shanghaiClose}}) {
        ShowStock(market, code);
        const std::vector<double> values = Lines(*expression)["A"];
        ASSERT_EQ(values.size(), 12u) << code;
        EXPECT_DOUBLE_EQ(values[0], close) << code;
    }
}

TEST_F(FormulaOtherStockTest, AStockTheWindowLacksGivesNoValue) {
    // The stub answers 0 for a code it does not know, and the line ends up empty.
    EXPECT_TRUE(Lines("A:\"999999$CLOSE\";")["A"].empty());
}

}  // namespace
