#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CFormulaMap.h"
#include "formula/FormulaBlockPlan.h"
#include "formula/FormulaLineChain.h"
#include "formula/FormulaLines.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaWindowScan.h"
#include "tests/formula/FormulaBarFixture.h"

namespace formula_lines_test {

// A walk over several chunks of the averages' loops whose close stays
// flat for a while (high and low too, so that KDJ's range is 0.0), with
// bars lacking every price at the start and, with gaps, here and there
// and across a chunk boundary.
std::vector<KLineRecord> ChunkBars(int count, bool gaps) {
    return WalkBars(count, {.seed = 23, .flatFrom = 300, .flatTo = 340, .flatRange = true, .missing = [gaps](int i) {
                                return i < 4 || (gaps && (i % 397 == 5 || (i >= kFormulaCleanChunk - 2 &&
                                                                           i < kFormulaCleanChunk + 3)));
                            }});
}

}  // namespace formula_lines_test


class FormulaLinesTest : public FormulaBarTest {
protected:
    // Over several blocks of the lines computed together, each of several
    // chunks of the averages' loops.
    static constexpr int kBars = 2 * FormulaBlockPlan::kBlockSize + 77;

    // Two compiled copies of formula, so that each keeps its own lines.
    std::pair<CExpression*, CExpression*> Copies(const CExpression& formula) {
        CExpression* copies[2];
        for (CExpression*& copy : copies) {
            copy = expressions_.emplace_back(std::make_unique<CExpression>()).get();
            copy->CopyFrom(formula);
            EXPECT_EQ(copy->CompileAndCount(), 0) << formula.GetSource().str();
        }
        return {copies[0], copies[1]};
    }

    static std::vector<CValue*> Symbols(const CExpression& formula) {
        std::vector<CValue*> symbols;
        for (CObject* entry : formula.Variables()->Order()) symbols.push_back(dynamic_cast<CValue*>(entry));
        return symbols;
    }

    // The lines of formula computed together and one symbol after another,
    // into whole new lines (start and end 0) or lines of every bar, twice
    // over, as a chart computes them again: the second time, a statement
    // reads the lines of later ones as the first time left them.
    void ExpectSameAsEachSymbol(const CExpression& formula, const std::string& name) {
        const auto [eachFormula, togetherFormula] = Copies(formula);
        const std::vector<CValue*> eachSymbols = Symbols(*eachFormula);
        const std::vector<CValue*> togetherSymbols = Symbols(*togetherFormula);
        for (const bool whole : {true, false}) {
            const int end = whole ? 0 : kBars;
            std::vector<FormulaLineResult> each(eachSymbols.size());
            std::vector<FormulaLineResult> together(togetherSymbols.size());
            std::vector<FormulaLineResult*> targets;
            for (FormulaLineResult& line : together) targets.push_back(&line);
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < each.size(); ++i) {
                    if (whole) {
                        each[i].FreeValues();
                        together[i].FreeValues();
                    } else if (round == 0) {
                        each[i].Resize(kBars, 0);
                        together[i].Resize(kBars, 0);
                    }
                    eachSymbols[i]->CalculateLine(&each[i], 0, end, nullptr);
                }
                FormulaLines::Calculate(togetherSymbols, targets, 0, end);
                for (std::size_t i = 0; i < each.size(); ++i) {
                    EXPECT_TRUE(SameBits(LineValues(together[i]), LineValues(each[i])))
                        << name << " line " << i << (whole ? " whole" : " sized") << " round " << round;
                }
            }
        }
    }
};

