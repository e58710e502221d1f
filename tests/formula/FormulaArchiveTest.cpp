/*
 * Pins down the byte layout in which formulas, their parameters and selection schemes are
 * archived. StoreBytes and LoadBytes run an object's Serialize over a memory file, while Bytes,
 * Text and Double build the expected bytes by hand. The tests compare the two, load the bytes back
 * and store them again, so a field that changes its width or place shows up. Others cover
 * truncated data, the older version 1 layout, copying of groups and a group's day window.
 */
#include <gtest/gtest.h>

#include <string>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CSelectCondition.h"
#include "formula/ConditionGroup.h"
#include "formula/SelectionScheme.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/sys/CMemFile.h"

namespace {

// Stores an object with its Serialize and returns the bytes.
template <class T>
std::string StoreBytes(T& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        // Closing flushes what the archive still buffers, so the length and the bytes read below
        // are complete.
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads bytes into object; false when the archive ran out.
template <class T>
bool LoadBytes(T& object, const std::string& bytes) {
    // The result speaks only of running out of data: an archive error of another cause still gives
    // true. After false the object may be partly filled.
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        object.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause is read before Delete(), which ends the life of the exception.
        bool endOfFile = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
        return !endOfFile;
    }
    return true;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    // Each number gives one byte, so wider fields are spelled out with the lowest byte first: {2,
    // 0, 0, 0} is the 32-bit 2.
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

// One length byte and then the characters, without a terminator; it suits short texts only, since
// the length has to fit that byte.
std::string Text(const char* text) { return static_cast<char>(std::char_traits<char>::length(text)) + std::string(text); }

std::string Double(double value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// Kind 1 "MA", source "C>O" stored with its semicolon, option 64, flags 0x10.
const std::string kStoredExpression = Bytes({2, 0, 0, 0, 1}) + Text("MA") + Text("") + Text("C>O;") + Text("") +
                                      Text("") + Text("") + Text("") + Bytes({0, 0, 64, 0, 0x10, 0, 0, 0});

TEST(FormulaArchiveTest, ExpressionStoresItsFixedLayout) {
    CExpression expression;
    expression.SetKind(1);
    expression.SetName("MA");
    expression.SetSource("C>O");
    // The last four bytes are the parameter count, here 0. They are kept out of the constant so
    // that other tests can append a count of their own.
    EXPECT_EQ(StoreBytes(expression), kStoredExpression + Bytes({0, 0, 0, 0}));
}

TEST(FormulaArchiveTest, ExpressionWithParametersRoundTrips) {
    CExpression expression;
    expression.SetName("MACD");
    expression.SetSource("DIF:C-O;");
    expression.SetComment("注释");
    for (auto [name, value] : {std::pair{"SHORT", 12.0}, std::pair{"LONG", 26.0}, std::pair{"M", 9.0}}) {
        auto number = std::make_unique<CNumericValue>();
        number->SetValue(value);
        expression.AddParameter(name, std::move(number));
    }
    std::string bytes = StoreBytes(expression);
    std::size_t count = bytes.find(Bytes({3, 0, 0, 0}) + Text("SHORT"));
    ASSERT_NE(count, std::string::npos);
    // The value of SHORT begins 10 bytes on: 4 for the count, 1 for the length of the name and 5
    // for its letters.
    EXPECT_EQ(bytes.substr(count + 10, 8), Double(12.0));
    EXPECT_NE(bytes.find(Text("LONG"), count), std::string::npos);

    CExpression loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.GetComment().str(), "注释");
    // Loading brings back the source text without compiling it.
    EXPECT_FALSE(loaded.IsCompiled());
    const CFormulaMap* parameters = loaded.ParameterMap();
    ASSERT_EQ(parameters->Count(), 3);
    // Parameters keep the order in which they were added; sorted by name, M would stand here.
    EXPECT_EQ(parameters->KeyOf(parameters->Order()[1]).str(), "LONG");
    EXPECT_EQ(dynamic_cast<CValue*>(parameters->Lookup("M"))->GetValue(nullptr), 9.0);
    EXPECT_EQ(StoreBytes(loaded), bytes);
}

TEST(FormulaArchiveTest, PeriodsAndOptionsAreKeptExceptFromVersionOne) {
    std::string bytes = kStoredExpression + Bytes({0, 0, 0, 0});
    // From the end back: 4 bytes of parameter count and 8 closing bytes of the constant. The
    // disabled periods come first among those 8, the options two bytes later.
    const std::size_t periods = bytes.size() - 12;
    bytes[periods] = 7;
    bytes[periods + 2] = 9;  // the formula manager's options
    CExpression loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.GetDisabledPeriods(), 7);
    CExpression copy;
    copy.CopyFrom(loaded);
    EXPECT_EQ(StoreBytes(copy), bytes);

    // The first byte is the layout version. Loading version 1 into the same object also shows that
    // the earlier 7 and 9 do not linger: the periods become 0 and the options 64.
    bytes[0] = 1;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.GetDisabledPeriods(), 0);
    EXPECT_EQ(StoreBytes(loaded).substr(periods, 4), Bytes({0, 0, 64, 0}));
    EXPECT_EQ(loaded.GetSource().str(), "C>O;");
}

