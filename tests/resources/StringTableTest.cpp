#include <gtest/gtest.h>

#include <string>

#include "platform/afx/MenuResources.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/ToolBarResources.h"
#include "platform/core/StringTable.h"

// The compiled table serves the program's texts as GBK bytes.
TEST(StringTableTest, ServesGbkTextsById) {
    struct Case {
        UINT id;
        const char* gbk;
    };
    const Case cases[] = {
        {10048, "\xBF\xAA\xC5\xCC"},           // 开盘
        {10057, "\xD5\xC7\xB7\xF9%"},          // 涨幅%
        {10123, "5\xC8\xD5\xBE\xF9\xC1\xBF"},  // 5日均量
        {30549, "system"},
        {30551, "DefBigCode"},
        {30557, "\xB1\xED\xB8\xF1\xD0\xD0\xB8\xDF\xB6\xC8"},  // 表格行高度
    };
    for (const Case& c : cases) {
        CString text;
        ASSERT_TRUE(plat::StringTable::Load(c.id, text)) << c.id;
        EXPECT_EQ(text.str(), c.gbk) << c.id;
    }
    EXPECT_STREQ(plat::StringTable::Find(11195), "每股收益(元)");
    EXPECT_STREQ(plat::StringTable::Find(10113), "卖一量");
    EXPECT_EQ(plat::StringTable::Find(10076), nullptr);
}

namespace {

// The command's string holds its prompt, a line feed and its tip.
void ExpectPromptAndTip(UINT id, const char* where) {
    const char* text = plat::StringTable::Find(id);
    ASSERT_NE(text, nullptr) << where << " " << id;
    const std::string prompt(text);
    const std::size_t feed = prompt.find('\n');
    ASSERT_NE(feed, std::string::npos) << where << " " << id;
    EXPECT_GT(feed, 0u) << where << " " << id;
    EXPECT_GT(prompt.size(), feed + 1) << where << " " << id;
}

}  // namespace

// Every command of the menus and tool bars has its prompt for the status
// bar and its tip for the tool button.
TEST(StringTableTest, EveryCommandOfTheMenusAndToolBarsHasItsPromptAndTip) {
    for (UINT id : {24101u, 24102u, 24103u, 24105u, 26037u, 115u, 7003u}) {
        const plat::MenuResources::Menu* menu = plat::MenuResources::FindMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        for (std::size_t i = 0; i < menu->count; ++i) {
            const MENUTEMPLATEITEM& item = menu->items[i];
            if (item.id != 0 && !(item.flags & (MF_POPUP | MF_SEPARATOR))) ExpectPromptAndTip(item.id, "menu");
        }
    }
    for (UINT id : {26151u, 10162u, 10125u}) {
        const plat::ToolBarResources::ToolBar* bar = plat::ToolBarResources::Find(id);
        ASSERT_NE(bar, nullptr) << id;
        for (std::size_t i = 0; i < bar->count; ++i) {
            if (bar->items[i] != 0) ExpectPromptAndTip(bar->items[i], "tool bar");
        }
    }
}