TEST_F(FormulaLinesTest, AveragesOfAveragesGiveWhatEachStatementGives) {
    const char* formulas[] = {
        "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;",
        "A:EMA(C-O,5);B:EMA(A,12);",
        "A:SMA(C,5,2);B:EMA(A,3);E:SMA(B,4,1);",
        // The first average passes the largest double in the middle of a
        // chunk: from there on it has no value.
        "A:SMA(C,1,5);B:EMA(A,3);",
        // Weights that give no average; an average of another line.
        "A:SMA(C,0,1);B:SMA(A,3,1);",
        "A:EMA(C,5);X:C*2;B:EMA(X,3);",
        // Lines that feed each other through windows, averages and
        // arithmetic, some averaged twice.
        "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;",
        "A:C-O;B:A*2;E:MA(B,5)+A;X:HHV(E,4)-LLV(A,3);",
        "A:HHV(H,9);B:(C-A)/A*100;X:EMA(B,3);Y:SMA(X,3,1);Z:X-Y;",
        // A period and a weight from a line are needed before its blocks.
        "A:5+C*0;B:MA(A,A);E:B-A;",
        "A:C/C;B:SMA(A,5,A);E:B+A;",
        // An operator that computes no element gives 0.0 everywhere: the
        // lines from there on go the whole-series way.
        "A:C-O;B:A/0;E:B+A;X:E*2;",
    };
    for (const bool gaps : {true, false}) {
        Feed(formula_lines_test::ChunkBars(kBars, gaps));
        for (const char* text : formulas) {
            CExpression formula;
            formula.SetSource(text);
            ExpectSameAsEachSymbol(formula, text);
        }
        CValue* kdj = dynamic_cast<CValue*>(library_.Formulas().LookupFormula("KDJ", CExpression::kTechnical));
        ASSERT_NE(kdj, nullptr);
        ExpectSameAsEachSymbol(*kdj->GetCompiledExpression(), "KDJ");
    }
}

// Lines computed over part of the bars, and a line of other length, are
// each computed by its statement.
TEST_F(FormulaLinesTest, PartsOfLinesAreLeftToTheStatements) {
    Feed(formula_lines_test::ChunkBars(kBars, false));
    auto& formula = expressions_.emplace_back(std::make_unique<CExpression>());
    formula->SetSource("K:SMA(C,3,1);D:SMA(K,3,1);");
    ASSERT_EQ(formula->CompileAndCount(), 0);
    std::vector<CValue*> symbols;
    for (CObject* entry : formula->Variables()->Order()) symbols.push_back(dynamic_cast<CValue*>(entry));
    for (const auto& [start, end, size] : {std::tuple{100, kBars, kBars}, std::tuple{0, kBars, kBars + 5}}) {
        FormulaLineResult each[2];
        FormulaLineResult together[2];
        for (int i = 0; i < 2; ++i) {
            each[i].Resize(size, 0);
            each[i].values.AssignRange(0, size, 7.0);
            together[i].Resize(size, 0);
            together[i].values.AssignRange(0, size, 7.0);
            symbols[i]->CalculateLine(&each[i], start, end, nullptr);
        }
        FormulaLines::Calculate(symbols, {&together[0], &together[1]}, start, end);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(SameBits(LineValues(together[i]), LineValues(each[i]))) << start << " " << size << " " << i;
        }
    }
}

// Only statements that read an earlier one's line, and each of them only
// as its blocks run, are computed together; so are they again into the
// lines they filled.
TEST_F(FormulaLinesTest, StatementsThatFeedEachOtherAreComputedTogether) {
    Feed(formula_lines_test::ChunkBars(kBars, true));
    const struct {
        const char* text;
        std::size_t together;
    } cases[] = {
        {"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", 4},
        {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", 3},
        {"A:C-O;B:A*2;E:MA(C,5);", 2},
        {"A:MA(C,5);B:MA(C,10);", 0},
        {"A:5+C*0;B:MA(A,A);", 0},
    };
    for (const auto& [text, together] : cases) {
        auto& formula = expressions_.emplace_back(std::make_unique<CExpression>());
        formula->SetSource(text);
        ASSERT_EQ(formula->CompileAndCount(), 0) << text;
        const std::vector<CValue*> symbols = Symbols(*formula);
        std::vector<FormulaLineResult> lines(symbols.size());
        std::vector<FormulaLineResult*> targets;
        for (FormulaLineResult& line : lines) targets.push_back(&line);
        FormulaLines::Calculate(symbols, targets, 0, 0);
        EXPECT_EQ(FormulaLineChain::Calculate(symbols, targets, 0, 0, kBars), together) << text;
    }
}
