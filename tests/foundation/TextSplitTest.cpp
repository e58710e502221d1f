/*
 * Runs SplitString over a table of texts, where a separator at the end adds an empty last piece
 * and an empty separator leaves the text whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/TextSplit.h"

TEST(TextSplitTest, KeepsEveryPieceAndTheRemainder) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<CString> pieces;
    } cases[] = {
        {"a;b", ";", {"a", "b"}},
        {"a;b;", ";", {"a", "b", ""}},
        {"", ";", {""}},
        {"x", ",", {"x"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"1<>2<>", "<>", {"1", "2", ""}},
        {"行情;资讯", ";", {"行情", "资讯"}},
        {"a乗\\b", "\\", {"a乗", "b"}},
        {"a;b", "", {"a;b"}},
    };
    for (const Case& c : cases) {
        // The old entry proves that the call replaces the vector's contents instead of adding to
        // them.
        std::vector<CString> pieces{"old"};
        EXPECT_EQ(SplitString(c.text, c.separator, pieces), static_cast<int>(c.pieces.size())) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}
