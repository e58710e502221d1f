/*
 * Compiles formula texts and checks the trees, the errors, the lines and variables that
 * declarations register, and a few evaluations. A text goes through Compile into a fresh
 * CExpression, whose tree is compared as a dump: operator number, text after a colon, then the
 * operands, with _ for a missing left one. Errors arrive in a list outside the expression, so a
 * library formula that fails to compile reports there too. Declared names are read back through
 * FindVariable.
 */
#include <gtest/gtest.h>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CFormulaMap.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "tests/formula/FormulaTestLibrary.h"

namespace {

class FormulaParserTest : public ::testing::Test {
protected:
    // Compiles text in a fresh expression; the error count of the compile.
    int Compile(const char* text) {
        // The assignment destroys the previous expression with its tree, so node pointers taken
        // before another Compile must be fetched again.
        expression_ = std::make_unique<CExpression>();
        expression_->SetSource(text);
        return expression_->CompileAndCount();
    }
    std::string Tree() const { return DumpFormulaTree(expression_->Root()); }
    int FirstError() const { return CompileErrors().empty() ? 0 : CompileErrors().front().code; }

    // Declared before the expression and so destroyed after it: the library outlives the trees
    // that refer to its functions.
    FormulaTestLibrary library_;
    std::unique_ptr<CExpression> expression_;
};

TEST_F(FormulaParserTest, TextsCompileToTheirTrees) {
    // Operators of one character appear as their character code, such as 42 for * and 43 for +.
    // Spellings with the same number are synonyms: AND, 并且 and && give 165, while => is 61 like ==
    // and not the 161 of >=. A leading minus becomes a product with -1, so (-3+4)*2 is read as
    // (-1*(3+4))*2.
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"MA5:MA(CLOSE,5);", "(166 (169 (169:MA5) (170:MA (167 CLOSE 5))))"},
        {"(1+2)*3", "(42 (43 1 2) 3)"},
        {"（1＋2）＊3", "(42 (43 1 2) 3)"},
        {"C>O AND C>REF(C,1)", "(165 (62 C O) (62 C (170:REF (167 C 1))))"},
        {"C>O 并且 C>REF(C,1)", "(165 (62 C O) (62 C (170:REF (167 C 1))))"},
        {"C>O && C>REF(C,1)", "(165 (62 C O) (62 C (170:REF (167 C 1))))"},
        {"C OR O", "(164 C O)"},
        {"C 或 O", "(164 C O)"},
        {"C||O", "(164 C O)"},
        {"C｜｜O", "(164 C O)"},
        // The unary minus takes the whole additive expression after it.
        {"-3+5", "(42 -1 (43 3 5))"},
        {"(-3+4)*2", "(42 (42 -1 (43 3 4)) 2)"},
        {"－3", "(42 -1 3)"},
        {"X:=-3", "(168 (168:X) (42 -1 3))"},
        {"X:=(-3)", "(168 (168:X) (42 -1 3))"},
        {"X:=2 - 3", "(168 (168:X) (45 2 3))"},
        {"2 ^ 3 ^ 2", "(94 (94 2 3) 2)"},
        {"10-4-3", "(45 (45 10 4) 3)"},
        {"C>=O", "(161 C O)"},
        {"C<=O", "(162 C O)"},
        {"C<>O", "(163 C O)"},
        {"C!=O", "(163 C O)"},
        {"C=>O", "(61 C O)"},
        {"C==O", "(61 C O)"},
        {"C>>O", "(62 C O)"},
        {"C《O", "(60 C O)"},
        {"C〉＝O", "(161 C O)"},
        {"|C-O|", "(124 (45 C O))"},
        {"SQRT(C)+ATAN C", "(43 (154 C) (160 C))"},
        {"!C", "(33 _ C)"},
        {"!!C", "(33 _ (33 _ C))"},
        {"ＭＡ(C，5)", "(170:MA (167 C 5))"},
        {"ABS(C-O)", "(170:ABS (45 C O))"},
        {"MAX(C,O,1)", "(170:MAX (167 (167 C O) 1))"},
        {"1.2.3", "1.2"},
        {"１２．５", "12.5"},
        {"{note}C /* both */ + // line\r\nO", "(43 C O)"},
        {"'LATER'", "LATER"},
        {"\"600000$MA\"(C,5)", "(172:600000 _ (170:MA (167 C 5)))"},
        {"\"MACD.DIF#WEEK\"", "(171:MACD _ (172:WEEK))"},
        {"\"TECH.MACD.DEA\"(C,3)", "(171:MACD (167 C 3))"},
        {"C;", "(166 C)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Compile(c.text), 0) << (CompileErrors().empty() ? 0 : CompileErrors().front().code);
        EXPECT_EQ(Tree(), c.tree);
        EXPECT_EQ(expression_->ParsePosition(), -1);
    }
}

