#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CFormulaMap.h"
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
    static constexpr int kBars = 3 * kFormulaCleanChunk + 77;

    // The lines of formula computed together and one symbol after another,
    // into whole new lines (start and end 0) or lines of every bar.
    void ExpectSameAsEachSymbol(CExpression& formula, const std::string& name) {
        std::vector<CValue*> symbols;
        for (CObject* entry : formula.Variables()->Order()) symbols.push_back(dynamic_cast<CValue*>(entry));
        for (const bool whole : {true, false}) {
            const int end = whole ? 0 : kBars;
            std::vector<FormulaLineResult> each(symbols.size());
            std::vector<FormulaLineResult> together(symbols.size());
            std::vector<FormulaLineResult*> targets;
            for (std::size_t i = 0; i < symbols.size(); ++i) {
                if (!whole) {
                    each[i].Resize(kBars, 0);
                    together[i].Resize(kBars, 0);
                }
                symbols[i]->CalculateLine(&each[i], 0, end, nullptr);
                targets.push_back(&together[i]);
            }
            FormulaLines::Calculate(symbols, targets, 0, end);
            for (std::size_t i = 0; i < symbols.size(); ++i) {
                EXPECT_TRUE(SameBits(LineValues(together[i]), LineValues(each[i])))
                    << name << " line " << i << (whole ? " whole" : " sized");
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
    };
    for (const bool gaps : {true, false}) {
        Feed(formula_lines_test::ChunkBars(kBars, gaps));
        for (const char* text : formulas) {
            auto& formula = expressions_.emplace_back(std::make_unique<CExpression>());
            formula->SetSource(text);
            ASSERT_EQ(formula->CompileAndCount(), 0) << text;
            ExpectSameAsEachSymbol(*formula, text);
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
