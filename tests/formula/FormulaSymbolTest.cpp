/*
 * Checks the named values that formulas work with: numbers, lines that hold an expression,
 * selection schemes, and the ordered map that stores them by key. A CExpression keeps its source
 * text apart from the compiled tree, and GetCompiledExpression builds the tree when it is absent.
 * Names are resolved in a fixed order that also takes in a parent expression. Values are handed
 * over by unique_ptr, so the tests keep raw pointers where they compare identity.
 */
#include <gtest/gtest.h>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CompileError.h"
#include "formula/FormulaDescription.h"
#include "formula/FormulaMarkers.h"
#include "formula/SelectionScheme.h"
#include "tests/formula/FormulaTestLibrary.h"

namespace {

// Fills in the fields without compiling, so a faulty source does not show until the expression is
// used.
std::unique_ptr<CExpression> MakeExpression(const char* name, std::uint8_t kind, const char* source) {
    auto expression = std::make_unique<CExpression>();
    expression->SetName(name);
    expression->SetKind(kind);
    expression->SetSource(source);
    return expression;
}

std::unique_ptr<CNumericValue> MakeNumber(double value) {
    auto number = std::make_unique<CNumericValue>();
    number->SetValue(value);
    return number;
}

TEST(FormulaSymbolTest, ArgumentsAreKeyedParamInArgumentOrder) {
    CExpValue line;
    line.SetExpression(std::make_unique<CExpression>());
    std::vector<CValue*> added;
    for (double value : {3.0, 2.0, 1.0}) {
        auto number = MakeNumber(value);
        added.push_back(number.get());
        line.AddParameter(std::move(number));
    }
    const CFormulaMap& map = *line.Parameters();
    EXPECT_EQ(map.Lookup("PARAM0"), added[0]);
    EXPECT_EQ(map.Lookup("PARAM2"), added[2]);
    // A new parameter goes to the front of the order while its key number counts up: 1.0, added
    // last, is PARAM2 and comes first. To get the order of the text, a caller has to add the last
    // argument first.
    EXPECT_EQ(map.Order(), (std::vector<CObject*>{added[2], added[1], added[0]}));
}

TEST(FormulaSymbolTest, MapReplacesAndPlacesSymbols) {
    CFormulaMap map;
    map.Set("A", MakeNumber(1));
    map.Set("B", MakeNumber(2));
    auto replacement = MakeNumber(3);
    CObject* kept = replacement.get();
    // A is replaced and moves behind B to position 1, so Count stays 2.
    map.SetAt("A", std::move(replacement), 1);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Order()[1], kept);
    EXPECT_EQ(map.KeyOf(kept).str(), "A");
    EXPECT_EQ(map.KeyOf(nullptr).str(), "");
    EXPECT_TRUE(map.RemoveFormula("B", 0));
    EXPECT_EQ(map.Count(), 1);
}

TEST(FormulaSymbolTest, ValuesOfTheThreeKinds) {
    CNumericValue unset;
    EXPECT_EQ(unset.GetValue(nullptr), 0.0);
    EXPECT_EQ(unset.GetText().str(), "");
    // The arguments are the lower bound, the upper bound and the value; GetBound1 gives the upper
    // one, 100, and GetBound2 the lower one, 1.
    unset.SetNumbers(1.0f, 100.0f, 12.0f);
    EXPECT_EQ(unset.GetValue(nullptr), 12.0);
    EXPECT_EQ(unset.GetBound1(), 100.0);
    EXPECT_EQ(unset.GetBound2(), 1.0);

    CExpValue broken;
    // The + lacks its operand, so the source does not compile, and the value is the marker instead
    // of 0.
    broken.SetExpression(MakeExpression("B", 1, "X:=C+;"));
    EXPECT_EQ(broken.GetValue(nullptr), kFormulaInvalid);
    EXPECT_EQ(broken.GetCompiledExpression(), nullptr);

    CExpValue constant;
    constant.SetExpression(MakeExpression("K", 1, "5"));
    EXPECT_EQ(constant.GetValue(nullptr), 5.0);

    CExpValue scheme;
    auto selection = std::make_unique<SelectionScheme>();
    selection->name = "S";
    scheme.SetScheme(std::move(selection));
    EXPECT_EQ(scheme.GetValue(nullptr), -1.0);
    EXPECT_EQ(scheme.GetKeyName().str(), "5S");
    EXPECT_EQ(scheme.GetExpression(), nullptr);
    // Reset drops the scheme, but the value stays marked as one that holds a scheme.
    scheme.Reset();
    EXPECT_EQ(scheme.Flags(), CValue::kHoldsScheme);
    EXPECT_EQ(scheme.GetScheme(), nullptr);
}