TEST_F(FormulaParserTest, ErrorsCarryTheirCodesAndTexts) {
    // An operator without its right operand is usually reported by its spelling, but >= gives the
    // single byte 0xA1 and the comma 0xA7, which are their tree numbers 161 and 167. In 2*-3 the
    // minus starts no operand, so the star is reported. A // comment needs a line end, or it
    // counts as unclosed like {open.
    const struct {
        const char* text;
        int code;
        const char* errorText;
    } cases[] = {
        {"XYZ", -1010, "XYZ"},
        {"MA(CLOSE)", -1012, "\" MA \"函数参数错误! MA(X,N)"},
        {"5:CLOSE", -1012, "\" 5 \"为非法字符! (\" 5 \"前面必须有字母)"},
        {"CLOSE)", -1013, ")"},
        {"CLOSE+", -1014, "+"},
        {"CLOSE-", -1015, "-"},
        {"2*-3", -1016, "*"},
        {"CLOSE/", -1017, "/"},
        {"2^", -1018, "^"},
        {"(CLOSE", -1021, "("},
        {"|CLOSE", -1023, "|"},
        {"CLOSE>", -1024, ">"},
        {"CLOSE>=", -1024, "\xA1"},
        {"CLOSE,", -1025, "\xA7"},
        {"CLOSE||", -1026, "||"},
        {"CLOSE OR", -1026, "||"},
        {"CLOSE&&", -1027, "&&"},
        {"CLOSE 并且", -1027, "&&"},
        {"A:=", -1028, ":="},
        {"A:", -1029, ":"},
        {"!", -1030, "!"},
        {"A:=1;A:=2;", -1031, "A"},
        {"CLOSE:=1", -1031, "CLOSE"},
        {"CLOSE //no line end", -1033, ""},
        {"{open", -1033, ""},
        {"{only a comment}", -1034, ""},
        {"\"600000$CLOSE", -1036, ""},
        {"\"MACD.XYZ\"", -1037, "公式\" MACD \"里无\" XYZ \"变量! MACD description"},
        {"\"BROKEN\"", -1037, "公式\" BROKEN \"里有错误,具体到\" BROKEN \"查看! "},
        {"\"X#MIN7\"", -1038, "MIN7"},
        {"'LATER';", -1003, ""},
        {"C!O;", -1032, ""},
        {"2*(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1"
         ")))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))",
         -1021, "("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_GT(Compile(c.text), 0);
        ASSERT_FALSE(CompileErrors().empty());
        EXPECT_EQ(CompileErrors().back().code, c.code);
        EXPECT_EQ(CompileErrors().back().text.str(), c.errorText);
        // A failed compile leaves no partial tree behind.
        EXPECT_EQ(expression_->Root(), nullptr);
    }
}

// The editor selects an unknown name by the error's span: the name itself,
// not what follows it.
TEST_F(FormulaParserTest, AnUnknownNameSpansTheName) {
    // start is the offset of the first byte and end the one after the last: in M:FOO(CLOSE,5); the
    // name takes bytes 2 to 4, which gives 2 and 5. Quotes lie outside the span.
    const struct {
        const char* text;
        int start;
        int end;
    } cases[] = {
        {"M:FOO(CLOSE,5);", 2, 5},
        {"C+ XYZ ;", 3, 6},
        {"\"NOSUCH\"", 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_GT(Compile(c.text), 0);
        ASSERT_FALSE(CompileErrors().empty());
        EXPECT_EQ(CompileErrors().front().code, -1010);
        EXPECT_EQ(CompileErrors().front().start, c.start);
        EXPECT_EQ(CompileErrors().front().end, c.end);
    }
}

TEST_F(FormulaParserTest, EmptySourceAndTrailingSemicolon) {
    // An expression without a source compiles to 0 errors, unlike a text that holds only a
    // comment, which is -1034.
    auto expression = std::make_unique<CExpression>();
    EXPECT_EQ(expression->Compile(), 0);
    EXPECT_EQ(Compile("A:C;B:O;"), 0);
    EXPECT_NE(expression_->FindVariable("B"), nullptr);
}

TEST_F(FormulaParserTest, FirstErrorStopsTheCompilation) {
    // The count is 1 because the unknown XYZ is not reached once the second A is refused. That
    // statement starts at byte 5, right after the five bytes of A:=1; in front of it.
    EXPECT_EQ(Compile("A:=1;A:=2;B:=XYZ;"), 1);
    EXPECT_EQ(FirstError(), -1031);
    // The declaration error points at the statement line it stopped in.
    EXPECT_EQ(CompileErrors().front().start, 5);
}

// Input with thousands of levels has to end in an error and not in an exhausted stack. The chain
// of 3000 additions is correct in its grammar; its length alone makes it fail, with the code of a
// + that lacks its operand. For the run of minus signs any error will do.
TEST_F(FormulaParserTest, AbsurdNestingAndLengthStayIncomplete) {
    std::string deep(5000, '(');
    EXPECT_GT(Compile((deep + "1").c_str()), 0);
    EXPECT_EQ(FirstError(), -1021);
    std::string chain = "1";
    for (int i = 0; i < 3000; ++i) chain += "+1";
    EXPECT_GT(Compile(chain.c_str()), 0);
    EXPECT_EQ(FirstError(), -1014);
    std::string minus(3000, '-');
    EXPECT_GT(Compile(("X:=" + minus + "1").c_str()), 0);
    std::string bangs(5000, '!');
    EXPECT_GT(Compile((bangs + "C").c_str()), 0);
    EXPECT_EQ(FirstError(), -1030);
}

// 0xB0 opens a two-byte character whose second byte is missing here, so a scanner that steps over
// both bytes would run past the terminator.
TEST_F(FormulaParserTest, BrokenDoubleByteTextIsAnErrorNotACrash) {
    for (const char* text : {"\xB0", "A\xB0", "\"\xB0", "1+\xB0", "'\xB0", "{\xB0", "X:=\xB0"}) {
        SCOPED_TRACE(text);
        EXPECT_GT(Compile(text), 0);
    }
}

// A line without a name gets the key NONE, and the second one in the same text NONE(1). Each of
// them holds its own expression, here just O, whose parent is the expression that was compiled.
TEST_F(FormulaParserTest, AnonymousLinesAreNamedNoneNoneOne) {
    EXPECT_EQ(Compile("C;O;"), 0);
    const auto& order = expression_->Variables()->Order();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(expression_->Variables()->KeyOf(order[0]).str(), "NONE");
    EXPECT_EQ(expression_->Variables()->KeyOf(order[1]).str(), "NONE(1)");
    auto* line = dynamic_cast<CExpValue*>(order[1]);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->TestFlags(CValue::kAnonymousLine | CValue::kOutputLine), 0u);
    EXPECT_EQ(DumpFormulaTree(line->GetExpression()->Root()), "O");
    EXPECT_EQ(line->GetExpression()->GetParent(), expression_.get());

    // A single statement without ";" becomes a line too.
    EXPECT_EQ(Compile("C>O"), 0);
    EXPECT_NE(expression_->FindVariable("NONE"), nullptr);
}

TEST_F(FormulaParserTest, DeclarationsRegisterLinesAndVariables) {
    EXPECT_EQ(Compile("A:=C;B:A+1;"), 0);
    // The lookup ignores case: a finds the variable declared as A.
    CValue* variable = expression_->FindVariable("a");
    CValue* line = expression_->FindVariable("B");
    ASSERT_NE(variable, nullptr);
    ASSERT_NE(line, nullptr);
    // Both forms register a value, but the colon sets kOutputLine and := leaves it clear.
    EXPECT_EQ(variable->TestFlags(CValue::kOutputLine), 0u);
    EXPECT_NE(line->TestFlags(CValue::kOutputLine), 0u);
    EXPECT_EQ(DumpFormulaTree(line->GetExpression()->Root()), "(43 A 1)");
    // Declaring a parameter's name is a duplicate too.
    library_.AddFormula("P", "N:=1;", {{"N", 3}});
    auto* formula = dynamic_cast<CValue*>(library_.Formulas().LookupFormula("P", CExpression::kTechnical));
    EXPECT_EQ(formula->GetCompiledExpression(), nullptr);
    EXPECT_EQ(FirstError(), -1031);
}

// Items after the first one of a line become its parameters. Their keys count from the last item,
// so LINETHICK2 is PARAM0 and COLORRED PARAM1, while Order keeps them as written, COLORRED first.
// Code that needs the text order has to walk Order and not the key numbers.
TEST_F(FormulaParserTest, LineAttributesBecomeParametersInItemOrder) {
    EXPECT_EQ(Compile("A:MA(C,5),COLORRED,LINETHICK2;MA(C,9),COLORRED;"), 0);
    auto* named = dynamic_cast<CExpValue*>(expression_->FindVariable("A"));
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->Parameters(), nullptr);
    const auto& order = named->Parameters()->Order();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(named->Parameters()->KeyOf(order[0]).str(), "PARAM1");
    EXPECT_EQ(named->Parameters()->KeyOf(order[1]).str(), "PARAM0");
    EXPECT_EQ(DumpFormulaTree(dynamic_cast<CValue*>(order[0])->GetExpression()->Root()), "(170:COLORRED)");
    EXPECT_EQ(DumpFormulaTree(dynamic_cast<CValue*>(order[1])->GetExpression()->Root()), "(170:LINETHICK2)");

    auto* anonymous = dynamic_cast<CExpValue*>(expression_->FindVariable("NONE"));
    ASSERT_NE(anonymous, nullptr);
    ASSERT_NE(anonymous->Parameters(), nullptr);
    EXPECT_EQ(anonymous->Parameters()->Count(), 1);
}

