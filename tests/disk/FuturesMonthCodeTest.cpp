/*
 * These tests run tables of contract codes through FuturesMonthCode, CountCodeNonLetters and
 * StripContractYear. The two that fill an output code start it with a marker value, so a refused
 * input must both report failure and leave the marker in place.
 */
#include <gtest/gtest.h>

#include "disk/files/ContractCodeApi.h"
#include "disk/files/FuturesMonthCode.h"
#include "tests/disk/DiskFixtures.h"

namespace {

using disktest::Code;

// Each sub-market's rule, the even-month mark, and the codes that have no
// month code (out untouched then). Only a code of six letters is refused:
// the zero bytes after a shorter one are not letters.
TEST(FuturesMonthCodeTest, ContractsGiveTheirMonthCodes) {
    struct Case {
        WORD type;
        const char* code;
        const char* month;  // null: no month code
    };
    // The same code can differ by type: RU0909 has a month code under 0x4402 but none under
    // 0x4401. A1009 and SR809 gain a trailing A where A0909 and SR909 do not, yet CF809, of the
    // same type as SR809, gets none. CUALP becomes CUP because the third and fourth bytes are
    // dropped without a check that they are digits.
    const Case cases[] = {
        {0x4101, "A0909", "A09"},   {0x4101, "A1009", "A09A"},  {0x4101, "M0909", "M09"},
        {0x4101, "C91", "C91"},   {0x4201, "CU0909", "CU09"}, {0x4201, "AL09", "AL09"},
        {0x4301, "SR909", "SR09"},  {0x4301, "SR809", "SR09A"}, {0x4301, "CF809", "CF09"},
        {0x4402, "RU0909", "RU09"}, {0x4401, "RU0909", nullptr}, {0x4501, "1A0909", "1A09"},
        {0x4610, "IF1209", "IF09"}, {0x4620, "T2603", "T03"},   {0x4610, "I", nullptr},
        {0x4201, "CUALPB", nullptr}, {0x4201, "CUAL", "CUAL"}, {0x4201, "CUALP", "CUP"}, {0x4201, "09CU", nullptr}, {0x1101, "600000", nullptr},
        {0x4701, "XX0909", nullptr},
    };
    for (const Case& c : cases) {
        const StockCode in = Code(c.type, c.code);
        StockCode out = Code(0x1234, "keep");
        const int made = FuturesMonthCode(&in, &out);
        if (c.month == nullptr) {
            EXPECT_EQ(made, 0) << c.code;
            EXPECT_EQ(out, Code(0x1234, "keep")) << c.code;
        } else {
            EXPECT_EQ(made, 1) << c.code;
            EXPECT_EQ(out, Code(c.type, c.month)) << c.code;
        }
    }
    // Null pointers give 0, like a code without a month.
    EXPECT_EQ(FuturesMonthCode(nullptr, nullptr), 0);
}

TEST(ContractCodeTest, NonLettersAreCountedAndYearDigitsStripped) {
    EXPECT_EQ(CountCodeNonLetters(Code(0x4501, "IF1206")), 4);
    // All six bytes of the code are counted, so the two unused ones after CUAL add 2.
    EXPECT_EQ(CountCodeNonLetters(Code(0x4501, "CUAL")), 2) << "zero bytes are no letters";
    EXPECT_EQ(CountCodeNonLetters(Code(0x4501, "\xb9\xc9" "AB")), 4) << "double-byte characters are no letters";

    struct Case {
        const char* code;
        int keep;
        const char* stripped;  // null: fails
    };
    // A positive count is how many leading characters stay before the last two: 3 makes IF1 and 06
    // of IF1206. With 0 or -1 just the letters stay. Codes under two characters fail.
    const Case cases[] = {{"IF1206", 0, "IF06"}, {"a1", 0, "a1"}, {"a", 0, nullptr},
                          {"IF1206", 3, "IF106"}, {"SR909", -1, "SR09"}, {"", 0, nullptr}};
    for (const Case& c : cases) {
        StockCode out = Code(0x1234, "keep");
        const bool made = StripContractYear(Code(0x4610, c.code), out, c.keep);
        EXPECT_EQ(made, c.stripped != nullptr) << c.code;
        EXPECT_EQ(out, c.stripped ? Code(0x4610, c.stripped) : Code(0x1234, "keep")) << c.code;
    }
}

}  // namespace