TEST(FormulaSymbolTest, UnloadDropsTheTreeUntilNextUse) {
    FormulaTestLibrary library;
    CExpValue line;
    line.SetExpression(MakeExpression("L", 1, "A:C;"));
    ASSERT_NE(line.GetCompiledExpression(), nullptr);
    // Unload drops the tree and the variables but keeps the source, from which the next
    // GetCompiledExpression builds them anew. Pointers to the old variables must not be kept
    // across it.
    line.Unload();
    EXPECT_FALSE(line.GetExpression()->IsCompiled());
    EXPECT_EQ(line.GetExpression()->Variables(), nullptr);
    EXPECT_NE(line.GetCompiledExpression(), nullptr);
    EXPECT_NE(line.GetExpression()->FindVariable("A"), nullptr);
}

TEST(FormulaSymbolTest, KeyNamesPrefixTheKind) {
    // The digit is not the kind itself: 2 gives 3 and 4 gives 2. Kind 17 is 16 + 1 yet has its own
    // digit 5, so it must be compared as a whole and not bit by bit. Kind 0 leaves the name bare.
    const struct {
        std::uint8_t kind;
        const char* key;
    } cases[] = {{1, "1MACD"}, {2, "3MACD"}, {4, "2MACD"}, {8, "4MACD"}, {16, "6MACD"}, {17, "5MACD"}, {0, "MACD"}};
    for (const auto& c : cases) {
        CExpValue value;
        value.SetExpression(MakeExpression("MACD", c.kind, ""));
        EXPECT_EQ(value.GetKeyName().str(), c.key);
    }
}

TEST(FormulaSymbolTest, FindTextSearchesUpperCasedFields) {
    auto expression = MakeExpression("Cross", 1, "cross(ma(c,5),ma(c,10))");
    expression->SetComment("golden cross");
    CString where;
    // The search text comes in capitals, and the field is raised for the comparison only: where
    // returns the original spelling with a label. The mask picks the field, 0x2000 the source and
    // 0x200 the name with its kind digit. GOLDEN stands in the comment, which 0x800 searches and
    // 0x400 does not.
    EXPECT_EQ(expression->FindText("CROSS", &where, 0x2000), 1);
    EXPECT_EQ(where.str(), "cross(ma(c,5),ma(c,10))公式表达式");
    EXPECT_EQ(expression->FindText("CROSS", &where, 0x200), 1);
    EXPECT_EQ(where.str(), "1Cross公式全名");
    EXPECT_EQ(expression->FindText("GOLDEN", &where, 0x400), 0);
    CExpValue value;
    value.SetExpression(std::move(expression));
    EXPECT_EQ(value.FindText("GOLDEN", 0x800), 1);
}

TEST(FormulaSymbolTest, FinalSemicolon) {
    // C alone gets no semicolon, and a full-width one already counts as an ending.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {{"C>O", "C>O;"}, {"C", "C"}, {"C>O;", "C>O;"}, {"C>O；", "C>O；"}, {"", ""}};
    for (const auto& c : cases) {
        CString text(c.text);
        CExpression::EnsureFinalSemicolon(text);
        EXPECT_EQ(text.str(), c.result);
    }
}

TEST(FormulaSymbolTest, ParameterTexts) {
    FormulaTestLibrary library;
    auto expression = MakeExpression("MACD", 1, "DIF:C-O;DEA:MA(DIF,M);");
    expression->AddParameter("short", MakeNumber(12.7));
    expression->AddParameter("long", MakeNumber(26));
    expression->AddParameter("m", MakeNumber(9));
    // Values are cut and not rounded, so 12.7 gives 12, and they follow the order in which they
    // were added.
    EXPECT_EQ(CExpression::ParameterValuesText(*expression).str(), "12,26,9");
    // This text needs the compiled lines, so it is empty until the compile below.
    EXPECT_EQ(expression->FirstLineParameterText().str(), "");
    ASSERT_EQ(expression->CompileAndCount(), 0);
    EXPECT_EQ(expression->FirstLineParameterText().str(), "12,26,9");
    EXPECT_NE(expression->ParameterMap()->Lookup("SHORT"), nullptr);
}