TEST_F(FormulaParserTest, ReferencesCarryWhatTheyName) {
    EXPECT_EQ(Compile("\"MACD.DIF#WEEK\""), 0);
    const CExpressionNode* node = expression_->Root();
    ASSERT_NE(node->line, nullptr);
    EXPECT_EQ(node->line->lineName.str(), "DIF");
    EXPECT_EQ(node->flags, CExpressionNode::kOwnsText | CExpressionNode::kOwnsLine);
    // The period sits on the right operand with a source of its own; without a stock code its
    // requestKind is 0.
    ASSERT_NE(node->Right()->source, nullptr);
    EXPECT_EQ(node->Right()->source->period, 7);
    EXPECT_EQ(node->Right()->source->requestKind, 0);

    EXPECT_EQ(Compile("\"600000$MA\"(C,5)"), 0);
    node = expression_->Root();
    // With a code before the $ the root carries the source, and the call it applies to is the
    // right operand. The period is 9 although the text names none.
    EXPECT_EQ(node->source->requestKind, 0x412);
    EXPECT_EQ(node->source->period, 9);
    EXPECT_EQ(node->source->code.str(), "600000");
    EXPECT_EQ(node->Right()->arguments.size(), 2u);

    EXPECT_EQ(Compile("'LATER'"), 0);
    EXPECT_EQ(expression_->Root()->flags, 0x21);
}