TEST(FormulaArchiveTest, TruncatedExpressionEndsWithTheArchiveError) {
    CExpression loaded;
    // The texts take 18 bytes with the version and kind before them, so the cut falls two bytes
    // into the closing 8.
    EXPECT_FALSE(LoadBytes(loaded, kStoredExpression.substr(0, 20)));
    // A parameter count that the data cannot hold ends the same way.
    EXPECT_FALSE(LoadBytes(loaded, kStoredExpression + Bytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 'N'})));
}

TEST(FormulaArchiveTest, NumericParameterAlwaysStoresFourNumbers) {
    CNumericValue number;
    number.SetValue(5.0);
    std::string bytes = StoreBytes(number);
    // The value comes first; the three other numbers and the text are stored even when unset, so
    // the record has a fixed order of fields.
    EXPECT_EQ(bytes, Double(5.0) + Double(0.0) + Double(0.0) + Text("") + Double(0.0));
    CNumericValue loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.GetValue(nullptr), 5.0);
}

TEST(FormulaArchiveTest, ExpValueReadsThePresenceByteItWrites) {
    CExpValue value;
    auto expression = std::make_unique<CExpression>();
    expression->SetName("MA");
    expression->SetKind(1);
    expression->SetSource("C>O");
    value.SetExpression(std::move(expression));
    std::string bytes = StoreBytes(value);
    // The leading byte tells what follows: 1 an expression, 2 a scheme, 0 nothing. The last is
    // also what an expression flagged kNotStored leaves behind.
    EXPECT_EQ(bytes, Bytes({1}) + kStoredExpression + Bytes({0, 0, 0, 0}));
    CExpValue loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    // The key joins the kind and the name, so kind 1 with "MA" gives "1MA"; a scheme takes 5 in
    // place of the kind.
    EXPECT_EQ(loaded.GetKeyName().str(), "1MA");

    value.GetExpression()->SetFlags(CExpression::kNotStored);
    EXPECT_EQ(StoreBytes(value), Bytes({0}));

    CExpValue scheme;
    scheme.SetScheme(std::make_unique<SelectionScheme>());
    scheme.GetScheme()->name = "S";
    EXPECT_EQ(StoreBytes(scheme), Bytes({2}) + Text("S") + Bytes({0, 0, 0, 0}));
    CExpValue loadedScheme;
    ASSERT_TRUE(LoadBytes(loadedScheme, StoreBytes(scheme)));
    EXPECT_EQ(loadedScheme.GetKeyName().str(), "5S");
}

std::unique_ptr<CSelectCondition> MakeCondition(const char* formula, int kind, const char* line) {
    auto condition = std::make_unique<CSelectCondition>();
    condition->formulaName = formula;
    condition->formulaKind = kind;
    condition->periodType = 6;
    condition->lineName = line;
    condition->comparison = SelectComparison{4, "0", ""};
    return condition;
}

