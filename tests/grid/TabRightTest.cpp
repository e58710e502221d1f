/*
 * Checks which tabs CTabRight sets up for a page kind and a market type, and when it leaves them
 * alone. The kinds are read back from the strip's items after ResetTabs and compared as an ordered
 * list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/CTabRight.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"

namespace {

// The kinds of the strip's tabs in order.
std::vector<int> Kinds(const CTabRight& strip) {
    std::vector<int> kinds;
    for (int index = 0; index < strip.GetItemCount(); ++index) {
        TCITEM item{};
        // The kind of a tab is kept in its item's parameter, so that is the only field asked for.
        item.mask = TCIF_PARAM;
        strip.GetItem(index, &item);
        kinds.push_back(static_cast<int>(item.lParam));
    }
    return kinds;
}

TEST(TabRightTest, TheTabsFollowThePageKindAndTheMarketClass) {
    const struct {
        int pageKind;
        WORD marketType;
        std::vector<int> kinds;
        int answer;
    } cases[] = {
        {3, 0x2101, {40001, 40002, 40014, 40015, 40018, 40020, 40033}, 0},  // Hong Kong intraday page
        {3, 0x2103, {40001, 40002, 40014, 40015, 40018, 40023, 40033}, 0},  // Hong Kong warrant
        {4, 0x1101, {40001, 40002, 40003, 40004, 40032, 40030, 40034, 40033, 40008}, 0},
        {3, 0x1101, {40001, 40002, 40004, 40032, 40030, 40034, 40033}, 0},
        {3, 0x8100, {40001}, 1},  // foreign exchange
        {3, 0x5100, {40025, 40002, 40024}, 0},
    };
    for (const auto& c : cases) {
        // A fresh strip for each case, as a strip keeps its tabs for the same page and market
        // class: 0x2103 straight after 0x2101 would still show 40020 instead of 40023.
        CTabRight strip;
        EXPECT_EQ(strip.ResetTabs(FALSE, c.pageKind, c.marketType), c.answer) << c.marketType;
        EXPECT_EQ(Kinds(strip), c.kinds) << c.pageKind << " " << c.marketType;
    }
}

TEST(TabRightTest, TheSamePageAndMarketClassKeepTheTabsAndAKindHasOneTab) {
    CTabRight strip;
    strip.ResetTabs(FALSE, 3, 0x2101);
    strip.AddTab("静", 40019, -1);
    strip.AddTab("静", 40019, 0);
    // The seven tabs of this page take the places 0 to 6, so the new one is 7. The second AddTab
    // asked for place 0 and neither moved nor doubled it.
    EXPECT_EQ(strip.FindTabByKind(40019), 7) << "added once, at the end";
    strip.ResetTabs(FALSE, 3, 0x2103);
    EXPECT_EQ(strip.FindTabByKind(40019), 7) << "the same class keeps the tabs";
    CTabRight index;
    index.ResetTabs(TRUE, 4, 0x1100);
    EXPECT_EQ(Kinds(index), std::vector<int>{40003}) << "an index's K-line page";
    EXPECT_EQ(strip.GetPanelTitle(40014, TRUE), "买");
    EXPECT_EQ(strip.CreatePanel(nullptr, 40030, -1), nullptr);
}

}  // namespace