TEST_F(FormulaParserTest, FormulaReferenceTakesArgumentsAsParameters) {
    EXPECT_EQ(Compile("\"MACD\"(C,3)"), 0);
    const CExpressionNode* node = expression_->Root();
    // The reference holds an instance of the formula, in which the first argument, C, takes the
    // place of the parameter N.
    CExpression* instance = node->line->value->GetExpression();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetName().str(), "MACD");
    const CFormulaMap* parameters = instance->ParameterMap();
    ASSERT_NE(parameters, nullptr);
    auto* first = dynamic_cast<CExpValue*>(parameters->Lookup("N"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DumpFormulaTree(first->GetExpression()->Root()), "C");
    // The argument has the calling expression as its parent, so its names are resolved there and
    // not inside MACD.
    EXPECT_EQ(first->GetExpression()->GetParent(), expression_.get());
    EXPECT_NE(first->GetExpression()->TestFlags(CExpression::kArgumentExpression), 0u);

    // Without arguments the formula's own values stay.
    EXPECT_EQ(Compile("\"MACD\""), 0);
    parameters = expression_->Root()->line->value->GetExpression()->ParameterMap();
    EXPECT_DOUBLE_EQ(dynamic_cast<CValue*>(parameters->Lookup("M"))->GetValue(nullptr), 9.0);
}