TEST(FormulaArchiveTest, ConditionStoresItsFields) {
    std::string bytes = StoreBytes(*MakeCondition("MACD", 1, "DIF"));
    // The widths differ: the formula kind takes four bytes, the period type two and the comparison
    // kind one.
    EXPECT_EQ(bytes, Text("MACD") + Bytes({1, 0, 0, 0, 6, 0}) + Text("DIF") + Bytes({4}) + Text("0") + Text(""));
    CSelectCondition loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.lineName.str(), "DIF");
    EXPECT_EQ(loaded.comparison.kind, 4);
    // The byte cut off is the length of the empty last text, which has to be present even though
    // no characters follow.
    EXPECT_FALSE(LoadBytes(loaded, bytes.substr(0, bytes.size() - 1)));
}

TEST(FormulaArchiveTest, SchemeRoundTripsItsGroups) {
    SelectionScheme scheme;
    scheme.name = "方案";
    for (int count : {3, 1}) {
        auto group = std::make_unique<ConditionGroup>();
        group->name = "G";
        group->windowB = 5;
        group->mode = 1;
        for (int i = 0; i < count; ++i) group->conditions.push_back(MakeCondition("KDJ", 1, "K"));
        scheme.groups.push_back(std::move(group));
    }
    std::string bytes = StoreBytes(scheme);
    std::size_t groups = Text("方案").size();
    EXPECT_EQ(bytes.substr(groups, 4), Bytes({2, 0, 0, 0}));
    // The condition count of the first group lies behind the group count, the group's name and 11
    // bytes of fixed fields.
    EXPECT_EQ(bytes.substr(groups + 4 + Text("G").size() + 2 + 2 + 2 + 4 + 1, 4), Bytes({3, 0, 0, 0}));

    SelectionScheme loaded;
    loaded.groups.push_back(std::make_unique<ConditionGroup>());
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    // Loading appends to the groups already there: the one put in beforehand stays at 0 and the
    // two stored ones follow it.
    ASSERT_EQ(loaded.groups.size(), 3u);
    EXPECT_EQ(loaded.groups[1]->conditions.size(), 3u);
    EXPECT_EQ(loaded.groups[2]->conditions.size(), 1u);
    EXPECT_EQ(loaded.groups[2]->windowB, 5);
    EXPECT_EQ(loaded.name.str(), "方案");
}

TEST(FormulaArchiveTest, GroupCopyLeavesTheUnnamedWords) {
    ConditionGroup source;
    source.word32 = 7;
    source.windowA = 2;
    source.conditions.push_back(MakeCondition("KDJ", 1, "K"));
    ConditionGroup fresh;
    fresh.CopyFrom(source);
    // CopyFrom leaves word32 of the target alone, so a new group keeps 0 and the used one below
    // keeps its 5.
    EXPECT_EQ(fresh.word32, 0u);
    EXPECT_EQ(fresh.windowA, 2);
    ASSERT_EQ(fresh.conditions.size(), 1u);
    // Conditions are copied as objects of their own, so each group owns its conditions.
    EXPECT_NE(fresh.conditions[0].get(), source.conditions[0].get());
    ConditionGroup used;
    used.word32 = 5;
    used.CopyFrom(source);
    EXPECT_EQ(used.word32, 5u);

    SelectionScheme scheme;
    scheme.groups.push_back(std::make_unique<ConditionGroup>());
    scheme.groups[0]->CopyFrom(source);
    SelectionScheme copy;
    copy.CopyFrom(scheme);
    EXPECT_EQ(copy.groups[0]->conditions[0]->formulaName.str(), "KDJ");
}

TEST(FormulaArchiveTest, GroupDayWindow) {
    ConditionGroup group;
    group.windowA = 1;
    group.windowB = 3;
    // The distance is counted in calendar days: over the leap day, February 28 lies 2 days before
    // March 1. Distances 2 and 3 fall within the window 1 to 3, while 4 and 0 do not.
    EXPECT_TRUE(group.InWindow(20240301, 20240228));
    EXPECT_TRUE(group.InWindow(20240301, 20240227));
    EXPECT_FALSE(group.InWindow(20240301, 20240226));
    EXPECT_FALSE(group.InWindow(20240301, 20240301));
}

}  // namespace