TEST(FormulaSymbolTest, CopyAndFillFromRecord) {
    auto source = MakeExpression("MA", 1, "MA1:MA(C,N);");
    source->SetDescription("moving average");
    source->SetFlags(0x20);
    source->AddParameter("N", MakeNumber(5));
    CExpression copy;
    copy.CopyFrom(*source);
    EXPECT_EQ(copy.GetSource().str(), "MA1:MA(C,N);");
    EXPECT_EQ(copy.GetDescription().str(), "moving average");
    EXPECT_EQ(copy.GetFlags(), 0x30u);
    // The parameters are copied as new objects with the same values, so the two expressions do not
    // share them.
    EXPECT_EQ(copy.ParameterMap()->Lookup("N") == source->ParameterMap()->Lookup("N"), false);
    EXPECT_EQ(dynamic_cast<CValue*>(copy.ParameterMap()->Lookup("N"))->GetValue(nullptr), 5.0);

    FormulaDescription record;
    record.type = 3;
    record.source = CString("X:C;");
    record.comment = CString("note");
    // The three numbers are the bounds and the value, as in SetNumbers. The entry without a name
    // is skipped, which leaves one parameter.
    record.parameters = {{"N", {1.0f, 100.0f, 20.0f}}, {"", {0.0f, 0.0f, 1.0f}}};
    copy.FillFromRecord(record);
    EXPECT_EQ(copy.GetKind(), CExpression::kTechnical);
    // The flags become 8 and do not add to the earlier 0x30. The description, which the record
    // leaves unset here, stays as it was.
    EXPECT_EQ(copy.GetFlags(), 8u);
    EXPECT_EQ(copy.GetSource().str(), "X:C;");
    EXPECT_EQ(copy.GetDescription().str(), "moving average");
    EXPECT_EQ(copy.GetComment().str(), "note");
    EXPECT_EQ(copy.ParameterMap()->Count(), 1);
    auto* n = dynamic_cast<CNumericValue*>(copy.ParameterMap()->Lookup("N"));
    EXPECT_EQ(n->GetValue(nullptr), 20.0);
    EXPECT_EQ(n->GetBound2(), 1.0);
    for (auto [type, kind] : {std::pair{0, 2}, std::pair{1, 4}, std::pair{4, 1}, std::pair{5, 8}, std::pair{9, 0}}) {
        record.type = type;
        copy.FillFromRecord(record);
        EXPECT_EQ(copy.GetKind(), kind);
    }
}

TEST(FormulaSymbolTest, LibraryFunctionStatusDecides) {
    FormulaTestLibrary library;
    CExpression caller;
    int code = 0;
    auto* function = dynamic_cast<CValue*>(caller.ResolveName("ma", code, -1));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(code, CExpression::kFunction);
    double result = kFormulaInvalid;
    // The result is filled in although the status is negative; a plain CValue, which has no
    // function, answers 0.
    EXPECT_LT(function->CallFunction(&caller, {}, nullptr, result), 0);
    EXPECT_EQ(result, 42.0);
    CValue bare;
    EXPECT_EQ(bare.CallFunction(&caller, {}, nullptr, result), 0);
}

TEST(FormulaSymbolTest, ResolutionOrderAndParents) {
    FormulaTestLibrary library;
    CExpression parent;
    parent.AddParameter("N", MakeNumber(5));
    parent.AddVariable("CLOSE", MakeNumber(1));
    CExpression child;
    // The child uses the parent's own parameter map and not a copy, so the parent has to outlive
    // it.
    child.SetParent(&parent, nullptr);
    int code = -5;
    EXPECT_NE(child.ResolveName("n", code, -1), nullptr);
    EXPECT_EQ(code, CExpression::kParameter);
    // The parent has a variable of this name, but the predefined name wins.
    child.ResolveName("CLOSE", code, -1);
    EXPECT_EQ(code, CExpression::kPredefined);
    EXPECT_EQ(child.ResolveName("NOTHING", code, -1), nullptr);
    EXPECT_EQ(code, CExpression::kNotFound);
    code = -5;
    // With -1 as the last argument a miss sets kNotFound; with 1 it leaves code untouched at -5,
    // so a caller has to test the returned pointer.
    EXPECT_EQ(child.ResolveName("NOTHING", code, 1), nullptr);
    EXPECT_EQ(code, -5);
    EXPECT_NE(child.ResolveName("macd", code, 1), nullptr);
    EXPECT_EQ(code, CExpression::kFormula);
    EXPECT_EQ(child.ParameterMap(), parent.ParameterMap());
}

}  // namespace