TEST_F(FormulaParserTest, SelfReferenceFailsInsteadOfRecursing) {
    // X refers to the formula that is just being compiled. The inner reference must be refused,
    // since compiling it again would never end; the whole formula then fails with -1037 and gives
    // null.
    library_.AddFormula("SELF", "X:\"SELF\";", {});
    auto* formula = dynamic_cast<CValue*>(library_.Formulas().LookupFormula("SELF", CExpression::kTechnical));
    EXPECT_EQ(formula->GetCompiledExpression(), nullptr);
    EXPECT_EQ(CompileErrors().back().code, -1037);
}

// Copy clones the nodes, but call points to the same function in both trees. The argument list has
// to point into the copied comma node: entries taken over unchanged would dangle once the first
// tree is gone, which is why the expression is reset before the last dump.
TEST_F(FormulaParserTest, CopiedTreesShareReferencesAndOwnArguments) {
    EXPECT_EQ(Compile("MA(C,5)+1"), 0);
    std::unique_ptr<CExpressionNode> copy = expression_->Root()->Copy();
    EXPECT_EQ(DumpFormulaTree(copy.get()), Tree());
    const CExpressionNode* call = copy->Left();
    EXPECT_EQ(call->flags, CExpressionNode::kOwnsText);
    EXPECT_EQ(call->call, expression_->Root()->Left()->call);
    ASSERT_EQ(call->arguments.size(), 2u);
    EXPECT_EQ(call->arguments[0], call->Left()->Left());
    expression_.reset();
    EXPECT_EQ(DumpFormulaTree(copy.get()), "(43 (170:MA (167 C 5)) 1)");
}

// A missing tree gives the marker silently and posts -1000 when kReportErrors is set. The two
// nodes built by hand, a call without a function and a declaration, post -1009 and -1007 without
// that flag: one is evaluated with the quiet record, the other with none.
TEST_F(FormulaParserTest, EvaluatorReportsOnlyWhenAsked) {
    CExpression expression;
    EvalValue quiet;
    ClearCompileErrors();
    EXPECT_EQ(expression.Evaluate(nullptr, &quiet), kFormulaInvalid);
    EXPECT_TRUE(CompileErrors().empty());
    EvalValue reporting(EvalValue::kReportErrors);
    EXPECT_EQ(expression.Evaluate(nullptr, &reporting), kFormulaInvalid);
    ASSERT_EQ(CompileErrors().size(), 1u);
    EXPECT_EQ(CompileErrors()[0].code, -1000);

    CExpressionNode call(FormulaOp::Call);
    EXPECT_EQ(expression.Evaluate(&call, &quiet), kFormulaInvalid);
    EXPECT_EQ(CompileErrors().back().code, -1009);

    CExpressionNode declaration(FormulaOp::Line);
    declaration.flags = CExpressionNode::kDeclaring;
    declaration.SetLeft(std::make_unique<CExpressionNode>(FormulaOp::Line));
    declaration.Left()->text = "L";
    expression.Evaluate(&declaration, nullptr);
    EXPECT_EQ(CompileErrors().back().code, -1007);
}

// 2147483647 is 0x7FFFFFFF and is read as the invalid marker, so the sequence goes on to 7. In 5,7
// the first item is valid and is taken.
TEST_F(FormulaParserTest, SequenceGivesTheFirstValidValue) {
    for (auto [text, value] : {std::pair{"5,7", 5.0}, std::pair{"2147483647,7", 7.0}}) {
        EXPECT_EQ(Compile(text), 0);
        CExpression* line = expression_->FindVariable("NONE")->GetExpression();
        EvalValue record;
        EXPECT_EQ(line->Evaluate(line->Root(), &record), value);
    }
}

// The same node gives 42 with a plain record and the marker with kSingleBar, so the mode of the
// record decides along with the tree.
TEST_F(FormulaParserTest, LibraryCallUsesTheStatus) {
    EXPECT_EQ(Compile("MA(C,5)"), 0);
    const CExpressionNode* call = expression_->Root();
    EvalValue record;
    EXPECT_EQ(expression_->Evaluate(call, &record), 42.0);
    EvalValue single(EvalValue::kSingleBar);
    EXPECT_EQ(expression_->Evaluate(call, &single), kFormulaInvalid);
}

}  // namespace
